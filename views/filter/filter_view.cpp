/*
 * Turns the folder view into a list of filter results. The shown folder is set to -2 at
 * construction and again before each request, and the caption names the current filter. Update
 * hints either pass to the shared list handling, clear the rows, show a filter, or clear the rows
 * and close the window when the workspace closes. ShowFilterResults remembers the last filter
 * name, so the text "Refresh" runs that filter again.
 */
#include "views/filter/filter_view.h"

#include "document/vx_explorer_doc.h"
#include "platform/ui_host.h"
#include "views/folder/list/folder_list_ctrl.h"

namespace {
constexpr std::int32_t kResultList = -2;
}

CVXFilterView::CVXFilterView(CZOVezazuzeDoc& document, IExplorerFrame& frame, QWidget* parent)
    : CVXFolderView(document, frame, parent) {
    shownFolder_ = kResultList;
}

QString CVXFilterView::DefaultCaption() const {
    return tr("Filter View");
}

QString CVXFilterView::FilterCaption() const {
    return currentFilter_.empty()
               ? DefaultCaption()
               : tr("Filter View: %1").arg(QString::fromStdString(currentFilter_));
}

void CVXFilterView::OnActivateView() {
    CVXFolderView::OnActivateView();
    SetCaption(FilterCaption());
}

void CVXFilterView::OnUpdate(std::int32_t hint, const UpdateHint& update) {
    // Hints that the shared list handling takes never reach the switch below.
    if (OnListUpdate(hint)) {
        return;
    }
    switch (hint) {
    case update_kinds::kWorkspaceChanged:
        if (!update.xml) {
            ClearRows();
        }
        break;
    case update_kinds::kShowFilter:
        ShowFilterResults(update.text);
        break;
    case update_kinds::kWorkspaceClosed:
        // The results belong to the workspace that went away.
        ClearRows();
        // The parent widget is the window holding this view, so the whole filter window closes.
        if (QWidget* frame = parentWidget()) {
            frame->close();
        }
        break;
    default:
        break;
    }
}

void CVXFilterView::Refresh() {
    ShowFilterResults("Refresh");
}

void CVXFilterView::ShowFilterResults(const std::string& text) {
    shownFolder_ = kResultList;
    ClearRows();
    // For example, "Refresh" with no earlier filter leaves currentFilter_ empty and returns after
    // clearing the rows.
    if (text != "Refresh" && !text.empty()) {
        currentFilter_ = text;
    }
    // An empty text clears the rows and returns even while a filter is current.
    if (text.empty() || currentFilter_.empty()) {
        return;
    }
    SetCaption(FilterCaption());
    platform::WaitCursor wait;
    std::optional<std::string> reply;
    // On failure the rows stay cleared. The wait cursor lasts until the method returns.
    if (Succeeded(
            Document().GetFilterFolderContents(currentFilter_, List().ColumnRequest(), reply))) {
        ShowReply(reply);
    }
}
