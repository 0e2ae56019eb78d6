#pragma once

#include <QStyledItemDelegate>

class CTreeList;

// Paints the cells of a tree list (indentation, expand button, image, text in the
// list's colours) and creates in-place editors through the list. The editors handle
// their own keys and focus loss, so the delegate's default editor handling is off.
class CTreeListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit CTreeListDelegate(CTreeList& list, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget*, const QModelIndex&) const override {}
    void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override {}
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    void PaintExpandButton(QPainter* painter, const QRect& cell, int indent, bool expanded,
                           const QColor& colour) const;

    CTreeList& list;
};
