/*
 * Opens and tracks the MDI child windows that hold explorer views, each with its own new document.
 * Attributes and pipe windows are reused per kind and OID, while folder and filter views open a
 * new window each time. Activate records the active frame and the last activated folder and filter
 * frames, which Served returns. The update calls pass a hint to the views of a kind, and
 * CloseObjectWindows closes the per-object windows.
 */
#include "shell/view_windows.h"

#include "document/vx_explorer_doc.h"
#include "shell/folder_child_frame.h"
#include "views/attributes/attributes_view.h"
#include "views/common/kind_icons.h"
#include "views/filter/filter_view.h"
#include "views/folder/folder_view.h"
#include "views/pipe/pipe_view.h"

#include <QMdiArea>

namespace {

// The icon of a view kind's windows and tabs.
int ViewIconIndex(ViewKind kind) {
    // Pipe views, attributes views and any other kind share the object icon.
    switch (kind) {
    case kFolderViewKind:
        return kind_icons::kFolderOpen;
    case kFilterViewKind:
        return kind_icons::kFilter;
    default:
        return kind_icons::kObject;
    }
}

} // namespace

CViewWindows::CViewWindows(QMdiArea& area, IDocumentHost& host, IExplorerFrame& frame)
    : area_(area), host_(host), frame_(frame) {}

CFolderChildFrame* CViewWindows::Open(ViewKind kind, std::int32_t oid) {
    // Only these two kinds reuse an open window with the same OID. That window is brought to the
    // front instead of a second one being opened.
    if (kind == kAttributesViewKind || kind == kPipeViewKind) {
        if (CFolderChildFrame* shown = Find(kind, oid)) {
            area_.setActiveSubWindow(shown);
            return shown;
        }
    }
    auto* window = new CFolderChildFrame(std::make_unique<CZOVezazuzeDoc>(host_));
    CExplorerView* view = CreateView(kind, oid, window->Document());
    window->SetView(view);
    // The view is attached to its frame before its first update runs.
    view->OnInitialUpdate();
    window->setWindowIcon(kind_icons::At(ViewIconIndex(kind)));
    window->AddTo(area_);
    // A view fills its tab, also when it opens before the main window is shown.
    window->showMaximized();
    area_.setActiveSubWindow(window);
    return window;
}

CExplorerView* CViewWindows::CreateView(ViewKind kind, std::int32_t oid, CZOVezazuzeDoc& document) {
    // Any kind that is not folder, filter or pipe gets an attributes view.
    switch (kind) {
    case kFolderViewKind:
        return new CVXFolderView(document, frame_);
    case kFilterViewKind:
        return new CVXFilterView(document, frame_);
    case kPipeViewKind:
        return new CVXPipeView(oid, document, frame_);
    default:
        return new CVXAttributesView(oid, document, frame_);
    }
}

std::vector<CExplorerView*> CViewWindows::Views() const {
    std::vector<CExplorerView*> views;
    // Subwindows that are not CFolderChildFrame are skipped.
    for (QMdiSubWindow* window : area_.subWindowList()) {
        if (auto* frame = qobject_cast<CFolderChildFrame*>(window)) {
            views.push_back(frame->View());
        }
    }
    return views;
}

CExplorerView* CViewWindows::ActiveView() const {
    return active_ ? active_->View() : nullptr;
}

CFolderChildFrame* CViewWindows::Find(ViewKind kind, std::int32_t oid) const {
    for (QMdiSubWindow* window : area_.subWindowList()) {
        auto* frame = qobject_cast<CFolderChildFrame*>(window);
        // A window matches only on both kind and OID, and the first match in the area's window
        // order wins.
        if (frame && frame->View()->Kind() == kind && frame->View()->Oid() == oid) {
            return frame;
        }
    }
    return nullptr;
}

CFolderChildFrame* CViewWindows::Served(ViewKind kind) const {
    // Any kind other than folder is looked up as a filter view. When no frame is recorded, a
    // window of that kind with OID 0 is searched for.
    CFolderChildFrame* served = kind == kFolderViewKind ? servedFolderView_ : servedFilterView_;
    return served ? served : Find(kind, 0);
}

bool CViewWindows::Activate(CFolderChildFrame* frame) {
    // Returns false only when the same non-null frame is activated again. A null frame clears the
    // active view but keeps the served frames.
    if (frame == active_ && frame) {
        return false;
    }
    active_ = frame;
    if (CExplorerView* view = frame ? frame->View() : nullptr) {
        if (view->Kind() == kFolderViewKind) {
            servedFolderView_ = frame;
        } else if (view->Kind() == kFilterViewKind) {
            servedFilterView_ = frame;
        }
    }
    return true;
}

void CViewWindows::UpdateKind(ViewKind kind, std::int32_t hint, const UpdateHint& update) const {
    for (CExplorerView* view : Views()) {
        if (view->Kind() == kind) {
            view->OnUpdate(hint, update);
        }
    }
}

void CViewWindows::UpdateAll(std::int32_t hint, const UpdateHint& update) const {
    // Views of any kind not in this list get no update.
    for (ViewKind kind : {kFolderViewKind, kFilterViewKind, kAttributesViewKind, kPipeViewKind}) {
        UpdateKind(kind, hint, update);
    }
}

void CViewWindows::CloseObjectWindows() {
    // An attributes or pipe window shows one object of the workspace that went away; its
    // OID names something else, or nothing, in the next one.
    for (QMdiSubWindow* window : area_.subWindowList()) {
        auto* frame = qobject_cast<CFolderChildFrame*>(window);
        // Subwindows that are not child frames are treated as the folder kind and left open. The
        // list is taken before the loop, so closing windows does not change what it walks.
        ViewKind kind = frame ? frame->View()->Kind() : kFolderViewKind;
        if (kind == kAttributesViewKind || kind == kPipeViewKind) {
            frame->close();
        }
    }
}
