/*
 * Builds the main window and routes every command through it. The constructor creates the tabbed
 * MDI area, the folder and filter panes, the frame command set, menus, toolbar, status bar and
 * window-wide shortcuts, then starts the timers. A command goes first to a focused pane's table,
 * then to the active view's table. Otherwise the frame handles it itself: plant breakdown entries,
 * external tools, then the CFrameCommands table. Views and trees learn of changes through update
 * hints sent via the child window collection and the two pane trees.
 */
#include "shell/main_frame.h"

#include "foundation/com_exception.h"
#include "foundation/command_scope.h"
#include "foundation/settings_store.h"
#include "platform/component_registry.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "platform/ui_host.h"
#include "platform/xml.h"
#include "server/component_names.h"
#include "server/product_locator.h"
#include "server/workspace_connector.h"
#include "shell/command_ids.h"
#include "shell/fixed_column_scrolling_setting.h"
#include "shell/folder_child_frame.h"
#include "shell/frame_commands.h"
#include "shell/lock_keys.h"
#include "shell/main_menus.h"
#include "shell/main_window_geometry.h"
#include "shell/tool_commands.h"
#include "shell/tool_launcher.h"
#include "shell/toolbar_customize_dlg.h"
#include "shell/toolbar_settings.h"
#include "shell/widget_text.h"
#include "views/common/command_catalog.h"
#include "views/common/explorer_view.h"
#include "views/common/view_command_ids.h"
#include "views/filter/filter_bar.h"
#include "views/filter/filter_tree.h"
#include "views/folder/tree/folder_bar.h"
#include "views/folder/tree/folder_tree.h"
#include "views/folder/tree/folder_tree_transfer.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <pugixml.hpp>

namespace ids = command_ids;

namespace {

constexpr const char* kFrameTitle = "Corvane Halvorn V12 - Quorin - Explorer";

} // namespace

CMainFrame::CMainFrame()
    : session_(*this),
      dialogs_([this] { return static_cast<QWidget*>(this); },
               [this](const std::string& className, const std::string& baseClassName) {
                   return session_.IsDerived(className, baseClassName);
               }),
      document_(*this) {
    setWindowTitle(kFrameTitle);
    // Any nonzero stored value turns fixed-column scrolling on.
    fixedColumnScrolling = FixedColumnScrollingSetting::Read() != 0;
    mdiArea_ = new QMdiArea(this);
    mdiArea_->setViewMode(QMdiArea::TabbedView);
    mdiArea_->setTabsClosable(true);
    mdiArea_->setTabsMovable(true);
    mdiArea_->setDocumentMode(true);
    setCentralWidget(mdiArea_);
    windows_ = std::make_unique<CViewWindows>(*mdiArea_, *this, *this);
    // Named context menus are registered once; ContextMenu hands them out by name.
    for (const char* name : {"Folder", "Object", "Pipe", "Attributes"}) {
        contextMenus_.Register(name);
    }
    command_catalog::Register(FrameCommandEntries());
    LoadTools();
    BuildPanes();
    // Must exist before StartTimers: the first UpdateIdleState asks for toolbar command states,
    // which can reach the frame command table.
    commands_ = std::make_unique<CFrameCommands>(*this);
    BuildMenus();
    // The status panes must exist before StartTimers, whose immediate UpdateIdleState writes panes
    // 1 to 5.
    BuildStatusBar();
    BuildShortcuts();
    resize(1280, 800);
    connect(mdiArea_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* window) {
        // A null activation is acted on only once no sub-window remains. With windows still open,
        // it leaves the current view and its menus in place.
        if (window || mdiArea_->subWindowList().isEmpty()) {
            ActivateFrame(qobject_cast<CFolderChildFrame*>(window));
        }
    });
    StartTimers();
}

void CMainFrame::StartTimers() {
    auto* idle = new QTimer(this);
    connect(idle, &QTimer::timeout, this, &CMainFrame::UpdateIdleState);
    // Every 250 ms the lock indicators, the user and server panes and the toolbar button states
    // are refreshed; the immediate call fills them before the first tick.
    idle->start(250);
    UpdateIdleState();

    // Another client's changes to the same workspace show without pressing Refresh.
    auto* poll = new QTimer(this);
    poll->setObjectName("OutsideChangesTimer");
    connect(poll, &QTimer::timeout, this, [this] {
        // Not under an open dialog or menu: the command behind it still works on the rows
        // it showed the user.
        if (!QApplication::activeModalWidget() && !QApplication::activePopupWidget()) {
            session_.PollOutsideChanges();
        }
    });
    poll->start(kOutsideChangesPollMs);
}

