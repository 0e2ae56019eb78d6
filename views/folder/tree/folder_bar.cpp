/*
 * Hosts the folder tree in a dock widget and gives it its commands. Each command is registered in
 * commands_ with a handler and an enabled check. The checks read the tree's selected folder and
 * look up its class through the document; some of them also ask the workspace session. The
 * right-click menu is filled from a fixed template of command entries, with a "&New" submenu put
 * in front when it applies. Handlers act on the selected folder through the document, while copy
 * and paste go through the transfer object built on the tree.
 */
#include "views/folder/tree/folder_bar.h"

#include "document/vx_explorer_doc.h"
#include "foundation/com_exception.h"
#include "foundation/command_scope.h"
#include "platform/ui_host.h"
#include "platform/variant_array.h"
#include "server/workspace_session.h"
#include "views/common/explorer_view.h"
#include "views/common/view_command_ids.h"
#include "views/folder/commands/add_file_dialog.h"
#include "views/folder/commands/oid_selection.h"
#include "views/folder/tree/folder_tree.h"
#include "views/folder/tree/folder_tree_model.h"
#include "views/folder/tree/folder_tree_transfer.h"

#include <QApplication>
#include <QMenu>

namespace ids = view_command_ids;

namespace {

constexpr const char* kDeleteQuestion =
    "This action will permanently delete the contents of this folder from the workspace.\n"
    "Do you want to continue ?";

// The second field of the state is always false here.
CommandState Enabled(bool enabled) {
    return CommandState{enabled, false};
}

} // namespace

CVXFolderBar::CVXFolderBar(CZOVezazuzeDoc& document, IExplorerFrame& frame, QWidget* parent)
    : QDockWidget("Folders", parent), document_(document), frame_(frame),
      tree_(new CVXFolderTree(document, frame, this)),
      transfer_(std::make_unique<CFolderTreeTransfer>(*tree_, document)) {
    // The object name lets Qt's main window save and restore the dock's place.
    setObjectName("FolderBar");
    setWidget(tree_);
    AddCommands();
    BuildCommandMenu();
    connect(tree_, &QWidget::customContextMenuRequested, this, &CVXFolderBar::OnContextMenu);
}

CVXFolderBar::~CVXFolderBar() = default;

// This is true also when the focus is on any widget inside the tree, not only on the tree itself.
bool CVXFolderBar::TreeHasFocus() const {
    QWidget* focus = QApplication::focusWidget();
    return focus && (focus == tree_ || tree_->isAncestorOf(focus));
}

