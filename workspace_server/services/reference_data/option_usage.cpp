/*
 * Gathers every stored value holding one option, with its object and a readable description, once
 * at construction. RequireChangeable checks that fixed list against claims and write rights before
 * a change. Reply renders the same list as XML, so both see the values as they stood when the
 * OptionUsage was built.
 */
#include "workspace_server/services/reference_data/option_usage.h"

#include "platform/xml.h"
#include "workspace_server/model/workspace_store.h"
#include "workspace_server/services/core/service_operation.h"
#include "workspace_server/services/objects/claim_rules.h"
#include "workspace_server/services/objects/write_rights.h"

#include <pugixml.hpp>
#include <unordered_set>

namespace workspace_server {

OptionUsage::OptionUsage(WorkspaceStore& store, std::string_view enumeration,
                         std::string_view option)
    : store_(store), option_(option) {
    // Each value record gives one entry, so an object holding the option in several cases,
    // attributes or vector elements appears several times.
    for (ValueRecord& value : store.Attributes().HoldingOption(enumeration, option)) {
        ObjectRecord object = store.Objects().Get(value.oid);
        std::string usedBy = Describe(value, object);
        uses_.push_back({std::move(value), std::move(object), std::move(usedBy)});
    }
}

std::string OptionUsage::Describe(const ValueRecord& value, const ObjectRecord& object) const {
    const AttributeDefinition* definition =
        store_.Classes().FindAttribute(object.classId, value.attribute);
    // Falls back to the stored attribute name when the class has no definition for it or the
    // display name is empty.
    std::string attribute =
        definition && !definition->displayName.empty() ? definition->displayName : value.attribute;
    // An unnamed object is shown by its oid: oid 42 reads "#42 (...)".
    std::string text = (object.name.empty() ? "#" + std::to_string(object.oid) : object.name) +
                       " (" + store_.Classes().Get(object.classId).displayName + "): " + attribute;
    if (value.index) {
        // The stored index counts from 0 and the description from 1, so index 1 reads "element 2".
        text += ", element " + std::to_string(*value.index + 1);
    }
    return text + " in case " + store_.Cases().Get(value.caseId).name;
}

void OptionUsage::RequireChangeable(const std::string& user, std::string_view action) const {
    std::string blocked;
    std::unordered_set<Oid> named;
    ClaimRules claims(user);
    WriteRights rights(store_, user);
    for (const OptionUse& use : uses_) {
        // An object is named once however many of its values hold the option; insert answers false
        // for an oid already seen.
        if (!named.insert(use.object.oid).second) {
            continue;
        }
        // A claim by another user wins over missing write rights, so each object gets one reason.
        if (claims.IsClaimedByOther(use.object)) {
            blocked += (blocked.empty() ? "" : ", ") + use.object.name + " (claimed by " +
                       use.object.claimedBy + ")";
        } else if (!rights.MayChange(use.object)) {
            blocked += (blocked.empty() ? "" : ", ") + use.object.name + " (owned by " +
                       use.object.owner + ", who has not given you the right to change it)";
        }
    }
    // The error comes only after every use is scanned, so one message lists all blocked objects,
    // comma-separated.
    if (!blocked.empty()) {
        ThrowServiceError(E_ACCESSDENIED,
                          "The option \"" + option_ + "\" cannot be " + std::string(action) +
                              ": objects that use it cannot be changed by you: " + blocked);
    }
}

std::string OptionUsage::Reply() const {
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("EnumerationUsage");
    for (const OptionUse& use : uses_) {
        pugi::xml_node node = root.append_child("Use");
        node.append_attribute("UsedBy") = use.usedBy.c_str();
        node.append_attribute("OID") = use.object.oid;
        node.append_attribute("Attribute") = use.value.attribute.c_str();
        node.append_attribute("CaseID") = use.value.caseId;
        if (use.value.index) {
            node.append_attribute("Index") = *use.value.index;
        }
    }
    return platform::XmlToString(root);
}

} // namespace workspace_server
