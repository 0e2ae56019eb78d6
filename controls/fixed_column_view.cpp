/*
 * Lays a second tree view over the left edge of a CTreeList, showing only the list's first column
 * so that column stays in place while the list scrolls sideways. It shares the list's model,
 * selection model and delegate, mirrors the list's vertical scroll bar in both directions, and
 * follows the width of column 0. It takes no focus and allows no editing itself: mouse and context
 * menu events are mapped into the list's viewport coordinates and sent there, and double clicks
 * are recognized here from the timing of presses.
 */
#include "controls/fixed_column_view.h"

#include "controls/tree_list.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <utility>

CFixedColumnView::CFixedColumnView(CTreeList& owner) : QTreeView(&owner), list(owner) {
    setModel(&owner.Model());
    // A shared selection model means a selection made in either view shows in both.
    setSelectionModel(owner.selectionModel());
    // The list's own delegate, so that a list drawing its cells its own way (the object
    // lists) draws its fixed column the same way.
    setItemDelegate(list.itemDelegate());
    setFocusPolicy(Qt::NoFocus);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setIndentation(0);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(list.allColumnsShowFocus());
    setSelectionBehavior(list.selectionBehavior());
    setEditTriggers(NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(list.verticalScrollMode());
    setFrameShape(QFrame::NoFrame);
    header()->setSectionsMovable(false);
    header()->setStretchLastSection(false);
    header()->setSectionsClickable(true);

    connect(header(), &QHeaderView::sectionClicked, &owner,
            [treeList = &owner](int column) { treeList->OnHeaderClicked(column); });
    connect(list.header(), &QHeaderView::sectionResized, this, [this](int column, int, int width) {
        if (column == 0) {
            setColumnWidth(0, width);
            UpdatePlacement();
        }
    });
    // Mirroring in both directions cannot loop, because QScrollBar::setValue emits valueChanged
    // only when the value actually changes.
    connect(list.verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(),
            &QScrollBar::setValue);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, list.verticalScrollBar(),
            &QScrollBar::setValue);
    // Without this, columns that are inserted or come with a model reset would show in this view
    // as well.
    connect(&list.Model(), &QAbstractItemModel::columnsInserted, this,
            &CFixedColumnView::HideOtherColumns);
    connect(&list.Model(), &QAbstractItemModel::modelReset, this,
            &CFixedColumnView::HideOtherColumns);

    HideOtherColumns();
    // Puts the list's viewport beneath this view, so this view paints over the list's first
    // column.
    list.viewport()->stackUnder(this);
    show();
    UpdatePlacement();
}

void CFixedColumnView::HideOtherColumns() {
    for (int column = 0; column < model()->columnCount(); ++column)
        setColumnHidden(column, column != 0);
    if (model()->columnCount() > 0)
        setColumnWidth(0, list.columnWidth(0));
    UpdatePlacement();
}

void CFixedColumnView::UpdatePlacement() {
    const int width = list.Model().columnCount() > 0 ? list.columnWidth(0) : 0;
    // Sits inside the list's frame, spans both the list's header and its viewport, and is as wide
    // as the list's column 0.
    setGeometry(list.frameWidth(), list.frameWidth(), width,
                list.viewport()->height() + list.header()->height());
    verticalScrollBar()->setValue(list.verticalScrollBar()->value());
}

bool CFixedColumnView::viewportEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        list.setFocus(Qt::MouseFocusReason);
        ForwardPress(*static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::MouseButtonDblClick:
        // A native double click that arrives right after a press which already sent a made double
        // click is dropped once, so the list does not get two.
        if (!std::exchange(doubleClickSent, false))
            ForwardToList(*static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        ForwardToList(*static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::ContextMenu:
        ForwardToList(*static_cast<QContextMenuEvent*>(event));
        return true;
    default:
        return QTreeView::viewportEvent(event);
    }
}

// Every button, move and context menu request goes to the list's own viewport, where the
// list and whatever watches it (dragging, its menu) take it as their own: at the same
// row, in the list's first column wherever the list has scrolled it.
QPointF CFixedColumnView::InList(const QPointF& position, const QPointF& globalPosition) const {
    // x adds the position of column 0 in the list's viewport, which is negative once the list has
    // scrolled right; y is mapped from the global position into the list's viewport, so the
    // pointer lands on the same row.
    return {position.x() + list.columnViewportPosition(0),
            list.viewport()->mapFromGlobal(globalPosition).y()};
}

void CFixedColumnView::ForwardPress(const QMouseEvent& event) {
    const bool second = IsSecondClick(event);
    doubleClickSent = false;
    ForwardToList(event);
    if (second) {
        QMouseEvent doubleClick(QEvent::MouseButtonDblClick, event.position(),
                                event.globalPosition(), event.button(), event.buttons(),
                                event.modifiers(), event.pointingDevice());
        ForwardToList(doubleClick);
        doubleClickSent = true;
        lastPress.invalidate(); // a third press starts again
        return;
    }
    lastPress.start();
    lastPressAt = event.position();
}

bool CFixedColumnView::IsSecondClick(const QMouseEvent& event) const {
    // A second click is a left press that comes within the double-click interval of the last press
    // and closer to it than the drag distance.
    return event.button() == Qt::LeftButton && lastPress.isValid() &&
           lastPress.elapsed() < QApplication::doubleClickInterval() &&
           (event.position() - lastPressAt).manhattanLength() < QApplication::startDragDistance();
}

void CFixedColumnView::ForwardToList(const QMouseEvent& event) {
    QMouseEvent forwarded(event.type(), InList(event.position(), event.globalPosition()),
                          event.globalPosition(), event.button(), event.buttons(),
                          event.modifiers(), event.pointingDevice());
    QCoreApplication::sendEvent(list.viewport(), &forwarded);
}

void CFixedColumnView::ForwardToList(const QContextMenuEvent& event) {
    QContextMenuEvent forwarded(event.reason(), InList(event.pos(), event.globalPos()).toPoint(),
                                event.globalPos(), event.modifiers());
    QCoreApplication::sendEvent(list.viewport(), &forwarded);
}
