#pragma once

#include "views/common/explorer_view.h"
#include "views/folder/commands/folder_view_context.h"
#include "views/folder/list/folder_row.h"
#include "views/folder/transfer/drag_drop_handler.h"

#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CClipboardManager;
class CFilterBox;
class CFolderViewCommands;
class CVXFolderListCtrl;

// The folder view: the objects of one folder as rows of the object list, with the filter
// box above it while the filter bar is on, and the object commands. The filter view and
// the pipe view are folder views that fill their rows from elsewhere.
class CVXFolderView : public CExplorerView, public IFolderViewContext, protected CDragDropHandler {
    Q_OBJECT

public:
    CVXFolderView(CZOVezazuzeDoc& document, IExplorerFrame& frame, QWidget* parent = nullptr);
    ~CVXFolderView() override;

    ViewKind Kind() const override { return kFolderViewKind; }
    void OnInitialUpdate() override;
    void OnUpdate(std::int32_t hint, const UpdateHint& update) override;
    void OnActivateView() override;

    CVXFolderListCtrl& List() const { return *list_; }
    CFilterBox& FilterBox() const { return *filterBox_; }
    const std::vector<FolderRow>& Rows() const { return rows_; }

    // Shows the folder: asks the server for its contents with the list's column request.
    void RefreshFolder(std::int32_t folderOid);
    // Whether the list shows a row: the filter box decides while the filter bar is on.
    bool RowPassesFilter(const FolderRow& row) const;

    // IFolderViewContext
    CZOVezazuzeDoc& Document() override { return CExplorerView::Document(); }
    const CZOVezazuzeDoc& Document() const { return CExplorerView::Document(); }
    IExplorerFrame& Frame() override { return CExplorerView::Frame(); }
    std::vector<const FolderRow*> SelectedRows() const override;
    const FolderRow* MarkedRow() const override;
    std::int32_t ShownFolder() const override { return shownFolder_; }
    bool ShowsRootFolder() const override { return folderShown_ && shownFolder_ == 0; }
    void RemoveRowItem(const FolderRow& row) override;
    bool PassDeleteToLabelEdit() override;
    void CopySelection() override;
    bool CanPasteClipboard() override;
    void PasteClipboard() override;

protected:
    // The pipe view's lists and filters instead of the folder view's.
    virtual bool PipeFlag() const { return false; }
    virtual void PopulateListColumns();
    // Shows again what the view shows (the folder, the filter's results, the pipe).
    virtual void Refresh();
    virtual QString DefaultCaption() const;
    // The named context menu the list shows.
    virtual QString ContextMenuName() const { return "Object"; }

    // The updates every list view takes alike: columns (4), filter bar (5) and refresh (9).
    // False for any other kind.
    bool OnListUpdate(std::int32_t hint);
    // Reads a folder-contents reply into the rows and fills the list; a failed or missing
    // reply leaves the list empty.
    void ShowReply(const std::optional<std::string>& reply);
    void ClearRows();
    void FillList();
    // Reloads the filter names, lays the view out again and shows its contents again.
    void OnFilterBarChanged();
    void OnColumnsChanged();
    void ToggleFilterBar();
    void LayOutFilterBox();
    void ShowContextMenu(const QPoint& globalPosition);
    // Remembers the selected row's OID so the next fill selects it again.
    void RememberSelectedRow();

    // CDragDropHandler of the list.
    std::string WritePasteData() override;
    void Drop(const std::string& pasteData, std::optional<QPoint> point,
              DropEffect effect) override;
    bool MayDrop(const std::string& pasteData, QPoint point) override;
    void DragLeft() override {}
    void FilesDropped(const std::vector<std::string>& paths, QPoint point) override;

    std::int32_t shownFolder_ = 0;
    bool folderShown_ = false; // a folder (the root too) has been shown since the last clear
    std::vector<FolderRow> rows_;
    CVXFolderListCtrl* list_ = nullptr;
    CFilterBox* filterBox_ = nullptr;
    std::unique_ptr<CClipboardManager> clipboard_;
    std::unique_ptr<CFolderViewCommands> objectCommands_;

private:
    QStringList HeaderTexts() const;
    bool RowPasses(const FolderRow& row, const QStringList& headers) const;
};
