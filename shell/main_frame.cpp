#include "shell/main_frame.h"

#include "dialogs/create_case_dlg.h"
#include "document/case_order.h"
#include "foundation/com_exception.h"
#include "foundation/settings_store.h"
#include "platform/component_registry.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "platform/ui_host.h"
#include "platform/xml.h"
#include "server/case_components.h"
#include "server/component_names.h"
#include "server/method_components.h"
#include "server/product_locator.h"
#include "server/selector_components.h"
#include "server/workspace_connector.h"
#include "shell/command_ids.h"
#include "shell/fixed_column_scrolling_setting.h"
#include "shell/folder_child_frame.h"
#include "shell/help_commands.h"
#include "shell/help_path.h"
#include "shell/lock_keys.h"
#include "shell/main_window_geometry.h"
#include "shell/placeholder_view.h"
#include "shell/preferences_dlg.h"
#include "shell/task_list_command.h"
#include "shell/tool_commands.h"
#include "shell/tool_launcher.h"
#include "shell/toolbar_customize_dlg.h"
#include "shell/toolbar_settings.h"
#include "shell/tools_dlg.h"
#include "shell/web_help.h"
#include "shell/widget_text.h"
#include "shell/windows_dlg.h"
#include "views/common/command_scope.h"
#include "views/common/explorer_view.h"
#include "views/common/kind_icons.h"
#include "views/common/view_command_ids.h"
#include "views/filter/filter_bar.h"
#include "views/filter/filter_tree.h"
#include "views/filter/filter_view.h"
#include "views/folder/folder_bar.h"
#include "views/folder/folder_tree.h"
#include "views/folder/folder_tree_transfer.h"
#include "views/folder/folder_view.h"
#include "views/folder/folder_view_settings_dlg.h"
#include "views/pipe/pipe_view.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QKeySequence>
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
constexpr const char* kFrameworkMenuText = "&VuzirAvavo";

// The keys beside the menus: each runs its command as the menu entry does, with the same
// enabling, wherever the focus is in the main window.
struct CommandShortcut {
    int id;
    QKeySequence keys;
};
const std::vector<CommandShortcut>& CommandShortcuts() {
    static const std::vector<CommandShortcut> shortcuts = {
        {ids::kCopy, QKeySequence(Qt::CTRL | Qt::Key_C)},
        {ids::kPaste, QKeySequence(Qt::CTRL | Qt::Key_V)},
        {ids::kDelete, QKeySequence(Qt::Key_Delete)},
        {ids::kRename, QKeySequence(Qt::Key_F2)},
        {ids::kRefreshWorkspace, QKeySequence(Qt::Key_F5)},
        {view_command_ids::kFilterBar, QKeySequence(Qt::CTRL | Qt::Key_F)},
    };
    return shortcuts;
}

// The icon of a view kind's windows and tabs.
int ViewIconIndex(ViewKind kind) {
    switch (kind) {
    case kFolderViewKind:
        return kind_icons::kFolderOpen;
    case kFilterViewKind:
        return kind_icons::kFilter;
    default:
        return kind_icons::kObject;
    }
}

template <class Interface>
std::shared_ptr<Interface> CreateComponent(const char* name) {
    std::shared_ptr<Interface> component;
    platform::ThrowIfFailed(
        platform::ComponentRegistry::Instance().CreateInstance(name, component));
    return component;
}

} // namespace

CMainFrame::CMainFrame()
    : CWorkspaceSession(static_cast<ISessionWindow&>(*this)),
      dialogs_([this] { return static_cast<QWidget*>(this); }), document_(*this) {
    setWindowTitle(kFrameTitle);
    fixedColumnScrolling = FixedColumnScrollingSetting::Read() != 0;
    mdiArea_ = new QMdiArea(this);
    mdiArea_->setViewMode(QMdiArea::TabbedView);
    mdiArea_->setTabsClosable(true);
    mdiArea_->setTabsMovable(true);
    mdiArea_->setDocumentMode(true);
    setCentralWidget(mdiArea_);
    for (const char* name : {"Folder", "Object", "Pipe", "Attributes"}) {
        contextMenus_.Register(name);
    }
    LoadTools();
    BuildCommands();
    BuildPanes();
    BuildMenus();
    BuildStatusBar();
    BuildShortcuts();
    resize(1280, 800);
    connect(mdiArea_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* window) {
        if (window || mdiArea_->subWindowList().isEmpty()) {
            ActivateFrame(qobject_cast<CFolderChildFrame*>(window));
        }
    });

    auto* idle = new QTimer(this);
    connect(idle, &QTimer::timeout, this, &CMainFrame::UpdateIdleState);
    idle->start(250);
    UpdateIdleState();

    // Another client's changes to the same workspace show without pressing Refresh.
    auto* poll = new QTimer(this);
    poll->setObjectName("OutsideChangesTimer");
    connect(poll, &QTimer::timeout, this, [this] {
        // Not under an open dialog or menu: the command behind it still works on the rows
        // it showed the user.
        if (!QApplication::activeModalWidget() && !QApplication::activePopupWidget()) {
            PollOutsideChanges();
        }
    });
    poll->start(kOutsideChangesPollMs);
}

CMainFrame::~CMainFrame() = default;

