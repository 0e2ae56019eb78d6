#include "shell/folder_child_frame.h"

CFolderChildFrame::CFolderChildFrame(std::unique_ptr<CZOVezazuzeDoc> document,
                                     CPlaceholderView* view, QWidget* parent)
    : QMdiSubWindow(parent), document_(std::move(document)), view_(view) {
    setWidget(view);
    setWindowTitle(view->Caption());
    setAttribute(Qt::WA_DeleteOnClose);
}
