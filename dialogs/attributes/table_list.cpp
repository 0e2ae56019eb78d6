/*
 * The table editor's grid view: single-cell selection, editing started by double click, the edit
 * key or typing, and AddRow and RemoveRow acting on the current cell, reachable from the dialog's
 * buttons or the Insert and Delete keys.
 */
#include "dialogs/attributes/table_list.h"

#include <QHeaderView>
#include <QKeyEvent>

CTableList::CTableList(QWidget* parent) : QTableView(parent) {
    setObjectName("tableList");
    setProperty("controlId", kControlId);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    horizontalHeader()->setDefaultSectionSize(150);
}

void CTableList::AddRow() {
    if (!model()) {
        return;
    }
    const QModelIndex current = currentIndex();
    // With row 2 current the new row goes in at 3 and keeps the current column; with no current
    // cell it is appended and column 0 becomes current.
    const int row = current.isValid() ? current.row() + 1 : model()->rowCount();
    if (model()->insertRow(row)) {
        setCurrentIndex(model()->index(row, current.isValid() ? current.column() : 0));
    }
}

void CTableList::RemoveRow() {
    const QModelIndex current = currentIndex();
    if (!model() || !current.isValid()) {
        return;
    }
    const int row = current.row();
    model()->removeRow(row);
    const int rows = model()->rowCount();
    if (rows > 0) {
        // Keeps the column and clamps the row: removing the last of four rows (index 3) leaves row
        // 2 current.
        setCurrentIndex(model()->index(std::min(row, rows - 1), current.column()));
    }
}

void CTableList::keyPressEvent(QKeyEvent* event) {
    // Only unmodified keys outside an open editor are taken, so Delete inside a cell editor still
    // deletes text.
    if (state() != QAbstractItemView::EditingState && event->modifiers() == Qt::NoModifier) {
        if (event->key() == Qt::Key_Insert) {
            AddRow();
            return;
        }
        if (event->key() == Qt::Key_Delete) {
            RemoveRow();
            return;
        }
    }
    QTableView::keyPressEvent(event);
}