void CMainFrame::BuildCommands() {
    auto open = [this] { return WhenOpen(); };
    commands_.Add(
        ids::kOpenWorkspace, [this] { OnFileOpenWorkspace(); },
        [this] {
            return CommandState{CanOpenWorkspace(), false};
        });
    commands_.Add(
        ids::kCloseWorkspace, [this] { OnFileCloseWorkspace(); }, open);
    commands_.Add(
        ids::kRefreshWorkspace, [this] { OnFileRefreshWorkspace(); }, open);
    commands_.Add(ids::kExit, [this] { close(); });
    commands_.Add(
        ids::kOpenFolderView, [this] { OpenView(kFolderViewKind, 0); }, open);
    commands_.Add(
        ids::kOpenFilterView, [this] { OpenView(kFilterViewKind, 0); }, open);
    commands_.Add(
        ids::kCaseGlobal, [this] { OnCaseGlobal(); }, open);
    commands_.Add(
        ids::kCaseDelete, [this] { OnCaseDelete(); }, open);
    commands_.Add(
        ids::kCaseRename, [this] { OnCaseRename(); }, open);
    commands_.Add(
        ids::kCaseSetGlobalDefault, [this] { OnCaseSetGlobalDefault(); }, open);
    commands_.Add(
        ids::kGlobalMethod, [this] { RunMethodOrRule(false); }, open);
    commands_.Add(
        ids::kRule, [this] { RunMethodOrRule(true); }, open);
    commands_.Add(
        ids::kFolderTreeView, [this] { folderBar_->setVisible(!folderBar_->isVisible()); },
        [this] {
            return CommandState{true, folderBar_->isVisible()};
        });
    commands_.Add(
        ids::kFilterTreeView, [this] { filterBar_->setVisible(!filterBar_->isVisible()); },
        [this] {
            return CommandState{true, filterBar_->isVisible()};
        });
    commands_.Add(
        ids::kStatusBar, [this] { statusBar()->setVisible(!statusBar()->isVisible()); },
        [this] {
            return CommandState{true, statusBar()->isVisible()};
        });
    commands_.Add(
        ids::kFixedColumnScrolling,
        [this] {
            fixedColumnScrolling = !fixedColumnScrolling;
            RefreshAllViews();
        },
        [this] {
            return CommandState{true, fixedColumnScrolling};
        });
    for (int id : {ids::kExplorerHelp, ids::kProductHelp, ids::kContactingSupport}) {
        commands_.Add(id, [id] { CHelpCommands(ExecutablePath()).OnCommand(id); });
    }
    commands_.Add(ids::kToolsCustomize, [this] {
        CToolsDlg dialog(toolLists_.tools, this);
        if (dialog.exec() == QDialog::Accepted) {
            toolLists_.tools = dialog.Tools();
        }
    });
    commands_.Add(ids::kPreferences, [this] {
        PreferencesDlg dialog(this);
        dialog.exec();
    });
    commands_.Add(ids::kToolbarCustomize, [this] { OnToolbarCustomize(); });
    commands_.Add(ids::kFolderSettings, [this] {
        CFolderViewSettingsDlg dialog(false, this, document_.GetAttributeNames());
        if (dialog.exec() == QDialog::Accepted) {
            SendToAllViews(update_kinds::kColumnsChanged, "");
        }
    });
    commands_.Add(ids::kPipeViewSettings, [this] {
        CFolderViewSettingsDlg dialog(true, this, document_.GetAttributeNames());
        if (dialog.exec() == QDialog::Accepted) {
            UpdateViewsOfKind(kPipeViewKind, update_kinds::kColumnsChanged, UpdateHint{});
        }
    });
    commands_.Add(
        ids::kProjectManagement,
        [this] {
            RunCommandInScope("CMainFrame::OnProjectManagement", [&](VXComException&) {
                auto connector =
                    CreateComponent<IVXWorkspaceConnector>(component_names::kWorkspaceConnector);
                platform::ThrowIfFailed(
                    connector->ShowProjectManagement(workspace_, OwnerWindow()));
                SendToAllViews(9, "Refresh");
                bool restricted = false;
                if (folderServices) {
                    platform::ThrowIfFailed(
                        folderServices->GetManagementRestricted(workspace_, restricted));
                }
                managementRestricted = restricted;
            });
        },
        open);
    commands_.Add(
        ids::kHvddManagement,
        [this] {
            RunCommandInScope("CMainFrame::OnHvddManagement", [&](VXComException&) {
                auto connector =
                    CreateComponent<IVXWorkspaceConnector>(component_names::kWorkspaceConnector);
                platform::ThrowIfFailed(connector->OpenDataDictionary(
                    workspace_, platform::Variant(std::string("CT Master HVDD"))));
            });
        },
        open);
    auto dimensions = [this](bool units) {
        RunCommandInScope(
            units ? "CMainFrame::OnDimensionUnits" : "CMainFrame::OnDimensionSet",
            [&](VXComException&) {
                auto connector =
                    CreateComponent<IVXWorkspaceConnector>(component_names::kWorkspaceConnector);
                std::shared_ptr<IVXDimensionObject> dimension;
                platform::ThrowIfFailed(connector->GetDimensionObject(workspace_, dimension));
                bool changed = false;
                platform::ThrowIfFailed(
                    units ? dimension->ShowDimensionUnitsDialog(OwnerWindow(), changed)
                          : dimension->ShowDimensionSetDialog(OwnerWindow(), changed));
                if (changed) {
                    SendToAllViews(9, "Refresh");
                }
            });
    };
    auto unitsChangeable = [this] {
        return CommandState{HasOpenWorkspace() && canChangeUnits, false};
    };
    commands_.Add(
        ids::kDimensionSet, [dimensions] { dimensions(false); }, unitsChangeable);
    commands_.Add(
        ids::kDimensionUnits, [dimensions] { dimensions(true); }, unitsChangeable);
    commands_.Add(ids::kWindows, [this] {
        CWindowsDlg dialog(*mdiArea_, this);
        dialog.exec();
    });
    // The engineering framework comes with the exchange issue; until then a workspace that
    // asks for one is told plainly that none is configured.
    auto withFramework = [this] {
        return CommandState{integrationMode == 2 || integrationMode == 4, false};
    };
    auto anyFramework = [this] { return CommandState{integrationMode > 1, false}; };
    auto noFramework = [] {
        platform::CurrentUiHost().ShowMessage(
            {"No engineering framework is configured for this workspace.", "",
             platform::MessageIcon::Information, platform::MessageButtons::Ok});
    };
    for (int id : {ids::kPublish, ids::kFindDocumentsToPublish, ids::kRetrieve}) {
        commands_.Add(id, noFramework, withFramework);
    }
    commands_.Add(ids::kBrowser, noFramework, anyFramework);
    commands_.Add(
        ids::kTodoList, [this] { ShowTaskList(workspace_); }, anyFramework);
    commands_.Add(
        ids::kDocumentation, [] { OpenWebHelp(ids::kDocumentation); }, open);
    commands_.Add(
        ids::kTraining, [] { OpenWebHelp(ids::kTraining); }, open);
    commands_.Add(ids::kAbout, [this] {
        RunCommandInScope("CMainFrame::OnAppAbout", [&](VXComException&) {
            auto connector =
                CreateComponent<IVXWorkspaceConnector>(component_names::kWorkspaceConnector);
            platform::ThrowIfFailed(connector->ShowAbout(OwnerWindow()));
        });
    });
}