CMainFrame::~CMainFrame() = default;

void CMainFrame::BuildShortcuts() {
    // Each catalog command with keys gets one window-wide action. Its first key combination is
    // what gets passed on when the command is disabled.
    for (const CommandInfo& command : command_catalog::WithKeys()) {
        auto* action = new QAction(this);
        action->setObjectName(QString("Shortcut%1").arg(command.id));
        action->setShortcut(command.keys);
        action->setShortcutContext(Qt::WindowShortcut);
        const int id = command.id;
        const QKeyCombination key = command.keys[0];
        connect(action, &QAction::triggered, this, [this, id, key, action] {
            // The state is asked when the key is pressed, so it follows the focus and active view
            // of that moment.
            if (CommandStatus(id).enabled) {
                RunCommand(id);
            } else {
                PassKeyToFocus(*action, key);
            }
        });
        addAction(action);
    }
}

// A key whose command does nothing where the focus is belongs to the focused control (F2
// edits a cell of the attributes view, Delete deletes text in an editor).
void CMainFrame::PassKeyToFocus(QAction& shortcut, QKeyCombination key) {
    QWidget* focus = QApplication::focusWidget();
    if (!focus) {
        return;
    }
    // Disabled meanwhile, the shortcut does not take the key again.
    shortcut.setEnabled(false);
    // The focused widget gets the same key as a press and a release, as if typed.
    QKeyEvent press(QEvent::KeyPress, key.key(), key.keyboardModifiers());
    QApplication::sendEvent(focus, &press);
    QKeyEvent release(QEvent::KeyRelease, key.key(), key.keyboardModifiers());
    QApplication::sendEvent(focus, &release);
    shortcut.setEnabled(true);
}

void CMainFrame::ShowShortcutsIn(QMenu* menu) {
    for (QAction* action : menu->actions()) {
        const CommandInfo* command =
            action->data().isValid() ? command_catalog::Find(action->data().toInt()) : nullptr;
        if (command && !command->keys.isEmpty()) {
            // Shown in the menu; the window's own action takes the key elsewhere.
            action->setShortcut(command->keys);
            action->setShortcutContext(Qt::WidgetShortcut);
        }
    }
}

void CMainFrame::ShowAtStartup() {
    std::optional<QByteArray> geometry = MainWindowGeometry::Read();
    // Stored geometry that is missing or cannot be restored falls back to a maximized window.
    if (geometry && restoreGeometry(*geometry)) {
        show();
    } else {
        showMaximized();
    }
}

QAction* CMainFrame::AddCommand(QMenu* menu, int id, const QString& text) {
    // An empty text takes the catalog's own text for the id.
    QAction* action = text.isEmpty() ? command_catalog::AddEntry(menu, id)
                                     : command_catalog::AddEntry(menu, id, text);
    connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
    return action;
}

QMenu* CMainFrame::AddMenu(QMenu* parent, const char* text, const std::vector<MenuEntry>& entries) {
    QMenu* menu = parent ? parent->addMenu(text) : menuBar()->addMenu(text);
    // Each opening refreshes the menu's enablement and dynamic entries.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { UpdateMenu(menu); });
    for (const MenuEntry& entry : entries) {
        if (entry.submenu) {
            std::vector<MenuEntry> items(entry.items.begin(), entry.items.end());
            AddMenu(menu, entry.submenu, items);
        } else if (entry.id == 0) {
            menu->addSeparator();
        } else {
            AddCommand(menu, entry.id);
        }
    }
    return menu;
}

