#pragma once

#include "controls/tree_list.h"
#include "views/attributes/attribute_cell_cache.h"
#include "views/attributes/attribute_list_owner.h"

#include <QPersistentModelIndex>
#include <cstdint>
#include <string>
#include <vector>

class AttributeTreeListReply;
class CZOVezazuzeDoc;

// The attributes of one object, a row per attribute and a value column per case, filled
// from the server's attribute reply. Rows of vectors and object attributes open lazily into
// their elements or into the attributes of the objects they hold; case cells hold the
// attribute's element XML and are edited in place, each edit written back to its case.
class CAttributeTreeList : public CTreeList {
    Q_OBJECT
public:
    static constexpr const char* kDummyItem = "Dummy Item";
    static constexpr const char* kDummy = "Dummy";

    CAttributeTreeList(CZOVezazuzeDoc& document, IAttributeListOwner* owner,
                       QWidget* parent = nullptr);
    ~CAttributeTreeList() override;

    // With no parent, replaces the columns and rows by those of the reply; with one, adds
    // the reply's attributes as that row's children. A reply whose root is not `Attributes`
    // adds nothing.
    void PopulateFromXml(CTreeItem* parent, const std::string& reply);

    // The options object rows are expanded with.
    void SetRequestOptions(const AttributeRequestOptions& options) { requestOptions = options; }
    const AttributeRequestOptions& RequestOptions() const { return requestOptions; }

    // Rows come in ascending name order, or descending.
    void SetSortDescending(bool descending) { sortDescending = descending; }
    bool SortDescending() const { return sortDescending; }

    // The "Units" text of a row.
    QString GetUnitString(const CTreeItem& item) const;

    // What the last top-level fill read.
    std::int32_t TopOid() const { return topOid; }
    const std::string& ClassName() const { return className; }
    const std::string& ClassDisplayName() const { return classDisplayName; }
    const std::string& ClassView() const { return classView; }
    // The case of a value column; empty for the name, units and final columns.
    std::string CaseName(int column) const;
    // The element XML a cell holds; empty when its case has no element.
    std::string CellXml(int row, int column) const;
    // The number of columns with the final one, -1 before the first fill.
    int ColumnCount() const { return columnCount; }
    // The object whose attribute a cell shows.
    std::int32_t OwnerOid(const CTreeItem& item, int column) const;

protected:
    void OnExpandItem(CTreeItem& item) override;
    void OnCollapseItem(CTreeItem& item) override;
    void OnUpdateItem(CTreeItem& item, const QString& cellXml) override;
    QWidget* CreateCellEditor(int row, int column, const QRect& rect, const QString& cellXml,
                              QWidget* parent) override;
    QString SubItemText(const CTreeItem& item, int column) const override;
    QString CellText(int row, int column) const override;
    QString EditCellText(const CTreeItem& item, int column) const override;

private:
    // A row about to be added: its name, image, case cells and the object of each cell.
    struct RowContent {
        QString text;
        int image = 0;
        QStringList cells;
        std::vector<std::int32_t> owners;
        bool expandable = false;
    };
    // The edit whose editor is open.
    struct OpenEdit {
        QPersistentModelIndex cell;
        QString storedXml;   // what the cell held before
        std::string baseXml; // what the edit started from (a copy for an empty cell)
        bool enteringNewValue = false;
    };

    void FillTopLevel(const std::string& reply);
    void CreateColumns(const AttributeTreeListReply& reply);
    // The rows of replies of the objects that the cases hold, each case's cells taken from
    // the reply of its own object.
    std::vector<RowContent> MergeReplies(const std::vector<std::int32_t>& caseObjects,
                                         const std::vector<AttributeTreeListReply>& replies) const;
    void AddRows(CTreeItem* parent, std::vector<RowContent> rows);
    void SetOwners(CTreeItem& item, const std::vector<std::int32_t>& owners);
    std::vector<std::int32_t> CellOwners(const CTreeItem& item) const;

    void ExpandValueVector(CTreeItem& item);
    void ExpandObjectVector(CTreeItem& item);
    void ExpandObjects(CTreeItem& item);
    void DropChildren(CTreeItem& item);
    std::string FirstCaseXml(const CTreeItem& item) const;

    QWidget* CreateValueEditor(int row, int column, const QRect& rect, const QString& cellXml,
                               QWidget* parent, bool enteringNewValue);
    void OpenTableEditor(const QPersistentModelIndex& cell);
    static constexpr int kNewValueTries = 20;
    static constexpr int kNewValueDelay = 50; // ms between tries
    void OpenNewValueEdit(const QPersistentModelIndex& cell, int triesLeft = kNewValueTries);
    void RestoreCell(CTreeItem& item, int column, const QString& storedXml);
    void WriteCell(CTreeItem& item, int column, const std::string& cellXml,
                   const QString& storedXml);
    void Repopulate();

    CZOVezazuzeDoc& document;
    IAttributeListOwner* owner;
    AttributeRequestOptions requestOptions;
    bool sortDescending = false;
    std::int32_t topOid = 0;
    std::string className;
    std::string classDisplayName;
    std::string classView;
    std::vector<std::string> caseNames; // of the value columns, in order
    int columnCount = -1;
    // The objects of the cells of rows whose cases hold different objects; a row's
    // reserved flag is its index here plus one.
    std::vector<std::vector<std::int32_t>> ownerSets;
    mutable CAttributeCellCache cellTexts;
    OpenEdit openEdit;
    QPersistentModelIndex newValueCell; // the cell whose next edit takes a new option
};
