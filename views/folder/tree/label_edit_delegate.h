#pragma once

#include <QLineEdit>
#include <QPointer>
#include <QStyledItemDelegate>

// Edits a tree label in place the way a label edit of the tree control ends: the text the
// user confirmed is handed to the tree through `LabelEdited` instead of being written into
// the item, so the tree decides what a rename does; a cancelled edit hands nothing.
//
// While the edit box is open it takes the keys a user edits with before the explorer's
// shortcuts see them: Control with C, X, V or Z, and the Escape, Enter, Insert, Shift and
// Control keys.
class LabelEditDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;

    // The open edit box, or null.
    QLineEdit* Editor() const { return editor_; }

    // Whether a key belongs to the open edit box rather than to a shortcut.
    static bool IsEditBoxKey(int key, Qt::KeyboardModifiers modifiers);

signals:
    void LabelEdited(const QModelIndex& index, const QString& text) const;

private:
    mutable QPointer<QLineEdit> editor_;
};