void CMainFrame::BuildMenus() {
    for (const MenuLayout& layout : MainMenuLayout()) {
        QMenu* menu = AddMenu(nullptr, layout.text, layout.entries);
        menus_.push_back(menu);
        // Menus are told apart by their text, so the layout's texts must match these constants
        // exactly.
        if (layout.text == std::string_view(kToolsMenuText)) {
            toolsMenu_ = menu;
        } else if (layout.text == std::string_view(kFrameworkMenuText)) {
            frameworkMenu_ = menu;
        } else if (layout.text == std::string_view(kWindowMenuText)) {
            // Cascade and Tile go in front of the Window menu's first entry.
            QAction* windows = menu->actions().front();
            QAction* cascade = new QAction("&Cascade", menu);
            connect(cascade, &QAction::triggered, mdiArea_, &QMdiArea::cascadeSubWindows);
            QAction* tile = new QAction("&Tile", menu);
            connect(tile, &QAction::triggered, mdiArea_, &QMdiArea::tileSubWindows);
            menu->insertActions(windows, {cascade, tile});
        }
    }
    // It stands in the bar only while the open workspace has an engineering framework.
    menuBar()->removeAction(frameworkMenu_->menuAction());

    standardToolbar_ = addToolBar("Standard Toolbar");
    standardToolbar_->setObjectName("StandardToolbar");
    // The stored command list decides the buttons; FillStandardToolbar drops ids with no menu
    // entry.
    FillStandardToolbar(ToolbarSettings::Read());
}

void CMainFrame::FillStandardToolbar(const std::vector<int>& commands) {
    standardToolbar_->clear();
    for (int id : commands) {
        // The toolbar shows the menu's own action, so clicking it runs the same connection and
        // shares its enabled state.
        if (QAction* action = MenuAction(id)) {
            standardToolbar_->addAction(action);
        }
    }
}

QAction* CMainFrame::MenuAction(int id) const {
    for (QMenu* menu : menus_) {
        // Submenus are children of their menu, so this finds their entries too.
        for (QAction* action : menu->findChildren<QAction*>()) {
            // The first menu in bar order holding the id wins.
            if (action->data().isValid() && action->data().toInt() == id) {
                return action;
            }
        }
    }
    return nullptr;
}

void CMainFrame::OnToolbarCustomize() {
    std::vector<std::pair<int, QString>> available;
    for (QMenu* menu : menus_) {
        // Only direct entries of each top-level menu are offered. Submenu entries, tool entries
        // and the customize command itself are left out.
        for (QAction* action : menu->actions()) {
            int id = action->data().isValid() ? action->data().toInt() : 0;
            if (id > 0 && id < ids::kFirstTool && id != ids::kToolbarCustomize) {
                available.emplace_back(id, action->text());
            }
        }
    }
    std::vector<int> current;
    for (QAction* action : standardToolbar_->actions()) {
        // Toolbar buttons are menu actions, so their data holds the command id.
        current.push_back(action->data().toInt());
    }
    CToolbarCustomizeDlg dialog(available, current, this);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    std::vector<int> chosen = dialog.ChosenCommands();
    // The toolbar changes before saving, so a failed save keeps the new buttons for this session
    // and reports the error.
    FillStandardToolbar(chosen);
    RunCommandInScope("CMainFrame::OnToolbarCustomize", [&](VXComException& scope) {
        if (!ToolbarSettings::Save(chosen)) {
            scope.Raise(VX_HERE, E_FAIL, "The toolbar choice could not be stored.");
        }
    });
}

void CMainFrame::BuildPanes() {
    folderBar_ = new CVXFolderBar(document_, *this, this);
    folderBar_->widget()->setMinimumWidth(240);
    addDockWidget(Qt::LeftDockWidgetArea, folderBar_);
    // Registration order is the order in which RouteCommand tries the panes.
    RegisterPaneCommands(folderBar_, &folderBar_->Commands());
    filterBar_ = new CVXFilterBar(document_, *this, this);
    filterBar_->widget()->setMinimumWidth(240);
    addDockWidget(Qt::LeftDockWidgetArea, filterBar_);
    RegisterPaneCommands(filterBar_, &filterBar_->Commands());
}

void CMainFrame::BuildStatusBar() {
    // Pane 0 for messages, the three lock indicators, then user and server.
    for (int index = 0; index < 6; ++index) {
        auto* pane = new QLabel(statusBar());
        pane->setObjectName(QString("StatusPane%1").arg(index));
        if (index == 0) {
            // Only the message pane stretches; the others stay at the right.
            statusBar()->addWidget(pane, 1);
        } else {
            statusBar()->addPermanentWidget(pane);
        }
        statusPanes_.push_back(pane);
    }
    statusPanes_[0]->setText("Ready");
}

