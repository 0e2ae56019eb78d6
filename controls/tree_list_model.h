#pragma once

#include "controls/tree_item.h"

#include <QAbstractItemModel>
#include <QIcon>
#include <functional>
#include <memory>
#include <vector>

// What a new row is made of.
struct TreeRowContent {
    QString text;
    QStringList strings;
    int image = 0;
    std::uint32_t data = 0;
};

// The rows of a tree list as a flat table: every visible CTreeItem is one row, children
// right below their parent, as the list control of a tree list shows them. The model
// owns the items. data() hands out the stored QStrings, so painting allocates nothing.
class CTreeListModel : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit CTreeListModel(QObject* parent = nullptr);
    ~CTreeListModel() override;

    // Qt model interface: a table, no row has children of its own.
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The plain text of a cell: the item text in column 0, strings[column - 1] after it.
    static const QString& PlainText(const CTreeItem& item, int column);

    int RowCount() const { return static_cast<int>(rows.size()); }
    CTreeItem* ItemAt(int row) const;
    // The visible row of `item`, or -1 (a linear search).
    int RowOf(const CTreeItem* item) const;
    const std::vector<std::unique_ptr<CTreeItem>>& TopLevelItems() const { return topLevel; }

    // Appends top-level rows with one insertion notice, however many there are.
    std::vector<CTreeItem*> AppendTopLevel(std::vector<TreeRowContent> contents);
    // Adds a child at the end of `parent`'s children; shows it when the parent is
    // expanded and on screen.
    CTreeItem* AddChild(CTreeItem& parent, TreeRowContent content);

    // Shows the children of the item at `row` below it, and the children of those
    // that are expanded; returns the number of rows inserted.
    int ShowChildren(int row);
    // Hides every visible descendant of the item at `row`; returns the number removed.
    int HideDescendants(int row);
    // Drops the children of `item` and their rows.
    void DeleteChildren(CTreeItem& item);
    // Drops the item shown at `row` with its descendants. Only its row and the rows of its
    // visible descendants go: the others, and a view's selection and scrolling among them,
    // stay as they are.
    void RemoveRow(int row);
    void DeleteAll();

    // Sorts the visible rows so that each row stays below its ancestors: rows are
    // ordered by the first pair of siblings where their ancestor chains part, using
    // `compareSiblings` (negative, 0, positive); equal siblings keep their order.
    // Returns the new row of each old row.
    using SiblingComparison = std::function<int(const CTreeItem&, const CTreeItem&)>;
    std::vector<int> SortRows(const SiblingComparison& compareSiblings);
    // Sorts the rows of a flat list by a rank per visible row (dense, from 0), ascending or
    // descending; rows of equal rank keep their order. Returns the new row of each old row.
    std::vector<int> SortRowsByRank(const std::vector<std::uint32_t>& rankOfRow, bool ascending);

    // Tells the views that a cell's text changed.
    void CellChanged(int row, int column);

    void InsertColumn(int column, const QString& title);
    void DeleteAllColumns();
    // An image shown in a column's header before its title.
    void SetHeaderImage(int column, const QIcon& image);

    // A list whose cells show other texts than their stored strings (the attribute list
    // stores XML) names them here. Views ask for every visible cell on each paint, so the
    // source must answer from prepared texts, without parsing or allocating.
    using DisplayTextSource = std::function<QString(const CTreeItem&, int column)>;
    void SetDisplayTextSource(DisplayTextSource source) { displayText = std::move(source); }

    // Cells of these columns accept an editor; the first two never do.
    static constexpr int kFirstEditableColumn = 2;

private:
    int VisibleDescendantCount(int row) const;
    // Shows the rows in `order` (old rows by new row) and moves the persistent indexes along.
    std::vector<int> ApplyOrder(const std::vector<int>& order);
    void CollectVisible(const CTreeItem& item, std::vector<CTreeItem*>& out) const;
    std::unique_ptr<CTreeItem> MakeItem(TreeRowContent content, CTreeItem* parent) const;

    std::vector<std::unique_ptr<CTreeItem>> topLevel; // in insertion order
    std::vector<CTreeItem*> rows;                     // the visible rows, top to bottom
    std::vector<QString> titles;
    std::vector<QIcon> headerImages; // one per column, null for none
    DisplayTextSource displayText;
};
