#pragma once

#include <cstdint>
#include <pugixml.hpp>
#include <string>

struct VXComException;

// What the three exchange replies share: the strict loading with the expected root, and
// OIDs read whole.
namespace exchange_reply {

// The reply's root element. Text that is not XML, or XML with another root, raises E_FAIL
// in `scope`.
pugi::xml_node Root(const std::string& reply, const char* rootName, pugi::xml_document& document,
                    VXComException& scope);

// The attribute as a number from 0 to `max`: 0 when it is missing or empty; any other text
// raises E_FAIL in `scope` (an OID read wrongly would name another object).
std::int64_t Number(const pugi::xml_node& node, const char* attribute, std::int64_t max,
                    VXComException& scope);

// An OID of this workspace.
inline std::int32_t Oid(const pugi::xml_node& node, const char* attribute, VXComException& scope) {
    return static_cast<std::int32_t>(Number(node, attribute, INT32_MAX, scope));
}

// A number the hub gives: a released object's OID, a release's ID.
inline std::int64_t HubNumber(const pugi::xml_node& node, const char* attribute,
                              VXComException& scope) {
    return Number(node, attribute, INT64_MAX, scope);
}

// The element children of `parent`, each given to `visit`.
template <class Visit>
void ForEachElement(const pugi::xml_node& parent, Visit&& visit) {
    for (pugi::xml_node child : parent.children()) {
        if (child.type() == pugi::node_element) {
            visit(child);
        }
    }
}

} // namespace exchange_reply
