/*
 * Builds the Component Management dialog: a tool bar whose six actions come from one table, a tree
 * of display components with their mappings as child rows, a list of UO components, and buttons
 * for usage, remove/rename and closing. The mappings are read from the component services once at
 * construction and held in the CComponentLists models. Edits change only those models until
 * RecordComponentMappings sends them back, which OK, Close, Sum and the two server-side buttons
 * all call first. UpdateControls recomputes every enable state from the tree selection, the UO
 * selection and the modify right, and uoSelectedLast_ decides which list Show Usage and
 * Remove/Rename act on.
 */
#include "dialogs/reference/component_mgmt_dlg.h"

#include "dialogs/reference/component_icons.h"
#include "dialogs/reference/component_lists.h"
#include "dialogs/reference/enumeration_reply.h"
#include "dialogs/common/dialog_handler.h"
#include "dialogs/reference/remove_rename_dlg.h"
#include "dialogs/reference/text_prompt_dlg.h"
#include "dialogs/reference/usage_results_dlg.h"
#include "foundation/com_exception.h"
#include "platform/com_error.h"
#include "platform/ui_host.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// The enumeration names the usage and remove/replace services take; Selected carries one of them
// to tell which list a component came from, and AskRemoveRename compares against kUONames to
// choose its path.
constexpr const char* kUONames = "eUOComponentNames";
constexpr const char* kDisplayNames = "eDisplayComponentNames";
constexpr const char* kRemovalWarning =
    "This action will permanently delete this component and all associated stream data.\n"
    "Do you want to continue ?";

// The tool bar, in tool bar order; the prompt text is the tooltip and the status text.
struct ToolCommand {
    const char* prompt;
    QIcon (*icon)();
    // Connected straight to QAction::triggered, so each handler takes no arguments and Qt drops
    // the checked flag.
    void (CComponentMgmtDlg::*handler)();
};

// BuildToolBar adds actions in this order and ToolPosition indexes them by position, so entries
// here and enumerators below must stay in step or the wrong actions get enabled.
const ToolCommand kToolCommands[] = {
    {"Create UO Component", component_icons::CreateUOComponent,
     &CComponentMgmtDlg::OnCreateUOComponent},
    {"Create Display Component", component_icons::CreateDisplayComponent,
     &CComponentMgmtDlg::OnCreateDisplayComponent},
    {"Create Component Mapping", component_icons::CreateMapping,
     &CComponentMgmtDlg::OnCreateMapping},
    {"Remove Component Mapping", component_icons::RemoveMapping,
     &CComponentMgmtDlg::OnRemoveMapping},
    {"AutoMap Component Mappings", component_icons::AutoMap, &CComponentMgmtDlg::OnAutoMap},
    {"Sum Mapped Components", component_icons::SumComponents, &CComponentMgmtDlg::OnSumComponents},
};

enum ToolPosition {
    kCreateUOComponent,
    kCreateDisplayComponent,
    kCreateMapping,
    kRemoveMapping,
    kAutoMap,
    kSumComponents
};

// Only a prompt that is accepted with a non-empty name yields a value; cancelling or leaving the
// name empty gives nullopt, so callers add nothing. Names for which `taken` returns true are
// handed to the prompt to refuse with kComponentNameExists.
std::optional<std::string> AskName(QWidget* parent, const char* prompt,
                                   std::function<bool(const std::string&)> taken) {
    TextPromptDlg dialog("Create New Component", prompt, parent);
    dialog.RefuseWhen(std::move(taken), kComponentNameExists);
    if (dialog.exec() != QDialog::Accepted || dialog.Text().empty()) {
        return std::nullopt;
    }
    return dialog.Text();
}

} // namespace

// lists_ must exist before BuildControls, which sets its models on the views and connects to them.
// LoadMappings runs inside a dialog handler, and if it fails, loaded_ stays false, so later
// recording sends nothing.
CComponentMgmtDlg::CComponentMgmtDlg(ComponentMgmtContext context, QWidget* parent)
    : QDialog(parent), context_(std::move(context)) {
    lists_ = new CComponentLists(component_icons::UOComponent(),
                                 component_icons::DisplayComponent(), this);
    BuildToolBar();
    BuildControls();
    RunDialogHandler("CComponentMgmtDlg::OnInitDialog",
                        [&](VXComException&) { LoadMappings(); });
    // Needed when LoadMappings threw before reaching its own UpdateControls call; with
    // modifyComponents_ still false every editing control then starts disabled.
    UpdateControls();
}

