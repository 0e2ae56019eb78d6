/*
 * Owns the document and, as its Qt widget, the view. It keeps the tab text in step with the
 * caption through the windowTitleChanged signal.
 */
#include "shell/folder_child_frame.h"

#include "shell/widget_text.h"

#include <QFontMetrics>
#include <QMdiArea>
#include <QTabBar>

CFolderChildFrame::CFolderChildFrame(std::unique_ptr<CZOVezazuzeDoc> document, QWidget* parent)
    : QMdiSubWindow(parent), document_(std::move(document)) {
    // Closing the window deletes the frame, and with it the view and then the document.
    setAttribute(Qt::WA_DeleteOnClose);
    // The caption change reaches UpdateTab after the area has set the tab, so the text set there
    // is the one that stays.
    connect(this, &QWidget::windowTitleChanged, this, &CFolderChildFrame::UpdateTab);
}

void CFolderChildFrame::SetView(CExplorerView* view) {
    view_ = view;
    setWidget(view);
    setWindowTitle(view->Caption());
    // The view's caption becomes the frame's title, which in turn triggers UpdateTab.
    connect(view, &CExplorerView::CaptionChanged, this, &QWidget::setWindowTitle);
}

void CFolderChildFrame::AddTo(QMdiArea& area) {
    area.addSubWindow(this);
    // Called here as well, since adding the frame to the area changes no title.
    UpdateTab();
}

void CFolderChildFrame::UpdateTab() {
    QMdiArea* area = mdiArea();
    QTabBar* tabs =
        area ? area->findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    // The area's list of windows follows its tabs, moved ones included.
    const int index = area ? area->subWindowList().indexOf(this) : -1;
    // Returns when the area shows no tab bar or has no tab for this window.
    if (!tabs || index < 0 || index >= tabs->count()) {
        return;
    }
    const QString caption = windowTitle();
    const QFontMetrics metrics = tabs->fontMetrics();
    const QString shown =
        metrics.elidedText(caption, Qt::ElideRight, metrics.averageCharWidth() * kTabTextChars);
    tabs->setTabText(index, LiteralMnemonicText(shown));
    tabs->setTabToolTip(index, caption);
}

CFolderChildFrame::~CFolderChildFrame() {
    // Members are destroyed only after this body runs, so deleting the widget here ends the view
    // while document_ still exists.
    delete widget();
}