void CVXFolderBar::AddCommands() {
    // Each entry pairs a command id with its handler and with a check that decides whether the
    // command is enabled.
    commands_.Add(
        ids::kNewFolder, [this] { OnNewFolder(); }, [this] { return Enabled(CanNewFolder()); });
    commands_.Add(
        ids::kRename, [this] { OnRename(); },
        [this] { return Enabled(HasRealFolder() && IsWorkspaceOpen()); });
    // While a label is edited, "&Remove" is the Delete key of its edit box.
    commands_.Add(
        ids::kRemove, [this] { OnRemove(); },
        [this] { return Enabled(tree_->IsEditingLabel() || CanRemove()); });
    commands_.Add(
        ids::kDelete, [this] { OnDelete(); }, [this] { return Enabled(CanRemove()); });
    // Diagrams and datasheets may also go into document folders (the check's argument is true);
    // other objects and files may not.
    commands_.Add(
        ids::kAddDiagram, [this] { OnAddSelected("CVXFolderBar::OnAddDiagram", "Diagram"); },
        [this] { return Enabled(CanAddObjects(true)); });
    commands_.Add(
        ids::kAddObject, [this] { OnAddSelected("CVXFolderBar::OnAddObject", "FolderItem"); },
        [this] { return Enabled(CanAddObjects(false)); });
    commands_.Add(
        ids::kAddDatasheet, [this] { OnAddDatasheet(); },
        [this] { return Enabled(CanAddObjects(true)); });
    commands_.Add(
        ids::kAddFile, [this] { OnAddFile(); }, [this] { return Enabled(CanAddObjects(false)); });
    commands_.Add(
        ids::kSubmit, [this] { OnProcessDocuments("CVXFolderBar::OnSubmit", kSubmitDocuments); },
        [this] { return Enabled(CanProcessDocuments(kSubmitDocuments)); });
    commands_.Add(
        ids::kCheck, [this] { OnProcessDocuments("CVXFolderBar::OnCheck", kCheckDocuments); },
        [this] { return Enabled(CanProcessDocuments(kCheckDocuments)); });
    commands_.Add(
        ids::kIssue, [this] { OnProcessDocuments("CVXFolderBar::OnIssue", kIssueDocuments); },
        [this] { return Enabled(CanProcessDocuments(kIssueDocuments)); });
    commands_.Add(
        ids::kCopy, [this] { transfer_->Copy(); }, [this] { return Enabled(CanCopy()); });
    commands_.Add(
        ids::kPaste, [this] { transfer_->Paste(); },
        [this] { return Enabled(IsWorkspaceOpen() && transfer_->CanPaste()); });
    commands_.Add(
        ids::kRelease, [this] { OnRelease(); }, [this] { return Enabled(CanRelease()); });
    commands_.Add(
        ids::kRetrieve, [this] { OnRetrieve(false); }, [this] { return Enabled(CanRetrieve()); });
    commands_.Add(
        ids::kAutoRetrieve, [this] { OnRetrieve(true); },
        [this] { return Enabled(CanRetrieve()); });
    // Each plant breakdown id maps to an item index counted from 0, so the first id gives 0 and
    // the third gives 2. These commands have no enabled check of their own.
    for (int id = ids::kFirstPlantBreakdownItem; id <= ids::kLastPlantBreakdownItem; ++id) {
        commands_.Add(id, [this, id] { OnPlantBreakdown(id - ids::kFirstPlantBreakdownItem); });
    }
    // Only folders with an OID take part: the root (0) has no attributes of its own.
    auto folderWithOid = [this] {
        std::optional<TreeFolder> folder = tree_->SelectedFolder();
        return Enabled(IsWorkspaceOpen() && folder && folder->oid >= 1);
    };
    commands_.Add(
        ids::kAttributes,
        [this] {
            if (std::optional<TreeFolder> folder = tree_->SelectedFolder();
                folder && folder->oid >= 1) {
                frame_.OpenView(kAttributesViewKind, folder->oid);
            }
        },
        folderWithOid);
    commands_.Add(
        ids::kProperties,
        [this] {
            std::optional<TreeFolder> folder = tree_->SelectedFolder();
            if (folder && folder->oid >= 1 && Failed(document_.ShowObjectProperties(folder->oid))) {
                platform::GetErrorInfo(); // shown
            }
        },
        folderWithOid);
}

void CVXFolderBar::BuildCommandMenu() {
    // The template of entries and separators, in menu order, that BuildContextMenu fills the
    // frame's menu from.
    commandMenu_ = new QMenu(this);
    AddCommandEntry(commandMenu_, ids::kRename);
    AddCommandEntry(commandMenu_, ids::kRemove);
    AddCommandEntry(commandMenu_, ids::kDelete);
    commandMenu_->addSeparator();
    AddCommandEntry(commandMenu_, ids::kCopy);
    AddCommandEntry(commandMenu_, ids::kPaste);
    commandMenu_->addSeparator();
    AddCommandEntry(commandMenu_, ids::kAddDiagram);
    AddCommandEntry(commandMenu_, ids::kAddObject);
    AddCommandEntry(commandMenu_, ids::kAddDatasheet);
    AddCommandEntry(commandMenu_, ids::kAddFile);
    commandMenu_->addSeparator();
    AddCommandEntry(commandMenu_, ids::kSubmit);
    AddCommandEntry(commandMenu_, ids::kCheck);
    AddCommandEntry(commandMenu_, ids::kIssue);
    commandMenu_->addSeparator();
    AddCommandEntry(commandMenu_, ids::kRelease);
    AddCommandEntry(commandMenu_, ids::kRetrieve);
    AddCommandEntry(commandMenu_, ids::kAutoRetrieve);
    commandMenu_->addSeparator();
    AddCommandEntry(commandMenu_, ids::kAttributes);
    AddCommandEntry(commandMenu_, ids::kProperties);
}