void CComponentMgmtDlg::BuildToolBar() {
    toolBar_ = new QToolBar(this);
    for (const ToolCommand& command : kToolCommands) {
        // The prompt serves as tooltip and status tip; status tips reach event() below, which
        // shows them in the dialog's own status bar.
        QAction* action = toolBar_->addAction(command.icon(), command.prompt);
        action->setToolTip(command.prompt);
        action->setStatusTip(command.prompt);
        connect(action, &QAction::triggered, this, command.handler);
    }
}

// QList::value returns a null pointer for a position outside the tool bar's actions instead of
// failing.
QAction* CComponentMgmtDlg::Command(int position) const {
    return toolBar_->actions().value(position);
}

void CComponentMgmtDlg::BuildControls() {
    setWindowTitle("Component Management");
    displayView_ = new QTreeView(this);
    displayView_->setModel(lists_->DisplayComponents());
    displayView_->setHeaderHidden(true);
    displayView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    uoView_ = new QListView(this);
    uoView_->setModel(lists_->UOComponents());
    // Several UO components can be selected at once, so one Create Mapping maps them all and
    // SelectedUONames returns every one.
    uoView_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    uoView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(displayView_),
                                    static_cast<QAbstractItemView*>(uoView_)}) {
        view->setIconSize(QSize(16, 16));
    }
    showUsage_ = new QPushButton("Show &Usage", this);
    removeRename_ = new QPushButton("&Remove/Rename", this);
    ok_ = new QPushButton("OK", this);
    close_ = new QPushButton("&Close", this);
    help_ = new QPushButton("&Help", this);
    ok_->setDefault(true);
    statusBar_ = new QStatusBar(this);
    statusBar_->setSizeGripEnabled(false);
    auto* lists = new QGridLayout;
    auto* displayLabel = new QLabel("&Display Components", this);
    auto* uoLabel = new QLabel("U&O Components", this);
    displayLabel->setBuddy(displayView_);
    uoLabel->setBuddy(uoView_);
    lists->addWidget(displayLabel, 0, 0);
    lists->addWidget(uoLabel, 0, 1);
    lists->addWidget(displayView_, 1, 0);
    lists->addWidget(uoView_, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(showUsage_);
    buttons->addWidget(removeRename_);
    buttons->addStretch();
    for (QPushButton* button : {ok_, close_, help_}) {
        buttons->addWidget(button);
    }
    auto* layout = new QVBoxLayout(this);
    // setMenuBar places the tool bar across the top, above the lists, outside the normal layout
    // flow.
    layout->setMenuBar(toolBar_);
    layout->addLayout(lists, 1);
    layout->addLayout(buttons);
    layout->addWidget(statusBar_);
    connect(showUsage_, &QPushButton::clicked, this, &CComponentMgmtDlg::OnBnClickedBtnShowUsage);
    connect(removeRename_, &QPushButton::clicked, this,
            &CComponentMgmtDlg::OnBnClickedBtnRemoveReplace);
    connect(ok_, &QPushButton::clicked, this, &CComponentMgmtDlg::accept);
    connect(close_, &QPushButton::clicked, this, &CComponentMgmtDlg::reject);
    connect(help_, &QPushButton::clicked, this, [this] { context_.openHelp(); });
    // Each selection change records which list was used last, so Show Usage and Remove/Rename
    // follow the most recent one.
    connect(uoView_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        uoSelectedLast_ = true;
        UpdateControls();
    });
    connect(displayView_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        uoSelectedLast_ = false;
        UpdateControls();
    });
    // Adding or removing child rows changes whether Remove Mapping applies to the selected display
    // component without any selection change, so the enable states are recomputed here.
    connect(lists_->DisplayComponents(), &QAbstractItemModel::rowsRemoved, this,
            &CComponentMgmtDlg::UpdateControls);
    connect(lists_->DisplayComponents(), &QAbstractItemModel::rowsInserted, this,
            &CComponentMgmtDlg::UpdateControls);
    resize(560, 420);
}

