#pragma once

#include "document/vx_explorer_doc.h"
#include "views/common/explorer_view.h"

#include <QMdiSubWindow>
#include <memory>

class QMdiArea;

// The child frame of every view window: one view and its own document. Its caption is the
// view's, without the document title, and follows the view's caption. In a tabbed area its
// tab shows the caption as it reads, "&" and all, cut short when long; the tab's tooltip
// holds it whole.
class CFolderChildFrame : public QMdiSubWindow {
    Q_OBJECT

public:
    // Tab texts are cut to about this many average characters.
    static constexpr int kTabTextChars = 40;

    CFolderChildFrame(std::unique_ptr<CZOVezazuzeDoc> document, QWidget* parent = nullptr);
    // The view goes before its document, which it uses to the end.
    ~CFolderChildFrame() override;

    // Takes the view, made over Document(), as the frame's widget.
    void SetView(CExplorerView* view);
    CExplorerView* View() const { return view_; }
    CZOVezazuzeDoc& Document() { return *document_; }

    // Adds the frame to the area, its tab showing the caption.
    void AddTo(QMdiArea& area);

private:
    // The area writes the plain caption into the tab whenever it changes; this runs after
    // it and puts the tab text right.
    void UpdateTab();

    std::unique_ptr<CZOVezazuzeDoc> document_;
    CExplorerView* view_ = nullptr;
};