QMenu* CVXFolderBar::BuildContextMenu() {
    // Nothing is shown when the frame has no menu named "Folder".
    QMenu* menu = frame_.ContextMenu("Folder");
    if (!menu) {
        return nullptr;
    }
    // The "&New" submenu of the menu built last time is deleted before this menu is filled.
    delete newMenu_;
    FillEnabledEntries(*menu, *commandMenu_, commands_);
    std::optional<Selection> selection = Selected();
    const bool newFolder = CanNewFolder();
    // "&New" is offered when a folder is selected and either a folder may be made in it or plant
    // breakdown applies to its class. When only plant breakdown applies, its Folder entry is
    // disabled.
    if (selection && (newFolder || document_.PlantBreakdownApplies(selection->className,
                                                                   selection->folder.oid))) {
        newMenu_ = new QMenu("&New", menu);
        AddCommandEntry(newMenu_, ids::kNewFolder)->setEnabled(newFolder);
        // The frame puts the plant breakdown items of the folder after "&Folder".
        frame_.PreparePopupMenu(newMenu_);
        // The submenu goes first, with a separator after it; on an empty menu it goes in alone
        // with no separator.
        QAction* first = menu->actions().isEmpty() ? nullptr : menu->actions().front();
        menu->insertMenu(first, newMenu_);
        if (first) {
            menu->insertSeparator(first);
        }
    }
    frame_.PreparePopupMenu(menu);
    return menu;
}

void CVXFolderBar::OnContextMenu(const QPoint& position) {
    // A right-click on an item makes it current first, so the enabled checks see that folder; a
    // right-click on empty space keeps the current folder.
    if (QModelIndex index = tree_->indexAt(position); index.isValid()) {
        tree_->setCurrentIndex(index);
    }
    QMenu* menu = BuildContextMenu();
    if (!menu || menu->isEmpty()) {
        return;
    }
    QAction* chosen = menu->exec(tree_->viewport()->mapToGlobal(position));
    // Only entries that carry a command id in their data are dispatched; dismissing the menu gives
    // no action.
    if (chosen && chosen->data().isValid()) {
        commands_.Dispatch(chosen->data().toInt());
    }
}

void CVXFolderBar::OnNewFolder() {
    std::optional<Selection> selection = Selected();
    if (!selection) {
        return;
    }
    // A non-positive OID means the document failed and made no folder.
    std::int32_t oid = document_.NewFolder("Folder", "New Folder", selection->folder.oid);
    if (oid <= 0) {
        platform::GetErrorInfo(); // the document has shown it
        return;
    }
    // Found again by OID: the tree may have changed while the server worked.
    if (QModelIndex parent = tree_->Model().IndexOf(selection->folder.oid); parent.isValid()) {
        // A parent that has left the tree in the meantime gets no new row.
        tree_->InsertNewFolder(oid, "New Folder", "Folder", parent);
    }
}

void CVXFolderBar::OnRename() {
    // Renaming gives the tree the focus.
    tree_->StartRenaming(tree_->currentIndex());
}

void CVXFolderBar::OnRemove() {
    // True when a label edit took the key; the folder then stays.
    if (tree_->PassDeleteToLabelEdit()) {
        return;
    }
    std::optional<TreeFolder> folder = tree_->SelectedFolder();
    if (!folder || folder->isRoot) {
        return;
    }
    // A folder the server refused to remove stays in the tree; the document has shown why.
    if (Succeeded(document_.DeleteFoldersOnly(folder->oid))) {
        // The row is found again by OID before it is removed from the model.
        tree_->Model().RemoveFolder(tree_->Model().IndexOf(folder->oid));
    } else {
        platform::GetErrorInfo();
    }
    // Views refresh whether or not the removal succeeded, as long as a workspace is open.
    if (IsWorkspaceOpen()) {
        document_.Host().RefreshAllViews();
    }
}

void CVXFolderBar::OnDelete() {
    std::optional<TreeFolder> folder = tree_->SelectedFolder();
    if (!folder || folder->isRoot) {
        return;
    }
    // The question comes first. The folder is then found again by OID, so a folder that left the
    // tree while the dialog was open is not deleted.
    platform::MessageResult answer = platform::CurrentUiHost().ShowMessage(
        {kDeleteQuestion, "", platform::MessageIcon::Question, platform::MessageButtons::YesNo});
    QModelIndex index = tree_->Model().IndexOf(folder->oid);
    if (answer != platform::MessageResult::Yes || !index.isValid()) {
        return;
    }
    tree_->setCurrentIndex(index);
    // A one-element array that holds the folder's OID at index 1.
    platform::VariantArray folders(1, 1);
    folders.Put(1, platform::Variant(folder->oid));
    if (Failed(document_.DeleteFolderAndContents(folders))) {
        platform::GetErrorInfo(); // the document has shown it
    }
    // All views refresh even when the deletion failed.
    document_.Host().RefreshAllViews();
}

