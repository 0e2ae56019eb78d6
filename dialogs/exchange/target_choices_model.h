#pragma once

#include <QAbstractListModel>

class CRetrieveItemsModel;

// What one retrievable item may update: "Object To Be Created On Retrieve" and its
// candidates. The item's choice is checked; an object another item updates already is shown
// as such and cannot be chosen.
class CTargetChoicesModel : public QAbstractListModel {
    Q_OBJECT

public:
    explicit CTargetChoicesModel(CRetrieveItemsModel& items, QObject* parent = nullptr);

    // -1 shows nothing.
    void SetItem(int item);
    int Item() const { return item_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    // The item that updates the choice's object instead of ours, or -1.
    int TakenBy(int choice) const;
    void Refresh();

    CRetrieveItemsModel& items_;
    int item_ = -1;
};
