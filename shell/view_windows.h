#pragma once

#include "views/common/update_hint.h"
#include "views/common/view_kinds.h"

#include <QPointer>
#include <cstdint>
#include <vector>

class CExplorerView;
class CFolderChildFrame;
class CZOVezazuzeDoc;
class IDocumentHost;
class IExplorerFrame;
class QMdiArea;

// The view windows of the main window's MDI area: opening them (one per object for the
// attributes and pipe views), finding them, telling them of updates, and remembering which
// is active and which folder and filter view the panes serve.
class CViewWindows {
public:
    CViewWindows(QMdiArea& area, IDocumentHost& host, IExplorerFrame& frame);

    // Opens a window of the kind, or brings forward the one that shows the OID already
    // (attributes and pipe views); answers the window.
    CFolderChildFrame* Open(ViewKind kind, std::int32_t oid);

    std::vector<CExplorerView*> Views() const;
    CExplorerView* ActiveView() const;
    CFolderChildFrame* Find(ViewKind kind, std::int32_t oid) const;
    // The folder or filter view the panes show things in: the last one active, or any.
    CFolderChildFrame* Served(ViewKind kind) const;

    // Records the window as the active one (and as served, for a folder or filter view);
    // false when it was active already.
    bool Activate(CFolderChildFrame* frame);

    void UpdateKind(ViewKind kind, std::int32_t hint, const UpdateHint& update) const;
    void UpdateAll(std::int32_t hint, const UpdateHint& update) const;
    // Closes the windows that show one object of the workspace that closed.
    void CloseObjectWindows();

private:
    CExplorerView* CreateView(ViewKind kind, std::int32_t oid, CZOVezazuzeDoc& document);

    QMdiArea& area_;
    IDocumentHost& host_;
    IExplorerFrame& frame_;
    QPointer<CFolderChildFrame> active_;
    QPointer<CFolderChildFrame> servedFolderView_;
    QPointer<CFolderChildFrame> servedFilterView_;
};
