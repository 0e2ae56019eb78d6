/*
 * Builds the attribute reply of one object across the cases CaseSelection chooses. Build reads the
 * values of all applicable cases in one store call and groups them by case and attribute. It then
 * walks the shown cases in order and, within each case, the attributes AttributeSelection picked,
 * letting AttributeElementWriter write each `Attribute` element. The selection, unit conversion
 * and writer are built once and shared by every case.
 */
#include "workspace_server/services/attributes/attribute_reply_builder.h"

#include "platform/text.h"
#include "platform/xml.h"
#include "workspace_server/model/workspace_store.h"
#include "workspace_server/services/attributes/attribute_element_writer.h"
#include "workspace_server/services/attributes/unit_conversion.h"
#include "workspace_server/services/cases/case_selection.h"

#include <map>
#include <utility>

namespace workspace_server {

namespace {

// The values of one object per case and attribute, as the store reads them in order.
using ValuesByCase = std::map<std::pair<CaseId, std::string>, std::vector<ValueRecord>>;

// Within each group, records keep the order the store returns them in, which is the element order
// the writer receives for a vector.
ValuesByCase GroupValues(std::vector<ValueRecord> records) {
    ValuesByCase grouped;
    for (ValueRecord& record : records) {
        // The name is the object's own and always there; an empty one is no value.
        if (platform::IEquals(record.attribute, kDisplayNameAttribute) &&
            record.value.data.empty()) {
            continue;
        }
        grouped[{record.caseId, record.attribute}].push_back(std::move(record));
    }
    return grouped;
}

} // namespace

AttributeReplyBuilder::AttributeReplyBuilder(WorkspaceStore& store) : store_(store) {}

std::string AttributeReplyBuilder::Build(const AttributeRequest& request) {
    ObjectRecord object = store_.Objects().Get(request.oid);
    const ClassInfo& info = store_.Classes().Get(object.classId);
    AttributeSelection selection(store_.Classes(), object, request.options);
    UnitConversion units(store_.Units(), request.unitSet);
    std::vector<ShownCase> cases =
        CaseSelection::Choose(store_.Cases(), request.oid, request.caseOrder, request.showAllCases);
    // Only objects whose class derives from Table force their column attributes into every case.
    bool isTable = store_.Classes().IsDerived(object.className, "Table");

    // Cases that do not apply are not read, since the reply lists no attributes for them anyway.
    std::vector<CaseId> readCases;
    for (const ShownCase& shown : cases) {
        if (shown.applies) {
            readCases.push_back(shown.info.id);
        }
    }
    ValuesByCase values = GroupValues(store_.Attributes().Read(request.oid, readCases));

    pugi::xml_document document;
    pugi::xml_node root = document.append_child("Attributes");
    root.append_attribute("OID") = request.oid;
    root.append_attribute("Class") = info.name.c_str();
    root.append_attribute("ClassDisplayName") = info.displayName.c_str();
    root.append_attribute("View") = selection.ViewName().c_str();

    AttributeElementWriter writer(store_, units, selection.ViewName());
    // This empty list is passed for attributes written without a value, so the writer emits them
    // as unset.
    const std::vector<ValueRecord> none;
    for (const ShownCase& shown : cases) {
        pugi::xml_node caseNode = root.append_child("Case");
        caseNode.append_attribute("Name") = shown.info.name.c_str();
        caseNode.append_attribute("Local") = shown.info.isRestricted ? "True" : "False";
        // Governing is added only when true and is never written as "False".
        if (shown.governing) {
            caseNode.append_attribute("Governing") = "True";
        }
        if (!shown.applies) {
            caseNode.append_attribute("Applicable") = "False";
            continue;
        }
        // Attributes come in the selection's order, not the store's, so every case lists them in
        // the same order.
        for (const AttributeDefinition* definition : selection.Attributes()) {
            auto found = values.find({shown.info.id, definition->name});
            bool hasValues = found != values.end();
            bool isColumn = isTable && definition->columnPosition.has_value();
            // For example, with showAll off, an attribute without a record in this case is skipped
            // unless it is a column of a table object.
            if (hasValues || request.options.showAll || isColumn) {
                writer.Write(caseNode, *definition, hasValues ? found->second : none);
            }
        }
    }
    // The root node is serialized rather than the document.
    return platform::XmlToString(root);
}

} // namespace workspace_server
