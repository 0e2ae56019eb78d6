/*
 * Builds the reply of the attribute properties dialog for one attribute of one object in one case.
 * Build resolves the object, the attribute's definition and the case, then gathers the value
 * records the same way the attribute reply holds them. It hands those records to
 * AttributeElementWriter, which produces the `Attribute` element. WriteProperties then hangs the
 * definition's facts under that element, and Build adds unit options for dimensioned Real
 * attributes and enumeration options for Enum ones. The reply is the serialized `Attribute`
 * element alone, not a wrapping document.
 */
#include "workspace_server/services/attributes/attribute_properties_builder.h"

#include "platform/text.h"
#include "platform/xml.h"
#include "workspace_server/model/workspace_store.h"
#include "workspace_server/services/attributes/attribute_element_writer.h"
#include "workspace_server/services/attributes/unit_conversion.h"
#include "workspace_server/services/cases/case_selection.h"
#include "workspace_server/services/core/service_operation.h"

namespace workspace_server {

namespace {

const char* BooleanText(bool value) {
    return value ? "True" : "False";
}

// Each property is its own `Property` child, so the order of calls in WriteProperties is the order
// in which the reply lists them.
void AddProperty(pugi::xml_node properties, const char* name, const std::string& value) {
    pugi::xml_node property = properties.append_child("Property");
    property.append_attribute("Name") = name;
    property.append_attribute("Value") = value.c_str();
}

// Description, dimension, enumeration and column are written only when the definition has them,
// and the object facts only for Object attributes, so the set of `Property` children varies by
// attribute; name, display name, data type, multiplicity, defining class, System, Deprecated and
// both case names are always present.
void WriteProperties(pugi::xml_node attribute, const AttributeDefinition& definition,
                     const CaseInfo& shownCase, const CaseInfo& governing) {
    pugi::xml_node properties = attribute.append_child("Properties");
    AddProperty(properties, "Name", definition.name);
    // An attribute without a display name shows its name instead.
    AddProperty(properties, "Display Name",
                definition.displayName.empty() ? definition.name : definition.displayName);
    AddProperty(properties, "Data Type", std::string(DataTypeName(definition.type)));
    AddProperty(properties, "Multiplicity", std::string(definition.Multiplicity()));
    AddProperty(properties, "Defined By", definition.definingClass);
    if (!definition.description.empty()) {
        AddProperty(properties, "Description", definition.description);
    }
    if (!definition.dimension.empty()) {
        AddProperty(properties, "Dimension", definition.dimension);
    }
    if (!definition.enumeration.empty()) {
        AddProperty(properties, "Enumeration", definition.enumeration);
    }
    if (definition.type == DataType::Object) {
        AddProperty(properties, "Object Class", definition.targetClass);
        AddProperty(properties, "Table", BooleanText(definition.isTable));
        AddProperty(properties, "Association", BooleanText(definition.isAssociation));
    }
    if (definition.columnPosition) {
        AddProperty(properties, "Column", std::to_string(*definition.columnPosition));
    }
    AddProperty(properties, "System", BooleanText(definition.isSystem));
    AddProperty(properties, "Deprecated", BooleanText(definition.isDeprecated));
    // Both the case the value is shown in and the object's governing case are listed, since a
    // named case may differ from the governing one.
    AddProperty(properties, "Case", shownCase.name);
    AddProperty(properties, "Governing Case", governing.name);
}

} // namespace

AttributePropertiesBuilder::AttributePropertiesBuilder(WorkspaceStore& store) : store_(store) {}

std::string AttributePropertiesBuilder::Build(const PropertiesRequest& request) {
    ObjectRecord object = store_.Objects().Get(request.oid);
    const AttributeDefinition* definition =
        store_.Classes().FindAttribute(object.classId, request.attribute);
    // A name the object's class does not define fails before any case is resolved.
    if (!definition) {
        ThrowServiceError(DISP_E_MEMBERNOTFOUND, "The class \"" + object.className +
                                                     "\" has no attribute \"" + request.attribute +
                                                     "\"");
    }
    CaseInfo shownCase = CaseSelection::Resolve(store_.Cases(), request.oid, request.caseName);
    // A case that exists but does not apply to this object is rejected here, so no value is read
    // from it.
    if (!store_.Cases().AppliesTo(shownCase.id, request.oid)) {
        ThrowServiceError(E_INVALIDARG, "The case \"" + shownCase.name + "\" does not apply to \"" +
                                            object.name + "\"");
    }
    UnitConversion units(store_.Units(), request.unitSet);

    std::vector<ValueRecord> values;
    // The display-name attribute is taken from the object record, not the attribute store; an
    // empty object name yields no value record.
    if (platform::IEquals(definition->name, kDisplayNameAttribute)) {
        if (!object.name.empty()) {
            values.push_back({request.oid, definition->name, shownCase.id, std::nullopt,
                              AttributeValue::Text(object.name)});
        }
    } else if (definition->isVector) {
        // Elements are numbered 0, 1, 2 in the order GetVector returns them, so request.index
        // picks the element at that position; a three-element vector accepts indices 0 to 2.
        int index = 0;
        for (AttributeValue& element :
             store_.Attributes().GetVector(request.oid, definition->name, shownCase.id)) {
            values.push_back(
                {request.oid, definition->name, shownCase.id, index++, std::move(element)});
        }
    } else if (auto value =
                   store_.Attributes().Get({request.oid, definition->name, shownCase.id})) {
        values.push_back({request.oid, definition->name, shownCase.id, std::nullopt, *value});
    }

    pugi::xml_document document;
    AttributeElementWriter writer(store_, units, request.classView);
    pugi::xml_node attribute;
    // An element index only matters for a vector; on a scalar attribute any index is ignored and
    // the whole value is written.
    if (definition->isVector && request.index >= 0) {
        // For example, index 3 on a vector of 3 elements fails here, before any element row is
        // written.
        if (request.index >= static_cast<int>(values.size())) {
            ThrowServiceError(DISP_E_BADINDEX, "The attribute \"" + definition->name +
                                                   "\" has no element " +
                                                   std::to_string(request.index));
        }
        attribute = writer.WriteElementRow(document, *definition,
                                           values[static_cast<std::size_t>(request.index)]);
    } else {
        attribute = writer.Write(document, *definition, values);
    }
    // The properties go under whichever `Attribute` element was written, so an element row carries
    // them too.
    WriteProperties(attribute, *definition, shownCase, store_.Cases().GoverningCase(request.oid));

    // The default unit follows the shown value: the requested element for an element row,
    // otherwise the first value, or an empty AttributeValue when the attribute has no value.
    if (definition->type == DataType::Real && !definition->dimension.empty()) {
        const Unit* shown = units.ShownUnit(
            *definition, values.empty() ? AttributeValue{}
                                        : values[request.index >= 0 && definition->isVector
                                                     ? static_cast<std::size_t>(request.index)
                                                     : 0]
                                              .value);
        // When no unit can be shown, the XML attribute is written empty rather than left out.
        attribute.append_attribute("DefaultUOMName") = shown ? shown->displayName.c_str() : "";
        // Every unit of the dimension is offered, not only those of the requested unit set.
        for (const Unit* unit : store_.Units().UnitsOf(definition->dimension)) {
            pugi::xml_node option = attribute.append_child("UnitOption");
            option.append_attribute("Name") = unit->name.c_str();
            option.append_attribute("UOMDisplayName") = unit->displayName.c_str();
        }
    }
    // An enumeration name the store does not find still yields `Closed` "False" and no options
    // rather than an error.
    if (definition->type == DataType::Enum) {
        std::optional<Enumeration> enumeration =
            store_.Enumerations().Find(definition->enumeration);
        attribute.append_attribute("Closed") =
            BooleanText(enumeration ? enumeration->isClosed : false);
        for (const std::string& option :
             enumeration ? enumeration->options : std::vector<std::string>{}) {
            pugi::xml_node value = attribute.append_child("EnumerationValue");
            value.append_attribute("Value") = option.c_str();
        }
    }
    // Only the `Attribute` subtree is serialized; the local document just owns the nodes.
    return platform::XmlToString(attribute);
}

} // namespace workspace_server
