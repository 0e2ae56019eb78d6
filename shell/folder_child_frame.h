#pragma once

#include "document/vx_explorer_doc.h"
#include "views/common/explorer_view.h"

#include <QMdiSubWindow>
#include <memory>

// The child frame of every view window: one view and its own document. Its caption is the
// view's, without the document title, and follows the view's caption.
class CFolderChildFrame : public QMdiSubWindow {
    Q_OBJECT

public:
    CFolderChildFrame(std::unique_ptr<CZOVezazuzeDoc> document, QWidget* parent = nullptr);
    // The view goes before its document, which it uses to the end.
    ~CFolderChildFrame() override;

    // Takes the view, made over Document(), as the frame's widget.
    void SetView(CExplorerView* view);
    CExplorerView* View() const { return view_; }
    CZOVezazuzeDoc& Document() { return *document_; }

private:
    std::unique_ptr<CZOVezazuzeDoc> document_;
    CExplorerView* view_ = nullptr;
};