// A QDialog shows no status tips by itself; they are shown in statusBar_ and the event is consumed
// so it goes no further.
bool CComponentMgmtDlg::event(QEvent* event) {
    if (event->type() == QEvent::StatusTip) {
        statusBar_->showMessage(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QDialog::event(event);
}

// ThrowIfFailed sits outside the traced step, so a failed server call leaves the lists,
// modifyComponents_ and loaded_ as they were. A reply with another root still fills the lists,
// empty, but with loaded_ false they are never recorded.
void CComponentMgmtDlg::LoadMappings() {
    std::string reply;
    platform::ThrowIfFailed(context_.components->GetComponentMappings(context_.workspace, reply));
    RunTracedStep("CComponentMgmtDlg::ParseComponentMappings", [&](VXComException& scope) {
        bool rightRoot = false;
        ComponentMappings parsed = component_mappings::Parse(reply, rightRoot, scope);
        modifyComponents_ = parsed.modifyComponents;
        lists_->Fill(parsed);
        // loaded_ follows the latest reply, so a reload after Remove/Rename that returns a foreign
        // root also stops later recording.
        loaded_ = rightRoot;
    });
    UpdateControls();
}

void CComponentMgmtDlg::RecordComponentMappings() {
    // Lists that never loaded are empty, and read-only ones cannot have changed: recording
    // would wipe the server's lists, or be refused and keep the dialog from closing.
    if (!loaded_ || !modifyComponents_) {
        return;
    }
    RunTracedStep("CComponentMgmtDlg::RecordComponentMappings", [&](VXComException&) {
        platform::ThrowIfFailed(context_.components->SetComponentMappings(
            context_.workspace, component_mappings::Record(lists_->Current())));
    });
}

// The tree keeps Qt's default single selection, which nothing here changes, so the first selected
// row is the only one; an invalid index means nothing is selected.
QModelIndex CComponentMgmtDlg::CurrentTreeItem() const {
    QModelIndexList selected = displayView_->selectionModel()->selectedRows();
    return selected.isEmpty() ? QModelIndex() : selected.front();
}

// selectedRows returns rows in the order they were picked; sorting orders them by row, so picking
// rows 3 then 1 yields the names of row 1, then row 3.
std::vector<std::string> CComponentMgmtDlg::SelectedUONames() const {
    QModelIndexList rows = uoView_->selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end());
    std::vector<std::string> names;
    for (const QModelIndex& row : rows) {
        names.push_back(row.data().toString().toStdString());
    }
    return names;
}

// The UO side needs exactly one selected name: with two selected, neither Show Usage nor
// Remove/Rename can act. The tree side needs a display component; a mapping row gives nullopt.
std::optional<CComponentMgmtDlg::Selected> CComponentMgmtDlg::SelectedComponent() const {
    if (uoSelectedLast_) {
        std::vector<std::string> names = SelectedUONames();
        if (names.size() == 1) {
            return Selected{kUONames, names.front()};
        }
        return std::nullopt;
    }
    QModelIndex item = CurrentTreeItem();
    if (CComponentLists::IsDisplayComponent(item)) {
        return Selected{kDisplayNames, item.data().toString().toStdString()};
    }
    return std::nullopt;
}

void CComponentMgmtDlg::UpdateControls() {
    QModelIndex item = CurrentTreeItem();
    // Without the right to modify components the lists are shown read-only: the server
    // would refuse whatever was edited.
    const bool editable = modifyComponents_;
    // Creating components and AutoMap need only the modify right, not any selection.
    for (ToolPosition command : {kCreateUOComponent, kCreateDisplayComponent, kAutoMap}) {
        Command(command)->setEnabled(editable);
    }
    // A mapping needs a display component as target in the tree and at least one UO component to
    // map to it.
    Command(kCreateMapping)
        ->setEnabled(editable && CComponentLists::IsDisplayComponent(item) &&
                     !SelectedUONames().empty());
    // Remove Mapping applies to a single mapping row, or to a display component that has child
    // rows under it.
    Command(kRemoveMapping)
        ->setEnabled(editable && (CComponentLists::IsMapping(item) ||
                                  (CComponentLists::IsDisplayComponent(item) &&
                                   lists_->DisplayComponents()->rowCount(item) > 0)));
    const bool selected = SelectedComponent().has_value();
    showUsage_->setEnabled(selected);
    // Show Usage only reads, so it needs just a selection; Remove/Rename changes the server and
    // also needs the modify right and unrestricted management.
    removeRename_->setEnabled(selected && modifyComponents_ && !context_.managementRestricted);
}

void CComponentMgmtDlg::OnCreateUOComponent() {
    auto name =
        AskName(this, "Enter a new UO Component name",
                [this](const std::string& candidate) { return lists_->HasUOComponent(candidate); });
    if (name) {
        // AddUOComponent returns the index of the new row, which is scrolled into view.
        uoView_->scrollTo(lists_->AddUOComponent(*name));
    }
}

void CComponentMgmtDlg::OnCreateDisplayComponent() {
    auto name =
        AskName(this, "Enter a new Display Component name", [this](const std::string& candidate) {
            return lists_->HasDisplayComponent(candidate);
        });
    if (!name) {
        return;
    }
    // A new display component is mapped at once to any UO components currently selected, and
    // expanded to show them.
    QModelIndex item = lists_->AddDisplayComponent(*name);
    std::vector<std::string> mapped = SelectedUONames();
    if (!mapped.empty()) {
        lists_->Map(item, mapped);
        displayView_->expand(item);
    }
    displayView_->scrollTo(item);
}

void CComponentMgmtDlg::OnCreateMapping() {
    QModelIndex item = CurrentTreeItem();
    // The action is disabled unless this holds, but the handler is public and can be called with
    // another tree item.
    if (!CComponentLists::IsDisplayComponent(item)) {
        return;
    }
    lists_->Map(item, SelectedUONames());
    displayView_->expand(item);
}

void CComponentMgmtDlg::OnRemoveMapping() {
    lists_->RemoveMapping(CurrentTreeItem());
    UpdateControls();
}

void CComponentMgmtDlg::OnAutoMap() {
    // AutoMap returns the display items it mapped; each is expanded so the new mappings are
    // visible.
    for (const QModelIndex& item : lists_->AutoMap()) {
        displayView_->expand(item);
    }
    UpdateControls();
}

void CComponentMgmtDlg::OnSumComponents() {
    RunDialogHandler("CComponentMgmtDlg::OnSumComponents", [&](VXComException&) {
        // The mappings are recorded first so the server sums the mapping the user sees; a
        // runMethod failure is thrown into the handler's scope.
        RecordComponentMappings();
        context_.runMethod("SumComponentsAll");
    });
}

void CComponentMgmtDlg::OnBnClickedBtnShowUsage() {
    std::optional<Selected> component = SelectedComponent();
    if (!component) {
        return;
    }
    std::string report;
    // The report is built inside the handler and the results dialog opens only if every step
    // succeeded, so a failed record, call or parse shows nothing.
    HRESULT hr = RunDialogHandler(
        "CComponentMgmtDlg::OnBnClickedBtnShowUsage", [&](VXComException& scope) {
            RecordComponentMappings();
            platform::WaitCursor wait;
            std::string reply;
            platform::ThrowIfFailed(context_.enumerations->EnumerationUsage(
                context_.workspace, component->enumeration, component->name, reply));
            report = enumeration_reply::UsageReport(reply, component->name, scope);
        });
    if (Succeeded(hr)) {
        CUsageResultsDlg(context_.workspace, report, this).exec();
    }
}

// Only a Yes answer returns true; No or closing the message returns false.
bool CComponentMgmtDlg::ConfirmRemoval(const std::string& caption) const {
    return platform::CurrentUiHost().ShowMessage(
               {kRemovalWarning, caption, platform::MessageIcon::Warning,
                platform::MessageButtons::YesNo}) == platform::MessageResult::Yes;
}

// The replacement the user chose (empty for a removal); `proceed` false when they did not go on.
std::string CComponentMgmtDlg::AskRemoveRename(const Selected& component, bool& proceed) {
    // UO components have no rename path: they go straight to the warning and the replacement stays
    // empty.
    if (component.enumeration == kUONames) {
        proceed = ConfirmRemoval("Remove UO Component " + component.name);
        return {};
    }
    CRemoveRenameDlg choice(
        component.name,
        [this](const std::string& candidate) { return lists_->HasDisplayComponent(candidate); },
        this);
    proceed = choice.exec() == QDialog::Accepted;
    std::string replacement = proceed ? choice.Replacement() : std::string();
    // An empty replacement from an accepted dialog means removal, which must be confirmed again;
    // accepting with a name renames with no warning, and cancelling sets proceed false.
    if (proceed && replacement.empty()) {
        proceed = ConfirmRemoval("Remove Display Component " + component.name);
    }
    return replacement;
}

void CComponentMgmtDlg::OnBnClickedBtnRemoveReplace() {
    std::optional<Selected> component = SelectedComponent();
    if (!component) {
        return;
    }
    // Recording happens before asking, so the server holds the user's lists before it removes or
    // renames; a successful change is followed by LoadMappings because the server has altered the
    // lists.
    RunDialogHandler("CComponentMgmtDlg::OnBnClickedBtnRemoveReplace", [&](VXComException&) {
        RecordComponentMappings();
        bool proceed = false;
        std::string replacement = AskRemoveRename(*component, proceed);
        if (!proceed) {
            return;
        }
        platform::WaitCursor wait;
        std::string reply;
        platform::ThrowIfFailed(context_.enumerations->RemoveReplaceEnumerationOption(
            context_.workspace, component->enumeration, component->name, replacement, reply));
        LoadMappings();
    });
}

// The dialog closes only if recording succeeds, so a refused record keeps the user's edits on
// screen.
void CComponentMgmtDlg::accept() {
    if (Succeeded(RunDialogHandler("CComponentMgmtDlg::OnOK",
                                      [&](VXComException&) { RecordComponentMappings(); }))) {
        QDialog::accept();
    }
}

// Close and Escape both reach reject, so either records the lists before closing, and stays open
// if recording fails.
void CComponentMgmtDlg::reject() {
    if (Succeeded(RunDialogHandler("CComponentMgmtDlg::OnClose",
                                      [&](VXComException&) { RecordComponentMappings(); }))) {
        QDialog::reject();
    }
}
