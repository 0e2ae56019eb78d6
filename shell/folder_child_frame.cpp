#include "shell/folder_child_frame.h"

CFolderChildFrame::CFolderChildFrame(std::unique_ptr<CZOVezazuzeDoc> document, QWidget* parent)
    : QMdiSubWindow(parent), document_(std::move(document)) {
    setAttribute(Qt::WA_DeleteOnClose);
}

void CFolderChildFrame::SetView(CExplorerView* view) {
    view_ = view;
    setWidget(view);
    setWindowTitle(view->Caption());
    connect(view, &CExplorerView::CaptionChanged, this, &QWidget::setWindowTitle);
}

CFolderChildFrame::~CFolderChildFrame() {
    delete widget();
}
