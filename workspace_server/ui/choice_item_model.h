#pragma once

#include "workspace_server/ui/choice_list.h"

#include <QAbstractItemModel>
#include <vector>

namespace workspace_server {

// Shows the visible rows of a ChoiceList to a view, as a list or a tree. The layout of
// the visible rows is computed once per Refresh, so every index lookup is constant time.
class ChoiceItemModel : public QAbstractItemModel {
    Q_OBJECT

public:
    explicit ChoiceItemModel(const ChoiceList& list, QObject* parent = nullptr);

    // Rebuilds the layout after the list's rows or search text changed.
    void Refresh();

    // The list row behind an index, or -1; and the index of a list row (invalid when hidden).
    int RowOf(const QModelIndex& index) const;
    QModelIndex IndexOf(int row, int column = 0) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void Layout();
    const std::vector<int>& VisibleChildren(int parentRow) const;

    const ChoiceList& list_;
    std::vector<std::vector<int>> visibleChildren_; // index 0: top; row r at r + 1
    std::vector<int> position_;                     // a visible row's place among its siblings
    int columns_ = 1;
};

} // namespace workspace_server
