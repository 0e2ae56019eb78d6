/*
 * Builds a SelectedAttribute from the attribute tree list's current cell. It picks a case column
 * whose cell holds XML, parses that cell's Attribute element with pugixml and copies its fields.
 * Of finds the row and column, takes the owner OID and case name from the list, then hands the
 * node to ReadElement. For an element of an object vector, ReadVectorOfElement then replaces the
 * name, association flag and class fields with those read from the parent row in the same case.
 * Each failure inside Of yields an empty optional rather than a partly filled value.
 */
#include "views/attributes/selected_attribute.h"

#include "platform/xml.h"
#include "views/attributes/attribute_tree_list.h"

#include <pugixml.hpp>

namespace {

// Only the three spellings "True", "true" and "1" count. Anything else reads as false, including a
// missing attribute, whose value pugixml gives as empty.
bool IsTrue(const pugi::xml_attribute& attribute) {
    const std::string text = attribute.value();
    return text == "True" || text == "true" || text == "1";
}

// The first case column of the row that holds the attribute, from `column` on when it
// is a case column.
int CaseColumnWithXml(const CAttributeTreeList& list, int row, int column) {
    // Columns 0 and 1 are not case columns, so a current column below 2 falls through to the
    // search.
    if (column >= 2 && !list.CellXml(row, column).empty()) {
        return column;
    }
    // Scans from column 2 up to, but not including, the last column: with 6 columns it tries 2, 3
    // and 4. It gives -1 when none holds XML, and then Of gives nothing.
    for (int candidate = 2; candidate < list.ColumnCount() - 1; ++candidate) {
        if (!list.CellXml(row, candidate).empty()) {
            return candidate;
        }
    }
    return -1;
}

// What an element of an object vector takes from its vector's row in the same case: the
// list wraps the element in an attribute of its own that carries neither.
void ReadVectorOfElement(const CTreeItem& vectorRow, int column, SelectedAttribute& out) {
    out.name = vectorRow.Text().toStdString();
    pugi::xml_document document;
    // The row's strings start at list column 2, so list column 3 reads String(1). If parsing
    // fails, `out` keeps the name just set and the other fields read from the element's own XML.
    if (!platform::LoadXml(vectorRow.String(column - 2).toStdString(), document)) {
        return;
    }
    const pugi::xml_node vector = document.child("Attribute");
    out.isAssociation = IsTrue(vector.attribute("IsAssociation"));
    out.attributeClass = vector.attribute("AttributeClass").value();
    out.attributeClassView = vector.attribute("AttributeClassView").value();
}

void ReadElement(const pugi::xml_node& attribute, const CTreeItem& item, int column,
                 SelectedAttribute& out) {
    out.name = attribute.attribute("Name").value();
    out.dataType = attribute.attribute("DataType").value();
    out.multiplicity = attribute.attribute("Multiplicity").value();
    out.view = attribute.attribute("View").value();
    out.parentView = attribute.attribute("ParentView").value();
    out.attributeClass = attribute.attribute("AttributeClass").value();
    out.attributeClassView = attribute.attribute("AttributeClassView").value();
    out.isAssociation = IsTrue(attribute.attribute("IsAssociation"));
    // True whenever a Table attribute is present, whatever its value.
    out.isTable = static_cast<bool>(attribute.attribute("Table"));
    // A missing OID reads as 0, which HoldsObject treats as no object.
    out.heldOid = attribute.attribute("OID").as_int();
    const pugi::xml_node vector = attribute.child("Vector");
    out.count = vector.attribute("Count").as_int();
    // Only a value-vector element ("x") takes its index from the first child of Vector. A missing
    // Index gives -1.
    if (out.multiplicity == "x") {
        out.index = vector.first_child().attribute("Index").as_int(-1);
    }
    // An element of an object vector: the list wraps it in an attribute named "Object".
    if (const pugi::xml_node element = attribute.child("Object");
        element && element.attribute("Index")) {
        out.isObjectElement = true;
        out.index = element.attribute("Index").as_int(-1);
        out.heldOid = element.attribute("OID").as_int();
        // A row without a parent keeps the name and class fields read from the wrapper.
        if (const CTreeItem* vectorRow = item.Parent()) {
            ReadVectorOfElement(*vectorRow, column, out);
        }
    }
}

} // namespace

std::optional<SelectedAttribute> SelectedAttribute::Of(const CAttributeTreeList& list) {
    const int row = list.CurrentRow();
    // Rejects both a missing current row (negative) and one past the end of the list.
    if (row < 0 || row >= list.RowCount()) {
        return std::nullopt;
    }
    const int column = CaseColumnWithXml(list, row, list.CurrentColumn());
    if (column < 0) {
        return std::nullopt;
    }
    pugi::xml_document document;
    if (!platform::LoadXml(list.CellXml(row, column), document)) {
        return std::nullopt;
    }
    const pugi::xml_node attribute = document.child("Attribute");
    if (!attribute) {
        return std::nullopt;
    }
    const CTreeItem& item = *list.ItemAt(row);
    SelectedAttribute selected;
    selected.ownerOid = list.OwnerOid(item, column);
    selected.caseName = list.CaseName(column);
    ReadElement(attribute, item, column, selected);
    return selected;
}

const std::string& SelectedAttribute::RequestView() const {
    // Multiplicities "x" and "n" and object-vector elements name the parent's view when one is
    // set. For example, "n" with parentView "P" and view "V" gives "P", while "1" always gives
    // `view`.
    const bool element = multiplicity == "x" || multiplicity == "n" || isObjectElement;
    return element && !parentView.empty() ? parentView : view;
}
