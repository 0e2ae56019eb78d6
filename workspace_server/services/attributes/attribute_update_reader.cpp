/*
 * Parses an attribute update message into an AttributeMessage. Read checks the `Attributes` root
 * and its positive OID, then ReadAttributes walks the root's children. Each `Attribute` becomes
 * one AttributeUpdate, and each top-level `Case` hands its name down to the attributes inside it.
 * ReadAttribute decides the update's kind from the presence of a `Vector` child and from the
 * Multiplicity, while ReadValue and ReadVector fill in its values. Any structural fault raises
 * E_INVALIDARG through Malformed, so a message is either read completely or not at all.
 */
#include "workspace_server/services/attributes/attribute_update_reader.h"

#include "platform/text.h"
#include "platform/xml.h"
#include "workspace_server/model/data_type.h"
#include "workspace_server/services/core/service_operation.h"

#include <algorithm>
#include <charconv>

namespace workspace_server {

namespace {

[[noreturn]] void Malformed(const std::string& why) {
    ThrowServiceError(E_INVALIDARG, "The attribute update is not valid: " + why);
}

// An absent XML attribute gives nullopt; a present one must be a whole int32 after trimming
// spaces, so "12 " reads 12 while "", "12a" or a value beyond the int32 range is malformed.
std::optional<std::int32_t> ReadInteger(const pugi::xml_node& node, const char* name) {
    pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute) {
        return std::nullopt;
    }
    std::string_view text = attribute.value();
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    std::int32_t value = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size()) {
        Malformed(std::string(name) + " \"" + attribute.value() + "\" is not a number");
    }
    return value;
}

// Without an explicit IsSet, a value counts as set when it has data, a substitution or a nonzero
// reference; an empty `Data` alone is unset.
bool ReadIsSet(const pugi::xml_node& node, const MessageValue& value) {
    pugi::xml_attribute attribute = node.attribute("IsSet");
    if (!attribute) {
        return !value.data.empty() || !value.substitution.empty() || value.reference != 0;
    }
    std::string_view text = attribute.value();
    // "1", "-1" and "true" in any letter case mean set; "0" and "false" mean unset; anything else
    // is malformed.
    if (text == "1" || text == "-1" || platform::IEquals(text, "true")) {
        return true;
    }
    if (text == "0" || platform::IEquals(text, "false")) {
        return false;
    }
    Malformed(std::string("IsSet \"") + attribute.value() + "\" is neither 1 nor 0");
}

// Missing XML attributes read as empty strings and a missing OID as reference 0; IsSet is read
// last because its default depends on these fields.
MessageValue ReadValue(const pugi::xml_node& node) {
    MessageValue value;
    value.data = node.attribute("Data").value();
    value.units = node.attribute("Units").value();
    value.prefix = node.attribute("Prefix").value();
    value.postfix = node.attribute("Postfix").value();
    value.substitution = node.attribute("Substitution").value();
    value.reference = ReadInteger(node, "OID").value_or(0);
    value.isSet = ReadIsSet(node, value);
    return value;
}

MessageValue ReadElement(const pugi::xml_node& node) {
    MessageValue value = ReadValue(node);
    value.index = ReadInteger(node, "Index");
    // Every element must name its position; no index is inferred from document order.
    if (!value.index) {
        Malformed("an element of the vector has no Index");
    }
    if (*value.index < 0) {
        Malformed("the element index " + std::to_string(*value.index) + " is negative");
    }
    return value;
}

