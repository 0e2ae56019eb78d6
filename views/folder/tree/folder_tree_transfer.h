#pragma once

#include "views/folder/transfer/clipboard_manager.h"
#include "views/folder/transfer/drag_drop_handler.h"

#include <QPointer>
#include <cstdint>
#include <optional>

class CVXFolderTree;
class CZOVezazuzeDoc;
class QModelIndex;

// Copy, paste, dragging and dropping on the folder tree: one folder travels as paste data
// under its parent; a drop or paste goes into the folder under the point, or into the
// selected folder; files dropped on a folder become file objects in it.
class CFolderTreeTransfer : public CDragDropHandler {
public:
    CFolderTreeTransfer(CVXFolderTree& tree, CZOVezazuzeDoc& document);

    // "&Copy": the selected folder, when it is not the root.
    void Copy();
    // "&Paste": the clipboard's paste data into the selected folder.
    void Paste();
    // Whether "&Paste" may run: paste data of the open workspace that the selected folder
    // takes.
    bool CanPaste() const;

    // CDragDropHandler
    std::string WritePasteData() override;
    void Drop(const std::string& pasteData, std::optional<QPoint> point,
              DropEffect effect) override;
    bool MayDrop(const std::string& pasteData, QPoint point) override;
    void DragLeft() override;
    void FilesDropped(const std::vector<std::string>& paths, QPoint point) override;

private:
    QModelIndex TargetIndex(std::optional<QPoint> point) const;
    void MarkDropTarget(const QModelIndex& index);
    // Template containers describe a plant breakdown; objects are not pasted into them.
    bool IsTemplateContainer(std::int32_t oid) const;

    CVXFolderTree& tree_;
    CZOVezazuzeDoc& document_;
    CClipboardManager clipboard_;
    std::optional<std::int32_t> dropTargetOid_;
};