void CVXFolderBar::OnAddSelected(const char* operation, const char* className) {
    std::optional<Selection> selection = Selected();
    if (!selection) {
        return;
    }
    // A failed call throws out of the lambda and is handled by the scope; an empty choice adds
    // nothing.
    RunCommandInScope(operation, [&](VXComException&) {
        std::string chosen;
        platform::ThrowIfFailed(document_.SelectFilteredObject(className, "", chosen, -1, 0));
        if (!chosen.empty()) {
            platform::ThrowIfFailed(document_.AddObjectsToFolder(selection->folder.oid, chosen));
        }
    });
}

void CVXFolderBar::OnAddDatasheet() {
    std::optional<Selection> selection = Selected();
    if (!selection) {
        return;
    }
    RunCommandInScope("CVXFolderBar::OnAddDatasheet", [&](VXComException&) {
        std::vector<std::int32_t> datasheets;
        platform::ThrowIfFailed(document_.SelectDatasheet(datasheets));
        if (!datasheets.empty()) {
            platform::ThrowIfFailed(document_.AddObjectsToFolder(
                selection->folder.oid, oid_selection::SelectionText(datasheets)));
        }
    });
}

void CVXFolderBar::OnAddFile() {
    std::optional<Selection> selection = Selected();
    if (!selection) {
        return;
    }
    RunCommandInScope("CVXFolderBar::OnAddFile", [&](VXComException&) {
        // No path means no file was chosen, and nothing happens.
        std::optional<std::string> path = ChooseFileToAdd();
        if (!path) {
            return;
        }
        std::int32_t file = document_.AddFile(*path);
        // A non-positive OID means no file object was made, so nothing is filed.
        if (file <= 0) {
            platform::GetErrorInfo(); // the document has shown it
            return;
        }
        platform::ThrowIfFailed(document_.AddObjectsToFolder(selection->folder.oid,
                                                             oid_selection::SelectionText({file})));
    });
}

void CVXFolderBar::OnProcessDocuments(const char* operation, long action) {
    std::optional<TreeFolder> folder = tree_->SelectedFolder();
    // Folders without an OID of at least 1, such as the root, are skipped.
    if (!folder || folder->oid < 1) {
        return;
    }
    RunCommandInScope(operation, [&](VXComException&) {
        platform::ThrowIfFailed(document_.ProcessFolderDocuments(folder->oid, action));
    });
}

void CVXFolderBar::OnPlantBreakdown(int itemIndex) {
    std::optional<TreeFolder> folder = tree_->SelectedFolder();
    if (!folder) {
        return;
    }
    RunCommandInScope("CVXFolderBar::OnPlantBreakdown", [&](VXComException&) {
        platform::ThrowIfFailed(document_.CreatePbsContainer(folder->oid, itemIndex));
    });
}

void CVXFolderBar::OnRelease() {
    std::optional<TreeFolder> folder = tree_->SelectedFolder();
    if (!folder || folder->oid < 1) {
        return;
    }
    RunCommandInScope("CVXFolderBar::OnRelease", [&](VXComException&) {
        platform::ThrowIfFailed(document_.ReleaseFolder(folder->oid));
    });
}

void CVXFolderBar::OnRetrieve(bool automatic) {
    std::optional<TreeFolder> folder = tree_->SelectedFolder();
    if (folder && folder->oid >= 1) {
        document_.RetrieveFolder(folder->oid, automatic); // reports its own failures
    }
}

// The class is looked up through the document on every call, so each check below asks again.
std::optional<CVXFolderBar::Selection> CVXFolderBar::Selected() const {
    std::optional<TreeFolder> folder = tree_->SelectedFolder();
    if (!folder) {
        return std::nullopt;
    }
    return Selection{*folder, document_.GetFolderClass(folder->oid)};
}

// The root and the folders under either of two fixed top-level labels are not ordinary; a
// Folder-class folder must be ordinary to be copied, removed or filled.
bool CVXFolderBar::IsOrdinary(const TreeFolder& folder) {
    return !folder.isRoot && folder.topLevelLabel != "Equipment by Type" &&
           folder.topLevelLabel != "Information by Status";
}

bool CVXFolderBar::IsWorkspaceOpen() const {
    return document_.Host().Session().IsWorkspaceOpen();
}

