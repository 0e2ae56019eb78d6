#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <string>
#include <vector>

// A column of a table object: one vector attribute.
struct TableColumn {
    std::string name;
    std::string dataType;
    std::string units; // "Real": the unit the cells are in; else what the server gives
    int position = 0;  // the attribute's `Column`
};

// The cells of a table object in one case: a column per column attribute, in `Column`
// order, and a row per vector index. Rows can be added and removed.
class CTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    // Reads the columns and the rows of `caseName` from an attributes reply. False when the
    // reply cannot be read or holds no such case that applies to the table.
    bool Load(const std::string& attributesReply, const std::string& caseName);

    const std::vector<TableColumn>& Columns() const { return columns_; }
    QString Cell(int row, int column) const { return rows_[row][column]; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool insertRows(int row, int count, const QModelIndex& parent = {}) override;
    bool removeRows(int row, int count, const QModelIndex& parent = {}) override;

private:
    std::vector<TableColumn> columns_;
    std::vector<QStringList> rows_;
};
