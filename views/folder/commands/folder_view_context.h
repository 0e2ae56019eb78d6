#pragma once

#include <cstdint>
#include <vector>

class CZOVezazuzeDoc;
class IExplorerFrame;
struct FolderRow;

// What the object commands need of the view that carries them: its selection, the folder
// it shows, its list and its clipboard. The folder view, the filter view and the pipe view
// implement it.
class IFolderViewContext {
public:
    virtual ~IFolderViewContext() = default;

    virtual CZOVezazuzeDoc& Document() = 0;
    virtual IExplorerFrame& Frame() = 0;

    // The selected rows in list order.
    virtual std::vector<const FolderRow*> SelectedRows() const = 0;
    // The row at the list's selection mark (the one double-clicked); null when none.
    virtual const FolderRow* MarkedRow() const = 0;
    // The OID of the folder shown; -2 for a result list that is not a folder, 0 for none
    // and for the workspace's root.
    virtual std::int32_t ShownFolder() const = 0;
    // Whether the folder shown is the workspace's root (folder 0).
    virtual bool ShowsRootFolder() const = 0;

    // Takes the row's item out of the list (a removal the server accepted).
    virtual void RemoveRowItem(const FolderRow& row) = 0;
    // While a label of the list is edited, passes the Delete key to it and answers true.
    virtual bool PassDeleteToLabelEdit() = 0;

    // The clipboard of the list: copy the selection, whether the clipboard holds paste
    // data this list may paste, and paste it into the shown folder.
    virtual void CopySelection() = 0;
    virtual bool CanPasteClipboard() = 0;
    virtual void PasteClipboard() = 0;
};