// A Folder must also be ordinary, while a DocumentFolder may be copied wherever it is.
bool CVXFolderBar::CanCopy() const {
    std::optional<Selection> selection = Selected();
    return selection && IsWorkspaceOpen() &&
           ((selection->className == "Folder" && IsOrdinary(selection->folder)) ||
            selection->className == "DocumentFolder");
}

// New folders go only under Folder-class folders.
bool CVXFolderBar::CanNewFolder() const {
    std::optional<Selection> selection = Selected();
    return selection && IsWorkspaceOpen() && selection->className == "Folder";
}

bool CVXFolderBar::CanRemove() const {
    std::optional<Selection> selection = Selected();
    // Nothing that is not ordinary is removed, whatever its class.
    if (!selection || !IsOrdinary(selection->folder)) {
        return false;
    }
    if (selection->className == "Folder") {
        return true;
    }
    if (selection->className != "DocumentFolder" && selection->className != "PbsV2Container") {
        return false;
    }
    // Document folders and plant breakdown containers: the server says whether it may go.
    try {
        return document_.Host().Session().CanDeleteFolder(selection->folder.oid);
    } catch (const platform::ComError&) {
        platform::GetErrorInfo(); // no answer: not offered
        return false;
    }
}

bool CVXFolderBar::CanAddObjects(bool documentFolderTakes) const {
    std::optional<Selection> selection = Selected();
    if (!selection || !IsWorkspaceOpen()) {
        return false;
    }
    if (selection->className == "Folder") {
        return IsOrdinary(selection->folder);
    }
    if (selection->className == "DocumentFolder") {
        return documentFolderTakes;
    }
    // Folders of any other class ask the document whether their class takes objects.
    return document_.CanAddToFolderOfClass(selection->className);
}

bool CVXFolderBar::CanProcessDocuments(long action) const {
    std::optional<Selection> selection = Selected();
    // Only DocumentFolders with an OID take part.
    if (!selection || selection->folder.oid < 1 || selection->className != "DocumentFolder") {
        return false;
    }
    // Submit needs something to submit: it is true when the folder holds at least one datasheet or
    // diagram.
    if (action == kSubmitDocuments) {
        std::vector<std::int32_t> datasheets;
        std::vector<std::int32_t> diagrams;
        if (Failed(
                document_.GetDocumentFolderContents(selection->folder.oid, datasheets, diagrams))) {
            platform::GetErrorInfo(); // no answer: not offered
            return false;
        }
        return !datasheets.empty() || !diagrams.empty();
    }
    DocumentStatus status;
    if (Failed(document_.GetDocumentFolderStatus(selection->folder.oid, status))) {
        platform::GetErrorInfo(); // no answer: not offered
        return false;
    }
    // Check needs the submitted bit, and any other action, such as issue, needs the checked bit. A
    // status with only the submitted bit set allows check but not issue.
    const long bit =
        action == kCheckDocuments ? DocumentStatus::kSubmittedBit : DocumentStatus::kCheckedBit;
    return (status.Bits() & bit) != 0;
}

bool CVXFolderBar::HasFramework() const {
    // Framework commands need an open workspace and an integration mode above 1.
    return IsWorkspaceOpen() && document_.Host().Session().integrationMode > 1;
}

bool CVXFolderBar::CanRelease() const {
    std::optional<Selection> selection = Selected();
    if (!selection || selection->folder.oid < 1 || !HasFramework()) {
        return false;
    }
    // The names must match exactly, letter case included, to rule out these three folders.
    for (const char* name :
         {"Released Documents and Data", "Information by Status", "Issued Documents"}) {
        if (selection->folder.name == name) {
            return false;
        }
    }
    CWorkspaceSession& session = document_.Host().Session();
    try {
        // A class that the session reports as derived from any of these bases is not released.
        for (const char* base :
             {"RetrievableFolder", "PbsV2TemplateConfig", "PbsV2TemplateContainer"}) {
            if (session.IsDerived(selection->className, base)) {
                return false;
            }
        }
    } catch (const platform::ComError&) {
        platform::GetErrorInfo(); // no answer: not offered
        return false;
    }
    return true;
}

bool CVXFolderBar::CanRetrieve() const {
    std::optional<Selection> selection = Selected();
    // Only the class named exactly RetrievableFolder qualifies.
    return selection && selection->folder.oid >= 1 && HasFramework() &&
           selection->className == "RetrievableFolder";
}

bool CVXFolderBar::HasRealFolder() const {
    std::optional<TreeFolder> folder = tree_->SelectedFolder();
    return folder && folder->oid >= 1;
}