void ReadVector(const pugi::xml_node& vector, AttributeUpdate& update) {
    std::vector<MessageValue> elements;
    for (pugi::xml_node child = vector.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element) {
            elements.push_back(ReadElement(child));
        }
    }
    // Count is optional; without it, the number of element children is taken as the expected
    // count.
    std::optional<std::int32_t> count = ReadInteger(vector, "Count");
    std::size_t expected = count ? static_cast<std::size_t>(std::max(*count, 0)) : elements.size();
    if (count && *count < 0) {
        Malformed("the Count of the vector is negative");
    }
    // One element with an expected count of one is taken as a single-element update at its own
    // Index, whatever that index is; for example, Count="1" with Index="4" updates only element 4
    // rather than replacing the vector.
    if (elements.size() == 1 && expected == 1) {
        update.kind = AttributeUpdate::Kind::Element;
        update.values = std::move(elements);
        return;
    }
    // Otherwise the elements replace the whole vector, and their number must match Count.
    if (elements.size() != expected) {
        Malformed("the vector of \"" + update.name + "\" has Count " + std::to_string(expected) +
                  " but " + std::to_string(elements.size()) + " elements");
    }
    // After sorting, the indices must be exactly 0 to n-1: indices 2, 0, 1 are accepted, while 0,
    // 0, 2 or 0, 1, 3 fail.
    std::sort(elements.begin(), elements.end(),
              [](const MessageValue& a, const MessageValue& b) { return *a.index < *b.index; });
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (*elements[i].index != static_cast<int>(i)) {
            Malformed("the vector of \"" + update.name +
                      "\" must hold the elements 0 to Count - 1, each once");
        }
    }
    update.kind = AttributeUpdate::Kind::Vector;
    update.values = std::move(elements);
}

// The child that carries the value, as the rename sends it (`<String Data=".."/>`): the one
// named by DataType, or, without DataType, the first named after any data type, so that a
// rename without DataType renames rather than empties the name.
pugi::xml_node ValueChild(const pugi::xml_node& node, const std::string& dataType) {
    if (!dataType.empty()) {
        return node.child(dataType.c_str());
    }
    for (pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_element && ParseDataType(platform::BaseName(child))) {
            return child;
        }
    }
    return {};
}

AttributeUpdate ReadAttribute(const pugi::xml_node& node, std::optional<std::string> caseName) {
    AttributeUpdate update;
    update.caseName = std::move(caseName);
    update.name = node.attribute("Name").value();
    if (update.name.empty()) {
        Malformed("an Attribute has no Name");
    }
    update.dataType = node.attribute("DataType").value();
    std::string_view multiplicity = node.attribute("Multiplicity").value();
    // Multiplicity "n" and "x" both mark a vector.
    bool isVector = multiplicity == "n" || multiplicity == "x";

    // A Vector child takes precedence over the Multiplicity, even on an attribute not marked as a
    // vector.
    if (pugi::xml_node vector = node.child("Vector")) {
        ReadVector(vector, update);
        return update;
    }
    // A vector attribute without a Vector child is read as a request to empty the vector, so it
    // must not carry a set value.
    if (isVector) {
        MessageValue value = ReadValue(node);
        if (value.isSet) {
            Malformed("the vector \"" + update.name + "\" carries its values in a Vector element");
        }
        update.kind = AttributeUpdate::Kind::ClearVector;
        return update;
    }
    pugi::xml_node valueNode = ValueChild(node, update.dataType);
    update.kind = AttributeUpdate::Kind::Value;
    // Without a matching value child, the value fields are read from the Attribute element itself.
    update.values.push_back(ReadValue(valueNode ? valueNode : node));
    return update;
}

void ReadAttributes(const pugi::xml_node& parent, const std::optional<std::string>& caseName,
                    AttributeMessage& message) {
    for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) {
            continue;
        }
        std::string_view name = platform::BaseName(child);
        if (name == "Attribute") {
            message.updates.push_back(ReadAttribute(child, caseName));
        } else if (name == "Case" && !caseName) {
            std::string caseOfChild = child.attribute("Name").value();
            if (caseOfChild.empty()) {
                Malformed("a Case has no Name");
            }
            ReadAttributes(child, caseOfChild, message);
        } else {
            Malformed("unexpected element \"" + std::string(name) + "\"");
        }
    }
}

} // namespace

AttributeMessage AttributeUpdateReader::Read(const pugi::xml_document& document) {
    pugi::xml_node root = document.document_element();
    // The root is compared by BaseName, the same way every element name in the message is
    // compared.
    if (platform::BaseName(root) != "Attributes") {
        Malformed("its root element is \"" + std::string(platform::BaseName(root)) +
                  "\", not \"Attributes\"");
    }
    AttributeMessage message;
    std::optional<std::int32_t> oid = ReadInteger(root, "OID");
    // The OID must be present and positive; 0 and negative values are refused.
    if (!oid || *oid <= 0) {
        Malformed("it names no object (OID)");
    }
    message.oid = *oid;
    ReadAttributes(root, std::nullopt, message);
    return message;
}

} // namespace workspace_server