void CMainFrame::BuildShortcuts() {
    for (const CommandShortcut& shortcut : CommandShortcuts()) {
        auto* action = new QAction(this);
        action->setObjectName(QString("Shortcut%1").arg(shortcut.id));
        action->setShortcut(shortcut.keys);
        action->setShortcutContext(Qt::WindowShortcut);
        const int id = shortcut.id;
        connect(action, &QAction::triggered, this, [this, id] {
            if (CommandStatus(id).enabled) {
                RunCommand(id);
            }
        });
        addAction(action);
    }
}

void CMainFrame::ShowShortcutsIn(QMenu* menu) {
    for (QAction* action : menu->actions()) {
        if (!action->data().isValid()) {
            continue;
        }
        for (const CommandShortcut& shortcut : CommandShortcuts()) {
            if (shortcut.id == action->data().toInt()) {
                // Shown in the menu; the window's own action takes the key elsewhere.
                action->setShortcut(shortcut.keys);
                action->setShortcutContext(Qt::WidgetShortcut);
            }
        }
    }
}

void CMainFrame::ShowAtStartup() {
    std::optional<QByteArray> geometry = MainWindowGeometry::Read();
    if (geometry && restoreGeometry(*geometry)) {
        show();
    } else {
        showMaximized();
    }
}

QAction* CMainFrame::AddCommand(QMenu* menu, int id, const QString& text, bool checkable) {
    QAction* action = menu->addAction(text);
    action->setData(id);
    action->setCheckable(checkable);
    connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
    return action;
}