void CMainFrame::UpdateIdleState() {
    // Where the window system does not report the lock keys, their panes stay empty.
    std::optional<LockKeys> locks = ReadLockKeys();
    LockKeys shown = locks.value_or(LockKeys{});
    statusPanes_[1]->setText(CapsLockText(shown));
    statusPanes_[2]->setText(NumLockText(shown));
    statusPanes_[3]->setText(ScrollLockText(shown));
    // Without a user or server name, local defaults are shown.
    statusPanes_[4]->setText(QString::fromStdString(
        session_.userName.empty() ? "User: Local user" : session_.UserPaneText()));
    statusPanes_[5]->setText(QString::fromStdString(
        session_.serverName.empty() ? "Server: Local machine" : session_.ServerPaneText()));
    // Menus are brought up to date as they open; only the toolbar shows its state always.
    for (QAction* action : standardToolbar_->actions()) {
        ApplyCommandState(action);
    }
}

void CMainFrame::OnShowPopupMenu(QMenu* menu) {
    RunCommandInScope("CMainFrame::OnShowPopupMenu", [&](VXComException&) {
        constexpr const char* kKey = "ZOVezazuze\\Settings\\IDW";
        std::uint32_t showIwMenu = 1;
        // A missing or unreadable setting counts as 1, and 1 is written back so it is found next
        // time.
        if (Failed(ReadSettingNumber(kKey, "ShowIWMenu", SettingsScope::User, showIwMenu))) {
            platform::GetErrorInfo();
            showIwMenu = 1;
            // Best effort: settings that cannot be written still leave a working menu.
            if (Failed(WriteSettingNumber(kKey, "ShowIWMenu", 1))) {
                platform::GetErrorInfo();
            }
        }
        // The tools menu is rebuilt at each opening so it lists the current tool set.
        if (menu == toolsMenu_) {
            AppendToolEntries(menu);
        }
        QList<QAction*> actions = menu->actions();
        // The submenu whose first entry is New Folder gets its plant breakdown entries rebuilt for
        // the selected folder.
        if (!actions.isEmpty() && actions.front()->data().toInt() == ids::kNewFolder) {
            RebuildNewFolderMenu(menu);
        }
        ShowShortcutsIn(menu);
        // With the setting at 0, the release and auto-retrieve entries are taken out of the menu.
        if (showIwMenu == 0) {
            for (QAction* action : menu->actions()) {
                int id = action->data().isValid() ? action->data().toInt() : 0;
                if (id == ids::kRelease || id == ids::kReleaseObjects || id == ids::kAutoRetrieve) {
                    menu->removeAction(action);
                }
            }
        }
    });
}

QMenu* CMainFrame::createPopupMenu() {
    auto* menu = new QMenu(this);
    // Called by Qt for the toolbar and dock context menu; every call builds a new menu.
    for (QToolBar* toolbar : findChildren<QToolBar*>()) {
        menu->addAction(toolbar->toggleViewAction());
    }
    // The filter box of the active view, as the view menu's entry.
    QAction* filterBar = command_catalog::AddEntry(menu, view_command_ids::kFilterBar);
    // These entries are not connected to UpdateMenu, so their state is read once here.
    CommandState filterBarState = CommandStatus(view_command_ids::kFilterBar);
    filterBar->setEnabled(filterBarState.enabled);
    filterBar->setChecked(filterBarState.checked);
    connect(filterBar, &QAction::triggered, this,
            [this] { RunCommand(view_command_ids::kFilterBar); });
    QAction* status = command_catalog::AddEntry(menu, ids::kStatusBar);
    status->setChecked(statusBar()->isVisible());
    connect(status, &QAction::triggered, this, [this] { RunCommand(ids::kStatusBar); });
    menu->addSeparator();
    QAction* customize = command_catalog::AddEntry(menu, ids::kToolbarCustomize);
    customize->setEnabled(CommandStatus(ids::kToolbarCustomize).enabled);
    connect(customize, &QAction::triggered, this, [this] { RunCommand(ids::kToolbarCustomize); });
    return menu;
}

void CMainFrame::UpdateMenu(QMenu* menu, const CExplorerView* owner) {
    OnShowPopupMenu(menu);
    for (QAction* action : menu->actions()) {
        ApplyCommandState(action, owner);
    }
}

void CMainFrame::ApplyCommandState(QAction* action, const CExplorerView* owner) const {
    // Separators, submenus and the Cascade and Tile actions carry no id and keep their state.
    if (!action->data().isValid()) {
        return;
    }
    const int id = action->data().toInt();
    // The owner view's table answers for ids it handles, even while a pane has the focus; other
    // ids go through normal routing.
    CommandState state =
        owner && owner->Commands().Handles(id) ? owner->Commands().Update(id) : CommandStatus(id);
    action->setEnabled(state.enabled);
    if (action->isCheckable()) {
        action->setChecked(state.checked);
    }
}

