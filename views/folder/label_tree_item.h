#pragma once

#include <QTreeWidgetItem>

// An item of the folder and filter trees. Children sort by their label as the tree control
// orders labels: without regard to letter case, ties broken by case so the order is total.
// The item's image pair (the image and the selected item's image, kind_icons indices)
// stays readable from the item.
class LabelTreeItem : public QTreeWidgetItem {
public:
    static constexpr int kOidRole = Qt::UserRole;
    static constexpr int kImageRole = Qt::UserRole + 1;
    static constexpr int kSelectedImageRole = Qt::UserRole + 2;

    LabelTreeItem(const QString& label, int image, int selectedImage);

    bool operator<(const QTreeWidgetItem& other) const override;

    QString Label() const { return text(0); }
    int Image() const { return data(0, kImageRole).toInt(); }
    int SelectedImage() const { return data(0, kSelectedImageRole).toInt(); }

    // Sorts the children of `parent` by label.
    static void SortChildren(QTreeWidgetItem* parent);
};
