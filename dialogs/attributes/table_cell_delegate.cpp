/*
 * Supplies the grid's cell editors: createEditor asks the choice source for the cell's column and
 * builds a combo box when it gets choices, else the default text editor. setEditorData and
 * setModelData recognise the combo by cast and otherwise defer to the base class. Picking
 * "<Clear>" stores an empty string in the cell.
 */
#include "dialogs/attributes/table_cell_delegate.h"

#include <QComboBox>

namespace {

constexpr const char* kClear = "<Clear>";

} // namespace

CTableCellDelegate::CTableCellDelegate(ChoiceSource choices, QObject* parent)
    : QStyledItemDelegate(parent), choices_(std::move(choices)) {}

QWidget* CTableCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                          const QModelIndex& index) const {
    // The source is asked each time an editor opens for a cell.
    const QStringList choices = choices_(index.column());
    if (choices.isEmpty()) {
        return QStyledItemDelegate::createEditor(parent, option, index);
    }
    auto* list = new QComboBox(parent);
    list->setMaxVisibleItems(11);
    list->addItems(choices);
    return list;
}

void CTableCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* list = qobject_cast<QComboBox*>(editor);
    if (!list) {
        QStyledItemDelegate::setEditorData(editor, index);
        return;
    }
    // The list opens on the cell's value, kept even when the choices lack it.
    const QString current = index.data(Qt::EditRole).toString();
    // Inserting at position 0 lets a stored value such as "Maybe" in a True/False column show
    // first and be kept unchanged.
    if (!current.isEmpty() && list->findText(current) < 0) {
        list->insertItem(0, current);
    }
    // An empty cell leaves the list with no selection, so setModelData writes nothing unless the
    // user picks an entry.
    list->setCurrentIndex(current.isEmpty() ? -1 : list->findText(current));
}

void CTableCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                      const QModelIndex& index) const {
    auto* list = qobject_cast<QComboBox*>(editor);
    if (!list) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    if (list->currentIndex() < 0) {
        return; // nothing chosen: the cell keeps its value
    }
    const QString choice = list->currentText();
    model->setData(index, choice == kClear ? QString() : choice, Qt::EditRole);
}
