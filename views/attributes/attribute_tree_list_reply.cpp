/*
 * Parses one attribute reply with pugixml into the staging table. Read checks the root, records
 * the object's OID, class, display name and view, and sorts the Case children into shown and
 * hidden. It then hands each shown case's Attribute elements to AddElement in name order.
 * AddElement creates a row the first time a name is met and fills the descriptive columns from
 * that element; later cases only set their own case column. Cell bounds-checks its indexes, so
 * Image and IsExpandable get empty strings for rows that do not exist.
 */
#include "views/attributes/attribute_tree_list_reply.h"

#include "platform/xml.h"
#include "views/attributes/attribute_cell_xml.h"
#include "views/attributes/attribute_row_icons.h"

#include <algorithm>

using attribute_cell::Text;

namespace {

// Non-object data types get an empty kind. An element with a Table attribute is a "Table" before
// IsAssociation is read. A missing or unreadable IsAssociation counts as false, giving "Object".
std::string ObjectKind(pugi::xml_node element) {
    if (Text(element, "DataType") != "Object")
        return {};
    if (element.attribute("Table"))
        return "Table";
    return attribute_cell::ReadBoolean(Text(element, "IsAssociation")).value_or(false)
               ? "Association"
               : "Object";
}

} // namespace

bool AttributeTreeListReply::Read(const std::string& reply, bool showEveryCase, bool descending) {
    *this = AttributeTreeListReply();
    pugi::xml_document document;
    if (!platform::LoadXml(reply, document))
        return false;
    const pugi::xml_node root = document.document_element();
    if (platform::BaseName(root) != "Attributes")
        return false;
    oid = root.attribute("OID").as_int();
    className = Text(root, "Class");
    classDisplayName = Text(root, "ClassDisplayName");
    view = Text(root, "View");

    std::vector<pugi::xml_node> cases;
    for (pugi::xml_node node : root.children()) {
        if (node.type() != pugi::node_element || platform::BaseName(node) != "Case")
            continue;
        // Only the presence of an Applicable attribute is tested, not its value. Such a case goes
        // into hiddenCases and gets no column, so case indexes count shown cases only.
        if (node.attribute("Applicable") && !showEveryCase) {
            hiddenCases.emplace_back(Text(node, "Name"));
            continue;
        }
        // As with Applicable, the mere presence of a Governing attribute marks the case as
        // governing.
        shownCases.push_back({std::string(Text(node, "Name")), bool(node.attribute("Governing"))});
        cases.push_back(node);
    }
    // There is one column per shown case after the five fixed ones. For example, three shown cases
    // give 8 columns, with the cases at 5, 6 and 7.
    table = CDBTable(0, kFirstCase + static_cast<int>(cases.size()));
    for (std::size_t caseIndex = 0; caseIndex < cases.size(); ++caseIndex) {
        // Elements without a Name attribute are skipped. For a name repeated within one case,
        // emplace keeps the first element.
        std::map<std::string, pugi::xml_node> byName;
        for (pugi::xml_node element : cases[caseIndex].children()) {
            if (platform::BaseName(element) == "Attribute" && element.attribute("Name"))
                byName.emplace(Text(element, "Name"), element);
        }
        auto add = [&](const auto& entry) {
            AddElement(static_cast<int>(caseIndex), entry.first, entry.second);
        };
        // Rows are appended as names are first met, so the order holds within each case's new
        // names. For example, ascending with case 0 holding B and D and case 1 holding A gives
        // rows B, D, A.
        if (descending)
            std::for_each(byName.rbegin(), byName.rend(), add);
        else
            std::for_each(byName.begin(), byName.end(), add);
    }
    return true;
}

void AttributeTreeListReply::AddElement(int caseIndex, const std::string& name,
                                        pugi::xml_node node) {
    int row = RowOf(name);
    if (row < 0) {
        row = table.AddRow() - 1;
        // The map lets later cases find this row, so each name keeps a single row across all
        // cases.
        rowOfName.emplace(name, row);
        table.SetCell(row, kName, name);
        // The descriptive columns come from the first case that has the name; later cases' values
        // for them are never compared.
        table.SetCell(row, kDataType, std::string(Text(node, "DataType")));
        table.SetCell(row, kMultiplicity, std::string(Text(node, "Multiplicity")));
        table.SetCell(row, kObjectKind, ObjectKind(node));
        const bool deprecated =
            attribute_cell::ReadBoolean(Text(node, "IsDeprecated")).value_or(false);
        table.SetCell(row, kDeprecated, deprecated ? "True" : "False");
    }
    // The whole element is stored serialised. A case lacking this name leaves its cell unset,
    // which Cell reads as empty.
    table.SetCell(row, kFirstCase + caseIndex, platform::XmlToString(node));
}

std::string AttributeTreeListReply::Cell(int row, int column) const {
    // Returning empty for any out-of-range index lets callers such as Image and IsExpandable pass
    // an unknown row without a check.
    if (row < 0 || row >= table.RowCount() || column < 0 || column >= table.ColumnCount())
        return {};
    return table.GetCell(row, column).value_or(std::string());
}

int AttributeTreeListReply::RowOf(const std::string& name) const {
    const auto found = rowOfName.find(name);
    return found == rowOfName.end() ? -1 : found->second;
}

int AttributeTreeListReply::Image(int row) const {
    return attribute_row_icons::ImageFor(Cell(row, kDataType), Cell(row, kObjectKind),
                                         Cell(row, kDeprecated) == "True");
}

bool AttributeTreeListReply::IsExpandable(int row) const {
    return Cell(row, kMultiplicity) == attribute_cell::kVector || Cell(row, kDataType) == "Object";
}