bool CMainFrame::RunCommand(int id) {
    if (const CommandTable* table = RouteCommand(id)) {
        // A handling table's Dispatch result is returned as is; unrouted ids fall to the frame's
        // own commands.
        return table->Dispatch(id);
    }
    return RunOwnCommand(id);
}

CommandState CMainFrame::CommandStatus(int id) const {
    if (const CommandTable* table = RouteCommand(id)) {
        return table->Update(id);
    }
    return OwnCommandStatus(id);
}

const CommandTable* CMainFrame::RouteCommand(int id) const {
    QWidget* focus = QApplication::focusWidget();
    // Panes are tried in registration order. A pane counts when it or one of its children has the
    // focus and its table handles the id. Example: Delete with the focus in the folder tree goes
    // to the folder bar's table if that table handles Delete, otherwise to the active view.
    for (const auto& [pane, table] : paneCommands_) {
        bool focused = focus && (focus == pane || pane->isAncestorOf(focus));
        if (focused && table->Handles(id)) {
            return table;
        }
    }
    if (CExplorerView* view = ActiveView(); view && view->Commands().Handles(id)) {
        return &view->Commands();
    }
    return nullptr;
}

void CMainFrame::RegisterPaneCommands(QWidget* pane, const CommandTable* table) {
    paneCommands_.emplace_back(pane, table);
}

bool CMainFrame::RunOwnCommand(int id) {
    // The entry's offset from the first plant breakdown id is the index of the name in the New
    // Folder submenu. With no selected folder nothing is created, yet the command counts as
    // handled.
    if (id >= ids::kFirstPlantBreakdownItem && id <= ids::kLastPlantBreakdownItem) {
        RunCommandInScope("CMainFrame::OnPlantBreakdown", [&](VXComException&) {
            if (std::optional<TreeFolder> folder = SelectedTreeFolder()) {
                platform::ThrowIfFailed(
                    document_.CreatePbsContainer(folder->oid, id - ids::kFirstPlantBreakdownItem));
            }
        });
        return true;
    }
    // Ids in the tool range map to an index into the loaded tool list.
    if (std::optional<std::size_t> tool = ToolIndexOfCommand(id, toolLists_.tools.size())) {
        std::shared_ptr<IVXWorkspaceConnector> connector;
        // A connector that cannot be created stays null and the launcher still runs.
        if (Failed(platform::ComponentRegistry::Instance().CreateInstance(
                component_names::kWorkspaceConnector, connector))) {
            platform::GetErrorInfo(); // the launcher says so when a tool needs the moniker
        }
        // The launcher gets the tool list, connector and current workspace, and starts the tool
        // with the main window as owner.
        ToolLauncher(toolLists_.tools, connector, session_.CurrentWorkspace())
            .LaunchTool(static_cast<int>(*tool), OwnerWindow());
        return true;
    }
    return commands_->Table().Dispatch(id);
}

CommandState CMainFrame::OwnCommandStatus(int id) const {
    if (id >= ids::kFirstPlantBreakdownItem && id <= ids::kLastPlantBreakdownItem) {
        // Plant breakdown entries are always enabled; RunOwnCommand checks for a selected folder
        // when they run.
        return {true, false};
    }
    // Ids from kFirstTool to kFirstTool + 99 take their state from IsToolCommandEnabled.
    if (id >= ids::kFirstTool && id < ids::kFirstTool + 100) {
        return {IsToolCommandEnabled(id), false};
    }
    return commands_->Table().Update(id);
}

void CMainFrame::InstallViewMenus(CExplorerView* view) {
    // QPointer skips menus deleted with their view.
    for (const QPointer<QMenu>& menu : viewMenus_) {
        if (menu) {
            menuBar()->removeAction(menu->menuAction());
        }
    }
    viewMenus_.clear();
    if (!view) {
        return;
    }
    // A view's menus go after "&View", where a user looks for what acts on the view.
    QMenu* cases = TopLevelMenu("&Case");
    for (QMenu* menu : view->Menus()) {
        // The property marks a menu as connected, so returning to a view does not connect its
        // actions twice and run their commands twice.
        if (!menu->property("connected").toBool()) {
            ConnectViewMenu(menu, view);
            menu->setProperty("connected", true);
        }
        // Each view menu is inserted in front of the Case menu, keeping the view's own order.
        menuBar()->insertMenu(cases ? cases->menuAction() : nullptr, menu);
        viewMenus_.push_back(menu);
    }
}

