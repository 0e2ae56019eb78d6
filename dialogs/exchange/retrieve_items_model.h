#pragma once

#include "dialogs/exchange/retrieve_correlation.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <QList>

// The retrievable items with the object each will update: the model of "Retrievable Items",
// owning the correlation the user edits.
class CRetrieveItemsModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { kItemColumn, kTargetColumn, kColumnCount };

    explicit CRetrieveItemsModel(QList<QIcon> icons, QObject* parent = nullptr);

    void Reset(CRetrieveCorrelation correlation);
    const CRetrieveCorrelation& Correlation() const { return correlation_; }
    // Records the choice (see CRetrieveCorrelation::Choose); false when it is refused.
    bool Choose(int item, int choice);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QList<QIcon> icons_;
    CRetrieveCorrelation correlation_;
};
