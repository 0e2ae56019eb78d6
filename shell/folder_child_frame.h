#pragma once

#include "document/vx_explorer_doc.h"
#include "shell/placeholder_view.h"

#include <QMdiSubWindow>
#include <memory>

// The child frame of every view window: one view and its own document. Its caption is the
// view's, without the document title.
class CFolderChildFrame : public QMdiSubWindow {
    Q_OBJECT

public:
    CFolderChildFrame(std::unique_ptr<CZOVezazuzeDoc> document, CPlaceholderView* view,
                      QWidget* parent = nullptr);

    CPlaceholderView* View() const { return view_; }
    CZOVezazuzeDoc& Document() { return *document_; }

private:
    std::unique_ptr<CZOVezazuzeDoc> document_;
    CPlaceholderView* view_;
};