void CMainFrame::BuildMenus() {
    QMenuBar* bar = menuBar();
    auto addMenu = [&](const QString& text) {
        QMenu* menu = bar->addMenu(text);
        connect(menu, &QMenu::aboutToShow, this, [this, menu] { UpdateMenu(menu); });
        menus_.push_back(menu);
        return menu;
    };

    QMenu* file = addMenu("&File");
    AddCommand(file, ids::kOpenWorkspace, "&Open Workspace...");
    AddCommand(file, ids::kCloseWorkspace, "&Close Workspace");
    AddCommand(file, ids::kRefreshWorkspace, "&Refresh Workspace");
    file->addSeparator();
    AddCommand(file, ids::kExit, "E&xit");

    QMenu* edit = addMenu("&Edit");
    AddCommand(edit, ids::kComponentManagement, "Component &Management...");
    AddCommand(edit, ids::kEnumerationManagement, "&Enumeration Management");

    QMenu* view = addMenu("&View");
    AddCommand(view, ids::kOpenFolderView, "Open &Folder View");
    AddCommand(view, ids::kOpenFilterView, "Open F&ilter View");
    view->addSeparator();
    AddCommand(view, ids::kFolderTreeView, "&Folder Tree View", true);
    AddCommand(view, ids::kFilterTreeView, "F&ilter Tree View", true);
    AddCommand(view, ids::kStatusBar, "&Status Bar", true);
    AddCommand(view, ids::kFixedColumnScrolling, "Fi&xed Column Scrolling", true);
    AddCommand(view, view_command_ids::kFilterBar, "&Filter Bar", true);
    view->addSeparator();
    AddCommand(view, ids::kFolderSettings, "F&older Settings...");
    AddCommand(view, ids::kPipeViewSettings, "Pipe View Settings...");

    QMenu* cases = addMenu("&Case");
    QMenu* create = cases->addMenu("&Create");
    AddCommand(create, ids::kCaseGlobal, "&Global...");
    AddCommand(cases, ids::kCaseDelete, "&Delete...");
    AddCommand(cases, ids::kCaseRename, "&Rename...");
    AddCommand(cases, ids::kCaseSetGlobalDefault, "&Set Global Default...");
    AddCommand(cases, ids::kCaseSettings, "&Case Settings...");
    connect(create, &QMenu::aboutToShow, this, [this, create] { UpdateMenu(create); });

    QMenu* run = addMenu("&Run");
    AddCommand(run, ids::kGlobalMethod, "&Global Method...");
    AddCommand(run, ids::kRule, "&Rule...");
    AddCommand(run, ids::kQueryEditor, "&Query Editor...");

    QMenu* tools = addMenu("&Tools");
    AddCommand(tools, ids::kToolsCustomize, "&Customize...");
    AddCommand(tools, ids::kPreferences, "&Preferences...");
    tools->addSeparator();
    AddCommand(tools, ids::kDimensionSet, "Di&mension Set...");
    AddCommand(tools, ids::kDimensionUnits, "Dimension &Units...");
    AddCommand(tools, ids::kProjectManagement, "P&roject Management...");
    AddCommand(tools, ids::kHvddManagement, "&HVDD Management...");
    toolsMenu_ = tools;

    frameworkMenu_ = addMenu(kFrameworkMenuText);
    AddCommand(frameworkMenu_, ids::kPublish, "&Publish...");
    AddCommand(frameworkMenu_, ids::kFindDocumentsToPublish, "&Find Documents to Publish...");
    AddCommand(frameworkMenu_, ids::kRetrieve, "&Retrieve...");
    AddCommand(frameworkMenu_, ids::kBrowser, "&Browser...");
    AddCommand(frameworkMenu_, ids::kTodoList, "&Todo List...");
    frameworkMenu_->addSeparator();
    AddCommand(frameworkMenu_, ids::kViewUnreleasedData, "&View Unreleased Data");
    AddCommand(frameworkMenu_, ids::kViewUnretrievedData, "View &Unretrieved Data");
    // It stands in the bar only while the open workspace has an engineering framework.
    menuBar()->removeAction(frameworkMenu_->menuAction());

    QMenu* window = addMenu("&Window");
    QAction* cascade = window->addAction("&Cascade");
    connect(cascade, &QAction::triggered, mdiArea_, &QMdiArea::cascadeSubWindows);
    QAction* tile = window->addAction("&Tile");
    connect(tile, &QAction::triggered, mdiArea_, &QMdiArea::tileSubWindows);
    AddCommand(window, ids::kWindows, "&Windows...");

    QMenu* help = addMenu("&Help");
    AddCommand(help, ids::kExplorerHelp, "Explorer &Help...");
    AddCommand(help, ids::kProductHelp, "Corvane &Halvorn Help");
    AddCommand(help, ids::kContactingSupport, "&Contacting Support");
    AddCommand(help, ids::kDocumentation, "&Documentation");
    AddCommand(help, ids::kTraining, "&Training");
    help->addSeparator();
    AddCommand(help, ids::kAbout, "&About Corvane Halvorn");

    standardToolbar_ = addToolBar("Standard Toolbar");
    standardToolbar_->setObjectName("StandardToolbar");
    FillStandardToolbar(ToolbarSettings::Read());
}

void CMainFrame::FillStandardToolbar(const std::vector<int>& commands) {
    standardToolbar_->clear();
    for (int id : commands) {
        if (QAction* action = MenuAction(id)) {
            standardToolbar_->addAction(action);
        }
    }
}

