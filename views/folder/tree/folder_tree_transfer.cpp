/*
 * Connects the folder tree to clipboard and drag-and-drop transfers. CClipboardManager and
 * CDragDropManager call back into this handler. It writes the current folder as paste data, finds
 * the target folder either under a point or at the current index, and hands the real work to
 * paste_operations. Drop targets are checked against template containers and painted through the
 * model's MarkFolder. The painted target is remembered by OID, so moving again over the same
 * folder repaints nothing.
 */
#include "views/folder/tree/folder_tree_transfer.h"

#include "document/vx_explorer_doc.h"
#include "server/workspace_session.h"
#include "views/folder/transfer/drag_drop_manager.h"
#include "views/folder/transfer/paste_data.h"
#include "views/folder/transfer/paste_operations.h"
#include "views/folder/tree/folder_tree.h"
#include "views/folder/tree/folder_tree_model.h"

#include <QPalette>

// Members are built in declaration order, so tree_ and document_ are set before clipboard_ takes
// this handler; Install runs in the body, after every member exists.
CFolderTreeTransfer::CFolderTreeTransfer(CVXFolderTree& tree, CZOVezazuzeDoc& document)
    : tree_(tree), document_(document), clipboard_(*this) {
    CDragDropManager::Install(tree_, *this);
}

void CFolderTreeTransfer::Copy() {
    clipboard_.Copy();
}

void CFolderTreeTransfer::Paste() {
    clipboard_.Paste();
}

bool CFolderTreeTransfer::CanPaste() const {
    // With no point, the target is the tree's current index, which is the selected folder.
    QModelIndex target = TargetIndex(std::nullopt);
    std::optional<std::string> text = clipboard_.PasteDataText();
    // Paste is off when no folder is selected or the clipboard holds no paste data.
    if (!target.isValid() || !text) {
        return false;
    }
    std::int32_t oid = CFolderTreeModel::OidOf(target);
    return !IsTemplateContainer(oid) && paste_operations::MayPaste(document_, oid, *text);
}

std::string CFolderTreeTransfer::WritePasteData() {
    QModelIndex index = tree_.currentIndex();
    // The root has no parent and is never written.
    if (!index.isValid() || !index.parent().isValid()) {
        return {};
    }
    return PasteData::ForTreeFolder(document_.Host().Session().workspaceName,
                                    CFolderTreeModel::OidOf(index.parent()),
                                    CFolderTreeModel::OidOf(index));
}

QModelIndex CFolderTreeTransfer::TargetIndex(std::optional<QPoint> point) const {
    // A drop passes a point and hits the folder under it; a paste, or a drop without a point,
    // falls back to the current index.
    return point ? tree_.indexAt(*point) : tree_.currentIndex();
}

void CFolderTreeTransfer::Drop(const std::string& pasteData, std::optional<QPoint> point,
                               DropEffect effect) {
    // The highlight is cleared first, so it goes away even when the point hits no folder.
    MarkDropTarget({});
    if (QModelIndex target = TargetIndex(point); target.isValid()) {
        paste_operations::CarryOutPaste(document_, CFolderTreeModel::OidOf(target), pasteData,
                                        effect);
    }
}

bool CFolderTreeTransfer::MayDrop(const std::string& pasteData, QPoint point) {
    QModelIndex target = tree_.indexAt(point);
    // Called before the validity check, so hovering over empty space passes an invalid index and
    // clears the old highlight.
    MarkDropTarget(target);
    if (!target.isValid()) {
        return false;
    }
    // Expanding and scrolling while the drag hovers lets the user reach the sub-folders of the
    // folder under the pointer.
    tree_.expand(target);
    tree_.scrollTo(target);
    std::int32_t oid = CFolderTreeModel::OidOf(target);
    return !IsTemplateContainer(oid) && paste_operations::MayPaste(document_, oid, pasteData);
}

void CFolderTreeTransfer::DragLeft() {
    MarkDropTarget({});
}

void CFolderTreeTransfer::FilesDropped(const std::vector<std::string>& paths, QPoint point) {
    MarkDropTarget({});
    QModelIndex target = tree_.indexAt(point);
    if (!target.isValid()) {
        return;
    }
    // A folder with no parent is the root; files dropped there are refused rather than added.
    if (!target.parent().isValid()) {
        paste_operations::RefuseFileDropOnRootFolder();
        return;
    }
    paste_operations::AddDroppedFiles(document_, CFolderTreeModel::OidOf(target), paths);
}

void CFolderTreeTransfer::MarkDropTarget(const QModelIndex& index) {
    // Kept by OID: the tree may refill while a drag passes over it.
    std::optional<std::int32_t> oid;
    if (index.isValid()) {
        oid = CFolderTreeModel::OidOf(index);
    }
    // Compared as optionals: the same OID, or none after none, repaints nothing; leaving every
    // folder passes none, which clears the mark.
    if (oid != dropTargetOid_) {
        dropTargetOid_ = oid;
        // The mark colour is the palette's highlight brightened by the factor 160 (a factor above
        // 100 lightens).
        tree_.Model().MarkFolder(oid, tree_.palette().color(QPalette::Highlight).lighter(160));
    }
}

bool CFolderTreeTransfer::IsTemplateContainer(std::int32_t oid) const {
    std::string className = document_.GetClassNameFromOid(oid);
    // An OID whose class name is empty never counts as a template container.
    return !className.empty() &&
           document_.Host().Session().IsDerived(className, "PbsV2TemplateContainer");
}
