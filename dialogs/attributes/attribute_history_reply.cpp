/*
 * Parses a history reply into one AttributeChange per element child of the root, keeping reply
 * order.
 */
#include "dialogs/attributes/attribute_history_reply.h"

#include "platform/xml.h"

#include <pugixml.hpp>

std::vector<AttributeChange> ReadAttributeHistory(const std::string& historyReply) {
    std::vector<AttributeChange> changes;
    pugi::xml_document document;
    // Text that does not load gives an empty list rather than an error.
    if (!platform::LoadXml(historyReply, document)) {
        return changes;
    }
    for (const pugi::xml_node& change : document.document_element().children()) {
        if (change.type() == pugi::node_element) {
            // Missing attributes become empty strings; the braces fill the fields in the struct's
            // declared order.
            changes.push_back(
                {change.attribute("NewValue").value(), change.attribute("User").value(),
                 change.attribute("Application").value(), change.attribute("Computer").value(),
                 change.attribute("DateTime").value()});
        }
    }
    return changes;
}
