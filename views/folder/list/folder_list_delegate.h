#pragma once

#include <QStyledItemDelegate>

class CVXFolderListCtrl;

// Paints the cells of the object list: the cell's image at its left edge, then its text,
// in the colours the list gives for the row's selection and the list's focus. The list
// opens no in-place editors.
class CFolderListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit CFolderListDelegate(const CVXFolderListCtrl& list, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QWidget* createEditor(QWidget*, const QStyleOptionViewItem&,
                          const QModelIndex&) const override {
        return nullptr;
    }

    static constexpr int kImageSize = 16;
    static constexpr int kTextMargin = 2;

private:
    const CVXFolderListCtrl& list;
};
