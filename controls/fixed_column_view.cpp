#include "controls/fixed_column_view.h"

#include "controls/tree_list.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>

CFixedColumnView::CFixedColumnView(CTreeList& list) : QTreeView(&list), list(list) {
    setModel(&list.Model());
    setSelectionModel(list.selectionModel());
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

    connect(header(), &QHeaderView::sectionClicked, &list,
            [&list](int column) { list.OnHeaderClicked(column); });
    connect(list.header(), &QHeaderView::sectionResized, this, [this](int column, int, int width) {
        if (column == 0) {
            setColumnWidth(0, width);
            UpdatePlacement();
        }
    });
    connect(list.verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(),
            &QScrollBar::setValue);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, list.verticalScrollBar(),
            &QScrollBar::setValue);
    connect(&list.Model(), &QAbstractItemModel::columnsInserted, this,
            &CFixedColumnView::HideOtherColumns);
    connect(&list.Model(), &QAbstractItemModel::modelReset, this,
            &CFixedColumnView::HideOtherColumns);

    HideOtherColumns();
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
    setGeometry(list.frameWidth(), list.frameWidth(), width,
                list.viewport()->height() + list.header()->height());
    verticalScrollBar()->setValue(list.verticalScrollBar()->value());
}

bool CFixedColumnView::viewportEvent(QEvent* event) {
    const auto type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint pos = mouse->position().toPoint();
        const QModelIndex cell = indexAt(pos);
        list.setFocus(Qt::MouseFocusReason);
        if (type == QEvent::MouseButtonPress)
            list.PressCell(cell, pos.x() - visualRect(cell).left(), mouse);
        else
            list.DoubleClickCell(cell);
        return true;
    }
    return QTreeView::viewportEvent(event);
}
