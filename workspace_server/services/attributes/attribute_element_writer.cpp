/*
 * Serialises an attribute definition and its stored values as pugixml "Attribute" elements. Write
 * is the entry point. Begin writes the definition's metadata; a single value then gets Data and
 * type-specific attributes from WriteValue, while a vector gets a "Vector" child with one element
 * per record via WriteElement. WriteElementRow writes one vector element under its own Attribute
 * with multiplicity "x". Real values pass through UnitConversion for the unit they are shown in,
 * and Object values are written as the referenced object's name looked up in the store.
 */
#include "workspace_server/services/attributes/attribute_element_writer.h"

#include "platform/text.h"
#include "platform/variant.h"
#include "workspace_server/model/workspace_store.h"
#include "workspace_server/services/attributes/unit_conversion.h"

#include <charconv>

namespace workspace_server {

namespace {

const char* BooleanText(bool value) {
    return value ? "True" : "False";
}

bool IsEmpty(const AttributeValue& value) {
    return value == AttributeValue{};
}

} // namespace

AttributeElementWriter::AttributeElementWriter(WorkspaceStore& store, const UnitConversion& units,
                                               std::string view)
    : store_(store), units_(units), view_(std::move(view)) {}

// Writes the parsed date's day count in fixed notation with six decimals, e.g. 45000.5 becomes
// "45000.500000". Text that does not parse is returned unchanged.
std::string AttributeElementWriter::DayNumber(const std::string& storedDate) {
    platform::DateValue date;
    if (!platform::ParseDate(storedDate, date)) {
        return storedDate;
    }
    char text[64];
    auto result = std::to_chars(text, text + sizeof text, date.days, std::chars_format::fixed, 6);
    return std::string(text, result.ptr);
}

// Reference 0 means no object and skips the lookup; a reference that is not found also yields an
// empty name.
std::string AttributeElementWriter::NameOf(Oid oid) {
    std::optional<ObjectRecord> object = oid ? store_.Objects().Find(oid) : std::nullopt;
    return object ? object->name : std::string();
}

// The multiplicity is "1" for a single value, "n" for a vector and "x" for one vector element.
// Column, Table and the class attributes appear only when they apply, and AttributeClassView is
// empty when there is no target class.
pugi::xml_node AttributeElementWriter::Begin(pugi::xml_node parent,
                                             const AttributeDefinition& definition,
                                             const char* multiplicity) {
    pugi::xml_node node = parent.append_child("Attribute");
    node.append_attribute("Name") = definition.name.c_str();
    node.append_attribute("DataType") = std::string(DataTypeName(definition.type)).c_str();
    node.append_attribute("Multiplicity") = multiplicity;
    if (definition.columnPosition) {
        node.append_attribute("Column") = *definition.columnPosition;
    }
    if (definition.type == DataType::Object) {
        if (definition.isTable) {
            node.append_attribute("Table") = "True";
        }
        node.append_attribute("IsAssociation") = BooleanText(definition.isAssociation);
        node.append_attribute("AttributeClass") = definition.targetClass.c_str();
        node.append_attribute("AttributeClassView") =
            definition.targetClass.empty()
                ? ""
                : store_.Classes().DefaultView(definition.targetClass).name.c_str();
    }
    node.append_attribute("IsDeprecated") = BooleanText(definition.isDeprecated);
    node.append_attribute("View") = view_.c_str();
    node.append_attribute("ParentView") = view_.c_str();
    return node;
}

// A null `value` means nothing is stored and is written like an empty value. IsSet also needs a
// value that differs from the default, and for Object a nonzero reference.
void AttributeElementWriter::WriteValue(pugi::xml_node node, const AttributeDefinition& definition,
                                        const AttributeValue* value) {
    const AttributeValue none;
    const AttributeValue& stored = value ? *value : none;
    bool isSet =
        value && !IsEmpty(*value) && (definition.type != DataType::Object || value->reference != 0);
    node.append_attribute("IsSet") = isSet ? "1" : "0";
    switch (definition.type) {
    case DataType::Real: {
        // If the shown unit code is not a known unit, the raw code is written as both Units and
        // UnitsDisplay.
        AttributeValue shown = units_.Shown(definition, stored);
        const Unit* unit = shown.unit.empty() ? nullptr : store_.Units().FindUnit(shown.unit);
        node.append_attribute("Data") = shown.data.c_str();
        node.append_attribute("Units") = unit ? unit->name.c_str() : shown.unit.c_str();
        node.append_attribute("UnitsDisplay") =
            unit ? unit->displayName.c_str() : shown.unit.c_str();
        node.append_attribute("Prefix") = shown.prefix.c_str();
        node.append_attribute("Postfix") = shown.postfix.c_str();
        node.append_attribute("Substitution") = shown.substitution.c_str();
        break;
    }
    case DataType::Integer:
        node.append_attribute("Data") = stored.data.c_str();
        node.append_attribute("Prefix") = stored.prefix.c_str();
        node.append_attribute("Postfix") = stored.postfix.c_str();
        node.append_attribute("Substitution") = stored.substitution.c_str();
        break;
    case DataType::Date:
        node.append_attribute("Data") = stored.data.empty() ? "" : DayNumber(stored.data).c_str();
        break;
    case DataType::Object:
        node.append_attribute("Data") = NameOf(stored.reference).c_str();
        if (stored.reference) {
            node.append_attribute("OID") = stored.reference;
        }
        break;
    case DataType::Binary:
        // Only the size is written, e.g. 12 stored bytes give "<12 bytes>".
        node.append_attribute("Data") =
            stored.data.empty() ? "" : platform::Format("<%zu bytes>", stored.data.size()).c_str();
        break;
    case DataType::String:
        node.append_attribute("Data") = stored.data.c_str();
        // The value once more in the form an update sends it, which readers select by
        // "Attribute[@Name='...']/String[@Data]".
        if (isSet) {
            node.append_child("String").append_attribute("Data") = stored.data.c_str();
        }
        break;
    default:
        node.append_attribute("Data") = stored.data.c_str();
        break;
    }
}

void AttributeElementWriter::WriteElement(pugi::xml_node vector,
                                          const AttributeDefinition& definition,
                                          const ValueRecord& element) {
    // The element is named after the data type, and a record without an index is written as Index
    // 0.
    pugi::xml_node node = vector.append_child(std::string(DataTypeName(definition.type)).c_str());
    node.append_attribute("Index") = element.index.value_or(0);
    if (definition.type == DataType::Object) {
        // An element without IsSet makes no row: a reference to a deleted object is empty.
        std::string name = NameOf(element.value.reference);
        // For Object elements, IsSet and OID are written only for a nonzero reference, and the
        // name goes into both Name and Data.
        if (element.value.reference) {
            node.append_attribute("IsSet") = "1";
            node.append_attribute("OID") = element.value.reference;
        }
        node.append_attribute("Name") = name.c_str();
        node.append_attribute("Data") = name.c_str();
        return;
    }
    // Other element types get IsSet and Data from WriteValue, the same as a single value.
    WriteValue(node, definition, &element.value);
}

pugi::xml_node AttributeElementWriter::Write(pugi::xml_node parent,
                                             const AttributeDefinition& definition,
                                             const std::vector<ValueRecord>& values) {
    pugi::xml_node node = Begin(parent, definition, definition.isVector ? "n" : "1");
    if (!definition.isVector) {
        // A single-valued attribute uses only the first record; any further records are ignored.
        WriteValue(node, definition, values.empty() ? nullptr : &values.front().value);
        return node;
    }
    // A vector counts as set whenever it has an element, even if every element is empty.
    node.append_attribute("IsSet") = values.empty() ? "0" : "1";
    if (definition.type == DataType::Real) {
        // The Units column of a whole vector shows the unit its elements are shown in.
        const Unit* unit =
            units_.ShownUnit(definition, values.empty() ? AttributeValue{} : values.front().value);
        node.append_attribute("Units") = unit ? unit->name.c_str() : "";
        node.append_attribute("UnitsDisplay") = unit ? unit->displayName.c_str() : "";
    }
    pugi::xml_node vector = node.append_child("Vector");
    vector.append_attribute("Count") = static_cast<unsigned>(values.size());
    for (const ValueRecord& element : values) {
        WriteElement(vector, definition, element);
    }
    return node;
}

pugi::xml_node AttributeElementWriter::WriteElementRow(pugi::xml_node parent,
                                                       const AttributeDefinition& definition,
                                                       const ValueRecord& element) {
    // The row wraps its one element in a Vector whose Count is always 1.
    pugi::xml_node node = Begin(parent, definition, "x");
    pugi::xml_node vector = node.append_child("Vector");
    vector.append_attribute("Count") = 1;
    WriteElement(vector, definition, element);
    return node;
}

} // namespace workspace_server