void CMainFrame::ConnectViewMenu(QMenu* menu, CExplorerView* owner) {
    // A view's menu acts on its view even while a pane has the focus: the user chose the
    // view's menu, not the pane's.
    connect(menu, &QMenu::aboutToShow, this, [this, menu, owner] { UpdateMenu(menu, owner); });
    // Submenus are connected recursively with the same owner, so their entries also act on that
    // view.
    for (QAction* action : menu->actions()) {
        if (QMenu* submenu = action->menu()) {
            ConnectViewMenu(submenu, owner);
        } else if (action->data().isValid()) {
            int id = action->data().toInt();
            connect(action, &QAction::triggered, this, [this, id, owner] {
                if (owner->Commands().Handles(id)) {
                    owner->Commands().Dispatch(id);
                } else {
                    RunCommand(id);
                }
            });
        }
    }
}

void CMainFrame::LoadTools() {
    RunCommandInScope("CMainFrame::LoadTools", [&](VXComException&) {
        auto locator =
            platform::CreateComponent<IVXProductLocator>(component_names::kProductLocator);
        std::shared_ptr<IVXProductSettings> settings;
        // Any failing step ends loading inside the scope, and the tool lists then keep their
        // previous contents.
        platform::ThrowIfFailed(locator->GetSettings(settings));
        toolLists_ = ToolStore(settings).Load();
    });
}

void CMainFrame::SaveTools() {
    RunCommandInScope("CMainFrame::SaveTools", [&](VXComException&) {
        auto locator =
            platform::CreateComponent<IVXProductLocator>(component_names::kProductLocator);
        std::shared_ptr<IVXProductSettings> settings;
        platform::ThrowIfFailed(locator->GetSettings(settings));
        // Save failures are reported through the scope; closeEvent calls this before anything
        // else.
        platform::ThrowIfFailed(ToolStore(settings).Save(toolLists_));
    });
}

void CMainFrame::RebuildNewFolderMenu(QMenu* menu) {
    QList<QAction*> actions = menu->actions();
    // Everything after the first entry is removed and scheduled for deletion.
    for (qsizetype index = 1; index < actions.size(); ++index) {
        menu->removeAction(actions[index]);
        actions[index]->deleteLater();
    }
    std::optional<TreeFolder> folder = SelectedTreeFolder();
    // Without a selected folder or an open workspace, the submenu keeps only its first entry.
    if (!folder || !session_.HasOpenWorkspace()) {
        return;
    }
    pugi::xml_document info;
    if (!platform::LoadXml(session_.GetFolderInfoForPbs(folder->oid), info)) {
        return;
    }
    pugi::xpath_node_set names = info.select_nodes("//Name");
    // Each Name node becomes one entry, numbered from kFirstPlantBreakdownItem. The third name,
    // for example, gets kFirstPlantBreakdownItem + 2, and RunOwnCommand passes 2 to
    // CreatePbsContainer. Names beyond kLastPlantBreakdownItem are dropped.
    for (std::size_t index = 0; index < names.size(); ++index) {
        int id = ids::kFirstPlantBreakdownItem + static_cast<int>(index);
        if (id > ids::kLastPlantBreakdownItem) {
            break;
        }
        // The entry is not connected: the pane that shows the menu runs the chosen entry, once.
        menu->addAction(LiteralMnemonicText(std::string_view(names[index].node().text().get())))
            ->setData(id);
    }
}

void CMainFrame::AppendToolEntries(QMenu* menu) {
    // Entries from the previous opening are removed first so they do not pile up.
    for (QAction* action : menu->actions()) {
        if (action->data().isValid() && action->data().toInt() >= ids::kFirstTool) {
            menu->removeAction(action);
            action->deleteLater();
        }
    }
    // Tool i gets command ToolCommandOf(i), the id RunOwnCommand maps back to i through
    // ToolIndexOfCommand.
    for (std::size_t index = 0; index < toolLists_.tools.size(); ++index) {
        AddCommand(menu, ToolCommandOf(index),
                   LiteralMnemonicText(toolLists_.tools[index].menuText));
    }
}

