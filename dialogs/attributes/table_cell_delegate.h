#pragma once

#include <QStyledItemDelegate>
#include <functional>

// Edits the cells of a table grid: a drop-down list for a column that has choices (its
// choices end with "<Clear>", which empties the cell), a text field for any other.
class CTableCellDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    // The choices of a column; empty for a column of free text.
    using ChoiceSource = std::function<QStringList(int column)>;

    CTableCellDelegate(ChoiceSource choices, QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;

private:
    ChoiceSource choices_;
};
