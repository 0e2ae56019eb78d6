/*
 * Handles copy, paste, drag and drop for the folder tree. The clipboard manager and the drag-drop
 * manager both use this object as their handler, and each paste or drop goes to a folder chosen in
 * the tree. For a drop, the target is the item under the pointer; for a paste, it is the current
 * item. The target's OID goes to paste_operations, which decides whether the paste may happen and
 * carries it out. While a drag passes over the tree, the folder under the pointer is highlighted
 * and expanded; the highlight is tracked by OID and cleared on leave or drop. CanPaste and MayDrop
 * refuse any folder whose class derives from the template container class.
 */
#include "views/folder/folder_tree_transfer.h"

#include "document/vx_explorer_doc.h"
#include "server/workspace_session.h"
#include "views/folder/drag_drop_manager.h"
#include "views/folder/folder_tree.h"
#include "views/folder/paste_data.h"
#include "views/folder/paste_operations.h"

#include <QPalette>

// Both the clipboard manager and the tree's drag-drop manager are given this object as their
// handler.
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

// A clipboard paste has no point, so it targets the current item. The answer is false when nothing
// is selected or the clipboard holds no paste data text.
bool CFolderTreeTransfer::CanPaste() const {
    QTreeWidgetItem* target = TargetItem(std::nullopt);
    std::optional<std::string> text = clipboard_.PasteDataText();
    if (!target || !text) {
        return false;
    }
    std::int32_t oid = CVXFolderTree::OidOf(target);
    return !IsTemplateContainer(oid) && paste_operations::MayPaste(document_, oid, *text);
}

// Describes the current folder by the workspace name, its parent's OID and its own OID. An empty
// string means there is nothing to copy.
std::string CFolderTreeTransfer::WritePasteData() {
    QTreeWidgetItem* item = tree_.currentItem();
    // The root has no parent and is never written.
    if (!item || !item->parent()) {
        return {};
    }
    return PasteData::ForTreeFolder(document_.Host().Session().workspaceName,
                                    CVXFolderTree::OidOf(item->parent()),
                                    CVXFolderTree::OidOf(item));
}

// With a point, this is the item under it, which is null over empty space. Without one, it is the
// current item.
QTreeWidgetItem* CFolderTreeTransfer::TargetItem(std::optional<QPoint> point) const {
    return point ? tree_.itemAt(*point) : tree_.currentItem();
}

// The highlight is cleared first, even when no item is under the point and the drop does nothing.
void CFolderTreeTransfer::Drop(const std::string& pasteData, std::optional<QPoint> point,
                               DropEffect effect) {
    MarkDropTarget(nullptr);
    if (QTreeWidgetItem* target = TargetItem(point)) {
        paste_operations::CarryOutPaste(document_, CVXFolderTree::OidOf(target), pasteData, effect);
    }
}

// Expanding the hovered target lets a drag go on into its sub-folders. For a folder not yet read,
// expanding it asks the server for its children.
bool CFolderTreeTransfer::MayDrop(const std::string& pasteData, QPoint point) {
    QTreeWidgetItem* target = tree_.itemAt(point);
    MarkDropTarget(target);
    if (!target) {
        return false;
    }
    target->setExpanded(true);
    tree_.scrollToItem(target);
    std::int32_t oid = CVXFolderTree::OidOf(target);
    return !IsTemplateContainer(oid) && paste_operations::MayPaste(document_, oid, pasteData);
}

void CFolderTreeTransfer::DragLeft() {
    MarkDropTarget(nullptr);
}

// Files may go into any folder except the root (the item with no parent); a drop on the root is
// refused through paste_operations.
void CFolderTreeTransfer::FilesDropped(const std::vector<std::string>& paths, QPoint point) {
    MarkDropTarget(nullptr);
    QTreeWidgetItem* target = tree_.itemAt(point);
    if (!target) {
        return;
    }
    if (!target->parent()) {
        paste_operations::RefuseFileDropOnRootFolder();
        return;
    }
    paste_operations::AddDroppedFiles(document_, CVXFolderTree::OidOf(target), paths);
}

// A repeated call for the same folder returns early, so moving within one item repaints nothing.
// The old highlight is looked up again by OID and cleared only if that folder still has an item.
// The new highlight is the palette's Highlight colour lightened by a factor of 1.6.
void CFolderTreeTransfer::MarkDropTarget(QTreeWidgetItem* item) {
    // Kept by OID: the tree may refill while a drag passes over it.
    std::optional<std::int32_t> oid;
    if (item) {
        oid = CVXFolderTree::OidOf(item);
    }
    if (oid == dropTargetOid_) {
        return;
    }
    if (dropTargetOid_) {
        if (QTreeWidgetItem* previous = tree_.ItemOf(*dropTargetOid_)) {
            previous->setBackground(0, QBrush());
        }
    }
    dropTargetOid_ = oid;
    if (item) {
        item->setBackground(0, tree_.palette().color(QPalette::Highlight).lighter(160));
    }
}

// A folder whose class name comes back empty is never a template container. Otherwise the session
// decides whether its class derives from the template container class.
bool CFolderTreeTransfer::IsTemplateContainer(std::int32_t oid) const {
    std::string className = document_.GetClassNameFromOid(oid);
    return !className.empty() &&
           document_.Host().Session().IsDerived(className, "PbsV2TemplateContainer");
}