QMenu* CMainFrame::TopLevelMenu(const QString& text) const {
    for (QAction* action : menuBar()->actions()) {
        // The comparison is exact, ampersands included.
        if (action->menu() && action->text() == text) {
            return action->menu();
        }
    }
    return nullptr;
}

void CMainFrame::OpenView(ViewKind kind, std::int32_t oid) {
    // A hidden main window activates nothing; the new window is the active one all the same.
    ActivateFrame(windows_->Open(kind, oid));
}

void CMainFrame::ActivateFrame(CFolderChildFrame* frame) {
    // When the collection declines the frame, the menus and panes stay as they are.
    if (!windows_->Activate(frame)) {
        return;
    }
    CExplorerView* view = frame ? frame->View() : nullptr;
    InstallViewMenus(view);
    // Without a view, the panes keep the view they last served and only the view menus are
    // cleared.
    if (!view) {
        return;
    }
    // The panes serve the folder or filter view the user worked in last.
    if (view->Kind() == kFolderViewKind) {
        folderBar_->Tree().SetFolderView(view);
    } else if (view->Kind() == kFilterViewKind) {
        filterBar_->Tree().SetFilterView(view);
    }
    view->OnActivateView();
}

void CMainFrame::SendToAllViews(std::int32_t hint, const UpdateHint& update) {
    // The filter tree is updated along with the views; the folder tree is not.
    UpdateFilterTree(hint, update);
    windows_->UpdateAll(hint, update);
}

void CMainFrame::SendToAllViews(std::int32_t hint, const std::string& text) {
    SendToAllViews(hint, UpdateHint{-1, text, {}});
}

void CMainFrame::UpdateViewsOfKind(ViewKind kind, std::int32_t hint, const UpdateHint& update) {
    windows_->UpdateKind(kind, hint, update);
}

void CMainFrame::UpdateViews(std::int32_t hint, const UpdateHint& update) {
    SendToAllViews(hint, update);
}

void CMainFrame::CloseAttributesView(std::int32_t oid) {
    if (CFolderChildFrame* frame = windows_->Find(kAttributesViewKind, oid)) {
        frame->close();
    }
}

std::optional<TreeFolder> CMainFrame::SelectedTreeFolder() {
    return folderBar_->Tree().SelectedFolder();
}

void CMainFrame::SelectTreeFolder(std::int32_t oid) {
    folderBar_->Tree().OnUpdate(update_kinds::kShowFolder, UpdateHint{oid, "", {}});
}

void CMainFrame::UpdateFolderTree(std::int32_t hint, const UpdateHint& update) {
    folderBar_->Tree().OnUpdate(hint, update);
}

void CMainFrame::UpdateFilterTree(std::int32_t hint, const UpdateHint& update) {
    filterBar_->Tree().OnUpdate(hint, update);
}

void CMainFrame::PasteIntoTreeFolder() {
    folderBar_->Transfer().Paste();
}

bool CMainFrame::PassDeleteToTreeLabelEdit() {
    return folderBar_->Tree().PassDeleteToLabelEdit();
}

QMenu* CMainFrame::ContextMenu(const QString& name) {
    QMenu* menu = contextMenus_.Menu(name);
    // The menu is emptied before it is handed out, so each caller fills it afresh.
    if (menu) {
        menu->clear();
    }
    return menu;
}

void CMainFrame::UpdateTrees(std::int32_t hint, const pugi::xml_document* subFolders) {
    UpdateHint update;
    // A null subFolders leaves the hint's xml empty.
    if (subFolders) {
        update.xml = *subFolders;
    }
    UpdateFolderTree(hint, update);
    // The filter tree fills itself from the server; it learns whether units may change.
    UpdateFilterTree(hint, update);
}

void CMainFrame::UpdateAllViews(std::int32_t hint, const std::string& text) {
    SendToAllViews(hint, text);
    // When the workspace closes, the object windows are closed too and the message pane returns to
    // Ready.
    if (hint == update_kinds::kWorkspaceClosed) {
        windows_->CloseObjectWindows();
        SetStatusText("Ready");
    }
}

void CMainFrame::RefreshAllViews() {
    // The folder tree is refreshed separately, since SendToAllViews reaches only the filter tree
    // and the windows.
    UpdateFolderTree(update_kinds::kRefresh, UpdateHint{});
    SendToAllViews(update_kinds::kRefresh, "Refresh");
}