QAction* CMainFrame::MenuAction(int id) const {
    for (QMenu* menu : menus_) {
        // Submenus are children of their menu, so this finds their entries too.
        for (QAction* action : menu->findChildren<QAction*>()) {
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
        for (QAction* action : menu->actions()) {
            int id = action->data().isValid() ? action->data().toInt() : 0;
            if (id > 0 && id < ids::kFirstTool && id != ids::kToolbarCustomize) {
                available.emplace_back(id, action->text());
            }
        }
    }
    std::vector<int> current;
    for (QAction* action : standardToolbar_->actions()) {
        current.push_back(action->data().toInt());
    }
    CToolbarCustomizeDlg dialog(available, current, this);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    std::vector<int> chosen = dialog.ChosenCommands();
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
    statusPanes_[4]->setText(
        QString::fromStdString(userName.empty() ? "User: Local user" : UserPaneText()));
    statusPanes_[5]->setText(
        QString::fromStdString(serverName.empty() ? "Server: Local machine" : ServerPaneText()));
    // Menus are brought up to date as they open; only the toolbar shows its state always.
    for (QAction* action : standardToolbar_->actions()) {
        ApplyCommandState(action);
    }
}

void CMainFrame::OnShowPopupMenu(QMenu* menu) {
    RunCommandInScope("CMainFrame::OnShowPopupMenu", [&](VXComException&) {
        constexpr const char* kKey = "ZOVezazuze\\Settings\\IDW";
        std::uint32_t showIwMenu = 1;
        if (Failed(ReadSettingNumber(kKey, "ShowIWMenu", SettingsScope::User, showIwMenu))) {
            platform::GetErrorInfo();
            showIwMenu = 1;
            // Best effort: settings that cannot be written still leave a working menu.
            if (Failed(WriteSettingNumber(kKey, "ShowIWMenu", 1))) {
                platform::GetErrorInfo();
            }
        }
        if (menu == toolsMenu_) {
            AppendToolEntries(menu);
        }
        QList<QAction*> actions = menu->actions();
        if (!actions.isEmpty() && actions.front()->data().toInt() == ids::kNewFolder) {
            RebuildNewFolderMenu(menu);
        }
        ShowShortcutsIn(menu);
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
    for (QToolBar* toolbar : findChildren<QToolBar*>()) {
        menu->addAction(toolbar->toggleViewAction());
    }
    // The filter box of the active view, as the view menu's entry.
    QAction* filterBar = menu->addAction("&Filter Bar");
    filterBar->setCheckable(true);
    CommandState filterBarState = CommandStatus(view_command_ids::kFilterBar);
    filterBar->setEnabled(filterBarState.enabled);
    filterBar->setChecked(filterBarState.checked);
    connect(filterBar, &QAction::triggered, this,
            [this] { RunCommand(view_command_ids::kFilterBar); });
    QAction* status = menu->addAction("&Status Bar");
    status->setCheckable(true);
    status->setChecked(statusBar()->isVisible());
    connect(status, &QAction::triggered, this, [this] { RunCommand(ids::kStatusBar); });
    menu->addSeparator();
    QAction* customize = menu->addAction("&Customize...");
    customize->setData(ids::kToolbarCustomize);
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
    if (!action->data().isValid()) {
        return;
    }
    const int id = action->data().toInt();
    CommandState state =
        owner && owner->Commands().Handles(id) ? owner->Commands().Update(id) : CommandStatus(id);
    action->setEnabled(state.enabled);
    if (action->isCheckable()) {
        action->setChecked(state.checked);
    }
}

bool CMainFrame::RunCommand(int id) {
    if (const CommandTable* table = RouteCommand(id)) {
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
    if (id >= ids::kFirstPlantBreakdownItem && id <= ids::kLastPlantBreakdownItem) {
        RunCommandInScope("CMainFrame::OnPlantBreakdown", [&](VXComException&) {
            if (std::optional<TreeFolder> folder = SelectedTreeFolder()) {
                platform::ThrowIfFailed(
                    document_.CreatePbsContainer(folder->oid, id - ids::kFirstPlantBreakdownItem));
            }
        });
        return true;
    }
    if (std::optional<std::size_t> tool = ToolIndexOfCommand(id, toolLists_.tools.size())) {
        std::shared_ptr<IVXWorkspaceConnector> connector;
        if (Failed(platform::ComponentRegistry::Instance().CreateInstance(
                component_names::kWorkspaceConnector, connector))) {
            platform::GetErrorInfo(); // the launcher says so when a tool needs the moniker
        }
        ToolLauncher(toolLists_.tools, connector, workspace_)
            .LaunchTool(static_cast<int>(*tool), OwnerWindow());
        return true;
    }
    return commands_.Dispatch(id);
}

CommandState CMainFrame::OwnCommandStatus(int id) const {
    if (id >= ids::kFirstPlantBreakdownItem && id <= ids::kLastPlantBreakdownItem) {
        return {true, false};
    }
    if (id >= ids::kFirstTool && id < ids::kFirstTool + 100) {
        return {IsToolCommandEnabled(id), false};
    }
    return commands_.Update(id);
}

void CMainFrame::InstallViewMenus(CExplorerView* view) {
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
        if (!menu->property("connected").toBool()) {
            ConnectViewMenu(menu, view);
            menu->setProperty("connected", true);
        }
        menuBar()->insertMenu(cases ? cases->menuAction() : nullptr, menu);
        viewMenus_.push_back(menu);
    }
}

void CMainFrame::ConnectViewMenu(QMenu* menu, CExplorerView* owner) {
    // A view's menu acts on its view even while a pane has the focus: the user chose the
    // view's menu, not the pane's.
    connect(menu, &QMenu::aboutToShow, this, [this, menu, owner] { UpdateMenu(menu, owner); });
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
        auto locator = CreateComponent<IVXProductLocator>(component_names::kProductLocator);
        std::shared_ptr<IVXProductSettings> settings;
        platform::ThrowIfFailed(locator->GetSettings(settings));
        toolLists_ = ToolStore(settings).Load();
    });
}

void CMainFrame::SaveTools() {
    RunCommandInScope("CMainFrame::SaveTools", [&](VXComException&) {
        auto locator = CreateComponent<IVXProductLocator>(component_names::kProductLocator);
        std::shared_ptr<IVXProductSettings> settings;
        platform::ThrowIfFailed(locator->GetSettings(settings));
        platform::ThrowIfFailed(ToolStore(settings).Save(toolLists_));
    });
}

void CMainFrame::RebuildNewFolderMenu(QMenu* menu) {
    QList<QAction*> actions = menu->actions();
    for (qsizetype index = 1; index < actions.size(); ++index) {
        menu->removeAction(actions[index]);
        actions[index]->deleteLater();
    }
    std::optional<TreeFolder> folder = SelectedTreeFolder();
    if (!folder || !HasOpenWorkspace()) {
        return;
    }
    pugi::xml_document info;
    if (!platform::LoadXml(GetFolderInfoForPbs(folder->oid), info)) {
        return;
    }
    pugi::xpath_node_set names = info.select_nodes("//Name");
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
    for (QAction* action : menu->actions()) {
        if (action->data().isValid() && action->data().toInt() >= ids::kFirstTool) {
            menu->removeAction(action);
            action->deleteLater();
        }
    }
    for (std::size_t index = 0; index < toolLists_.tools.size(); ++index) {
        AddCommand(menu, ToolCommandOf(index),
                   LiteralMnemonicText(toolLists_.tools[index].menuText));
    }
}

std::vector<int> CMainFrame::MenuCommands() const {
    std::vector<int> ids;
    for (QAction* action : findChildren<QAction*>()) {
        if (action->data().isValid()) {
            ids.push_back(action->data().toInt());
        }
    }
    return ids;
}

QMenu* CMainFrame::TopLevelMenu(const QString& text) const {
    for (QAction* action : menuBar()->actions()) {
        if (action->menu() && action->text() == text) {
            return action->menu();
        }
    }
    return nullptr;
}

void CMainFrame::OpenView(ViewKind kind, std::int32_t oid) {
    if (kind == kAttributesViewKind || kind == kPipeViewKind) {
        if (CFolderChildFrame* frame = FindFrame(kind, oid)) {
            mdiArea_->setActiveSubWindow(frame);
            return;
        }
    }
    auto* frame = new CFolderChildFrame(std::make_unique<CZOVezazuzeDoc>(*this));
    CExplorerView* view = CreateView(kind, oid, frame->Document());
    frame->SetView(view);
    view->OnInitialUpdate();
    frame->setWindowIcon(kind_icons::At(ViewIconIndex(kind)));
    frame->AddTo(*mdiArea_);
    // A view fills its tab, also when it opens before the main window is shown.
    frame->showMaximized();
    mdiArea_->setActiveSubWindow(frame);
    // A hidden main window activates nothing; the new window is the active one all the same.
    ActivateFrame(frame);
}

void CMainFrame::ActivateFrame(CFolderChildFrame* frame) {
    if (frame == activeFrame_ && frame) {
        return;
    }
    activeFrame_ = frame;
    CExplorerView* view = frame ? frame->View() : nullptr;
    InstallViewMenus(view);
    if (!view) {
        return;
    }
    // The panes serve the folder or filter view the user worked in last.
    if (view->Kind() == kFolderViewKind) {
        servedFolderView_ = frame;
        folderBar_->Tree().SetFolderView(view);
    } else if (view->Kind() == kFilterViewKind) {
        servedFilterView_ = frame;
        filterBar_->Tree().SetFilterView(view);
    }
    view->OnActivateView();
}

CFolderChildFrame* CMainFrame::ServedFrame(ViewKind kind) const {
    CFolderChildFrame* served = kind == kFolderViewKind ? servedFolderView_ : servedFilterView_;
    return served ? served : FindFrame(kind, 0);
}

CExplorerView* CMainFrame::CreateView(ViewKind kind, std::int32_t oid, CZOVezazuzeDoc& document) {
    switch (kind) {
    case kFolderViewKind:
        return new CVXFolderView(document, *this);
    case kFilterViewKind:
        return new CVXFilterView(document, *this);
    case kPipeViewKind:
        return new CVXPipeView(oid, document, *this);
    default:
        return new CPlaceholderView(kind, oid, document, *this);
    }
}

std::vector<CExplorerView*> CMainFrame::Views() const {
    std::vector<CExplorerView*> views;
    for (QMdiSubWindow* window : mdiArea_->subWindowList()) {
        if (auto* frame = qobject_cast<CFolderChildFrame*>(window)) {
            views.push_back(frame->View());
        }
    }
    return views;
}

CExplorerView* CMainFrame::ActiveView() const {
    return activeFrame_ ? activeFrame_->View() : nullptr;
}

CFolderChildFrame* CMainFrame::FindFrame(ViewKind kind, std::int32_t oid) const {
    for (QMdiSubWindow* window : mdiArea_->subWindowList()) {
        auto* frame = qobject_cast<CFolderChildFrame*>(window);
        if (frame && frame->View()->Kind() == kind && frame->View()->Oid() == oid) {
            return frame;
        }
    }
    return nullptr;
}

void CMainFrame::SendToAllViews(std::int32_t hint, const UpdateHint& update) {
    UpdateFilterTree(hint, update);
    for (ViewKind kind : {kFolderViewKind, kFilterViewKind, kAttributesViewKind, kPipeViewKind}) {
        UpdateViewsOfKind(kind, hint, update);
    }
}

void CMainFrame::SendToAllViews(std::int32_t hint, const std::string& text) {
    SendToAllViews(hint, UpdateHint{-1, text, {}});
}

void CMainFrame::UpdateViewsOfKind(ViewKind kind, std::int32_t hint, const UpdateHint& update) {
    for (CExplorerView* view : Views()) {
        if (view->Kind() == kind) {
            view->OnUpdate(hint, update);
        }
    }
}

void CMainFrame::UpdateViews(std::int32_t hint, const UpdateHint& update) {
    SendToAllViews(hint, update);
}

void CMainFrame::CloseAttributesView(std::int32_t oid) {
    if (CFolderChildFrame* frame = FindFrame(kAttributesViewKind, oid)) {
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
    if (menu) {
        menu->clear();
    }
    return menu;
}

void CMainFrame::UpdateTrees(std::int32_t hint, const pugi::xml_document* subFolders) {
    UpdateHint update;
    if (subFolders) {
        update.xml = *subFolders;
    }
    UpdateFolderTree(hint, update);
    // The filter tree fills itself from the server; it learns whether units may change.
    UpdateFilterTree(hint, update);
}

void CMainFrame::UpdateAllViews(std::int32_t hint, const std::string& text) {
    SendToAllViews(hint, text);
    if (hint == update_kinds::kWorkspaceClosed) {
        // An attributes or pipe window shows one object of the workspace that went away;
        // its OID names something else, or nothing, in the next one.
        for (QMdiSubWindow* window : mdiArea_->subWindowList()) {
            auto* frame = qobject_cast<CFolderChildFrame*>(window);
            ViewKind kind = frame ? frame->View()->Kind() : kFolderViewKind;
            if (kind == kAttributesViewKind || kind == kPipeViewKind) {
                frame->close();
            }
        }
        SetStatusText("Ready");
    }
}

void CMainFrame::RefreshAllViews() {
    UpdateFolderTree(update_kinds::kRefresh, UpdateHint{});
    SendToAllViews(update_kinds::kRefresh, "Refresh");
}

void CMainFrame::DeliverServerEvent(const pugi::xml_document& event) {
    UpdateFolderTree(update_kinds::kServerEvent, UpdateHint{-1, "", event});
    UpdateViewsOfKind(kFolderViewKind, update_kinds::kRefresh, UpdateHint{-1, "Refresh", {}});
}

void CMainFrame::SetStatusText(const std::string& text) {
    statusPanes_[0]->setText(QString::fromStdString(text));
    statusPanes_[0]->repaint();
}

void CMainFrame::ReleaseFramework() {
    if (integrationMode > 1 && !TopLevelMenu(kFrameworkMenuText)) {
        QMenu* window = TopLevelMenu("&Window");
        menuBar()->insertMenu(window ? window->menuAction() : nullptr, frameworkMenu_);
    }
}

void CMainFrame::RemoveMenu(const std::string& text) {
    if (QMenu* menu = TopLevelMenu(QString::fromStdString(text))) {
        menuBar()->removeAction(menu->menuAction());
    }
}

void CMainFrame::PostCommand(std::int32_t commandId, std::int32_t delayMilliseconds) {
    QTimer::singleShot(delayMilliseconds, this, [this, commandId] { RunCommand(commandId); });
}

HRESULT CMainFrame::ReadSubFolders(std::int32_t parentOid, std::int32_t levels,
                                   std::string& reply) {
    return document_.GetSubFolders(parentOid, levels, reply);
}

void CMainFrame::NotifyObjectChanged(std::int32_t oid) {
    UpdateHint changed{oid, std::to_string(oid), {}};
    UpdateFolderTree(update_kinds::kObjectChanged, changed);
    UpdateViewsOfKind(kFolderViewKind, update_kinds::kObjectChanged, changed);
    UpdateViewsOfKind(kFilterViewKind, update_kinds::kRefresh, UpdateHint{-2, "Refresh", {}});
}

void CMainFrame::NotifyNewObject(std::int32_t oid, const std::string& notice) {
    pugi::xml_document info;
    if (platform::LoadXml(notice, info)) {
        UpdateFolderTree(update_kinds::kNewFolder, UpdateHint{oid, "", info.document_element()});
    }
}

void CMainFrame::ShowFolder(std::int32_t folderOid) {
    if (CFolderChildFrame* frame = ServedFrame(kFolderViewKind)) {
        mdiArea_->setActiveSubWindow(frame);
        frame->View()->OnUpdate(update_kinds::kShowFolder, UpdateHint{folderOid, "", {}});
    }
}

void CMainFrame::ShowFilter(const std::string& filterName) {
    UpdateHint filter{-2, filterName, {}};
    if (CFolderChildFrame* frame = ServedFrame(kFilterViewKind)) {
        mdiArea_->setActiveSubWindow(frame);
        frame->View()->OnUpdate(update_kinds::kShowFilter, filter);
    }
    UpdateFilterTree(update_kinds::kShowFilter, filter);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    SaveTools();
    MainWindowGeometry::Save(saveGeometry());
    try {
        CloseSession();
    } catch (...) {
        // Closing the window must not be stopped by a workspace that will not close.
    }
    event->accept();
}

void CMainFrame::OnCaseGlobal() {
    RunCommandInScope("CMainFrame::OnCaseGlobal", [&](VXComException& scope) {
        CreateCaseDlg dialog(this);
        if (dialog.exec() != QDialog::Accepted) {
            return;
        }
        if (!objectServices) {
            scope.Raise(VX_HERE, E_POINTER);
        }
        std::int32_t caseId = 0;
        platform::ThrowIfFailed(
            objectServices->CreateGlobalCase(workspace_, dialog.CaseName(), caseId));
        AddNewCase(workspaceName, dialog.CaseName(), caseId);
        SendToAllViews(update_kinds::kCasesChanged, "");
        SetStatusText(platform::Format("Case \"%s\" created.", dialog.CaseName().c_str()));
    });
}

std::optional<std::string> CMainFrame::PickCase() {
    auto picker = CreateComponent<IVXCasePicker>(component_names::kCasePicker);
    platform::ThrowIfFailed(picker->Initialise(0));
    bool ok = false;
    {
        platform::WaitCursor wait;
        platform::ThrowIfFailed(picker->ShowSelection(workspace_, OwnerWindow(), ok));
    }
    if (!ok) {
        return std::nullopt;
    }
    std::string name;
    platform::ThrowIfFailed(picker->GetSelectedName(0, name));
    return name;
}

void CMainFrame::OnCaseDelete() {
    RunCommandInScope("CMainFrame::OnCaseDelete", [&](VXComException& scope) {
        std::optional<std::string> picked = PickCase();
        if (!picked) {
            return;
        }
        const std::string& name = *picked;
        if (name == "Default") {
            platform::CurrentUiHost().ShowMessage({"Unable to delete the default Case", "",
                                                   platform::MessageIcon::Warning,
                                                   platform::MessageButtons::Ok});
            return;
        }
        // The case goes with every value stored in it: nothing to undo it by.
        if (platform::CurrentUiHost().ShowMessage(
                {platform::Format("Delete case '%s' and all its values?", name.c_str()), "",
                 platform::MessageIcon::Question, platform::MessageButtons::YesNo}) !=
            platform::MessageResult::Yes) {
            return;
        }
        if (!objectServices) {
            scope.Raise(VX_HERE, E_POINTER);
        }
        platform::ThrowIfFailed(objectServices->DeleteCase(workspace_, name));
        SendToAllViews(8, "");
    });
}

void CMainFrame::OnCaseRename() {
    // A name the server refuses (too long, taken) is shown, and the dialog comes back with
    // it as typed, to be put right or cancelled.
    std::shared_ptr<IVXCaseRename> rename;
    for (bool refused = true; refused;) {
        refused = false;
        RunCommandInScope("CMainFrame::OnCaseRename", [&](VXComException& scope) {
            if (!rename) {
                rename = CreateComponent<IVXCaseRename>(component_names::kCaseRename);
            }
            bool ok = false;
            platform::ThrowIfFailed(rename->Show(workspace_, OwnerWindow(), ok));
            if (!ok) {
                return;
            }
            std::string oldName;
            std::string newName;
            platform::ThrowIfFailed(rename->GetOldName(oldName));
            platform::ThrowIfFailed(rename->GetNewName(newName));
            if (!objectServices) {
                scope.Raise(VX_HERE, E_POINTER);
            }
            HRESULT renamed = objectServices->RenameCase(workspace_, oldName, newName);
            refused = Failed(renamed);
            platform::ThrowIfFailed(renamed);
            SendToAllViews(8, "");
        });
    }
}

void CMainFrame::OnCaseSetGlobalDefault() {
    RunCommandInScope("CMainFrame::OnCaseSetGlobalDefault", [&](VXComException& scope) {
        std::optional<std::string> picked = PickCase();
        if (!picked) {
            return;
        }
        const std::string& name = *picked;
        if (!objectServices) {
            scope.Raise(VX_HERE, E_POINTER);
        }
        platform::ThrowIfFailed(objectServices->SetGlobalDefaultCase(workspace_, name));
        SendToAllViews(8, "");
    });
}

bool CMainFrame::GenSvcsSelectObjects(bool multiple, std::vector<std::string>& oids,
                                      std::vector<std::string>& names) {
    bool selected = false;
    RunCommandInScope("CMainFrame::GenSvcsSelectObjects", [&](VXComException&) {
        auto selection = CreateComponent<IVXSelectionServices>(component_names::kSelectionServices);
        platform::ThrowIfFailed(selection->SetMultipleSelection(multiple));
        platform::ThrowIfFailed(selection->SetWorkspace(workspace_));
        bool ok = false;
        platform::ThrowIfFailed(selection->Show(OwnerWindow(), ok));
        if (!ok) {
            return;
        }
        std::int32_t count = 0;
        platform::ThrowIfFailed(selection->GetSelectedCount(count));
        for (std::int32_t index = 0; index < count; ++index) {
            std::string oid;
            std::string name;
            platform::ThrowIfFailed(selection->GetSelectedOid(index, oid));
            platform::ThrowIfFailed(selection->GetSelectedName(index, name));
            oids.push_back(oid);
            names.push_back(name);
        }
        selected = count > 0;
    });
    return selected;
}

void CMainFrame::RunMethodOrRule(bool rule) {
    std::int32_t oid = 0;
    if (!rule) {
        std::vector<std::string> oids;
        std::vector<std::string> names;
        if (!GenSvcsSelectObjects(false, oids, names)) {
            SendToAllViews(9, "Refresh");
            return;
        }
        oid = static_cast<std::int32_t>(platform::ParseLeadingLong(oids.front()));
    }
    std::shared_ptr<IVXMethodSelector> runner;
    if (Failed(platform::ComponentRegistry::Instance().CreateInstance(
            component_names::kMethodSelector, runner))) {
        platform::GetErrorInfo();
        platform::CurrentUiHost().ShowMessage({"Failed to generate the Select KB Dialog", "",
                                               platform::MessageIcon::Error,
                                               platform::MessageButtons::Ok});
        return;
    }
    RunCommandInScope(rule ? "CMainFrame::OnRunRule" : "CMainFrame::OnRunMethod",
                      [&](VXComException&) {
                          platform::ThrowIfFailed(runner->SetObject(oid));
                          bool ok = false;
                          platform::ThrowIfFailed(runner->Show(workspace_, OwnerWindow(), ok));
                          if (!ok) {
                              return;
                          }
                          std::string method;
                          platform::ThrowIfFailed(runner->GetSelectedMethod(method));
                          SetStatusText((rule ? "Running rule: " : "Running method: ") + method);
                          platform::WaitCursor wait;
                          platform::Variant result;
                          platform::ThrowIfFailed(runner->RunMethod(workspace_, oid, method,
                                                                    OwnerWindow(), -1, result));
                      });
    SendToAllViews(9, "Refresh");
}