void CMainFrame::DeliverServerEvent(const pugi::xml_document& event) {
    // The folder tree gets the event itself; folder views are only told to refresh.
    UpdateFolderTree(update_kinds::kServerEvent, UpdateHint{-1, "", event});
    UpdateViewsOfKind(kFolderViewKind, update_kinds::kRefresh, UpdateHint{-1, "Refresh", {}});
}

void CMainFrame::SetStatusText(const std::string& text) {
    statusPanes_[0]->setText(QString::fromStdString(text));
    // repaint draws the text at once, so it shows during work that holds up the event loop.
    statusPanes_[0]->repaint();
}

bool CMainFrame::FrameworkAsksRevise() {
    return commands_->Framework().AsksRevise();
}

std::shared_ptr<IVXEngineeringFramework> CMainFrame::Framework() {
    return commands_->Framework().Framework();
}

void CMainFrame::ShowFrameworkMenu() {
    if (!TopLevelMenu(kFrameworkMenuText)) {
        QMenu* window = TopLevelMenu(kWindowMenuText);
        // The menu returns in front of the Window menu, or at the end when there is none; the
        // check above keeps it from appearing twice.
        menuBar()->insertMenu(window ? window->menuAction() : nullptr, frameworkMenu_);
    }
}

void CMainFrame::RemoveMenu(const std::string& text) {
    if (QMenu* menu = TopLevelMenu(QString::fromStdString(text))) {
        menuBar()->removeAction(menu->menuAction());
    }
}

void CMainFrame::PostCommand(std::int32_t commandId, std::int32_t delayMilliseconds) {
    // The command is routed when the timer fires, with the focus and active view of that moment.
    QTimer::singleShot(delayMilliseconds, this, [this, commandId] { RunCommand(commandId); });
}

void CMainFrame::OnWorkspaceClosing() {
    queryEditors_.SetWorkspace(nullptr);
}

void CMainFrame::OnWorkspaceOpened() {
    queryEditors_.SetWorkspace(session_.CurrentWorkspace());
}

HRESULT CMainFrame::ReadSubFolders(std::int32_t parentOid, std::int32_t levels,
                                   std::string& reply) {
    return document_.GetSubFolders(parentOid, levels, reply);
}

void CMainFrame::NotifyObjectChanged(std::int32_t oid) {
    UpdateHint changed{oid, std::to_string(oid), {}};
    // The hint carries the oid both as a number and as text.
    UpdateFolderTree(update_kinds::kObjectChanged, changed);
    UpdateViewsOfKind(kFolderViewKind, update_kinds::kObjectChanged, changed);
    // Filter views are refreshed as a whole rather than told which object changed.
    UpdateViewsOfKind(kFilterViewKind, update_kinds::kRefresh, UpdateHint{-2, "Refresh", {}});
}

void CMainFrame::NotifyNewObject(std::int32_t oid, const std::string& notice) {
    pugi::xml_document info;
    // A notice that is not valid XML updates nothing.
    if (platform::LoadXml(notice, info)) {
        UpdateFolderTree(update_kinds::kNewFolder, UpdateHint{oid, "", info.document_element()});
    }
}

void CMainFrame::ShowFolder(std::int32_t folderOid) {
    // Without a folder view to serve, the folder is not shown.
    if (CFolderChildFrame* frame = windows_->Served(kFolderViewKind)) {
        mdiArea_->setActiveSubWindow(frame);
        frame->View()->OnUpdate(update_kinds::kShowFolder, UpdateHint{folderOid, "", {}});
    }
}

void CMainFrame::ShowFilter(const std::string& filterName) {
    UpdateHint filter{-2, filterName, {}};
    if (CFolderChildFrame* frame = windows_->Served(kFilterViewKind)) {
        mdiArea_->setActiveSubWindow(frame);
        frame->View()->OnUpdate(update_kinds::kShowFilter, filter);
    }
    // The filter tree follows the filter even when no filter view is open.
    UpdateFilterTree(update_kinds::kShowFilter, filter);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // Tools and geometry are stored and query editors closed before the session closes.
    SaveTools();
    MainWindowGeometry::Save(saveGeometry());
    queryEditors_.CloseAll();
    try {
        session_.CloseSession();
    } catch (...) {
        // Closing the window must not be stopped by a workspace that will not close.
    }
    // The event is accepted whatever the session close did.
    event->accept();
}
