/*
 * Turns the server's enumeration replies into plain values: the open enumerations with each one's
 * XML kept as text, the options of one enumeration, and a usage report. Every parser loads through
 * Load, which treats blank text as an empty document and raises in the caller's scope for text
 * that is not XML. Only element children of the root are read, so comments and text between them
 * are skipped. Open enumerations and usage check the root name; options accept any root.
 */
#include "dialogs/reference/enumeration_reply.h"

#include "foundation/com_exception.h"
#include "platform/text.h"
#include "platform/variant.h"
#include "platform/xml.h"

#include <pugixml.hpp>

namespace enumeration_reply {
namespace {

// An empty reply is a valid answer that holds nothing; text that is not XML is a failure.
void Load(const std::string& text, pugi::xml_document& document, VXComException& scope) {
    // Blank text leaves the document empty; its document_element() is then a null node with an
    // empty name and no children, so every caller returns its empty result.
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
        return;
    }
    platform::XmlLoadResult loaded = platform::LoadXml(text, document);
    if (!loaded) {
        scope.Raise(VX_HERE, E_FAIL, "%s", loaded.error.c_str());
    }
}

} // namespace

// A missing attribute is false; otherwise the text goes through a variant Bool conversion, and
// text that does not convert is false as well.
bool Flag(const pugi::xml_attribute& attribute) {
    if (!attribute) {
        return false;
    }
    platform::Variant value;
    return Succeeded(platform::ChangeType(platform::Variant(std::string(attribute.value())),
                                          platform::VarType::Bool, value)) &&
           value.Bool();
}

OpenEnumerationsReply ParseOpenEnumerations(const std::string& reply, VXComException& scope) {
    pugi::xml_document document;
    Load(reply, document, scope);
    OpenEnumerationsReply parsed;
    pugi::xml_node root = document.document_element();
    // A foreign root returns the defaults: no enumerations and no modify right.
    if (!platform::IEquals(root.name(), "OpenEnumerations")) {
        return parsed;
    }
    parsed.modifyEnumerations = Flag(root.attribute("ModifyEnumerations"));
    for (pugi::xml_node child : root.children()) {
        if (child.type() == pugi::node_element) {
            // A missing Name gives an empty string; the whole element is serialized so it can be
            // parsed again when chosen.
            parsed.enumerations.push_back(
                {child.attribute("Name").value(), platform::XmlToString(child)});
        }
    }
    return parsed;
}

std::vector<EnumerationOption> ParseOptions(const std::string& enumerationXml,
                                            VXComException& scope) {
    pugi::xml_document document;
    Load(enumerationXml, document, scope);
    std::vector<EnumerationOption> options;
    for (pugi::xml_node option : document.document_element().children()) {
        if (option.type() == pugi::node_element) {
            options.push_back(
                {option.attribute("Option").value(), Flag(option.attribute("IsExtension"))});
        }
    }
    return options;
}

std::string UsageReport(const std::string& reply, const std::string& option,
                        VXComException& scope) {
    pugi::xml_document document;
    Load(reply, document, scope);
    pugi::xml_node root = document.document_element();
    std::string report;
    if (platform::IEquals(root.name(), "EnumerationUsage")) {
        for (pugi::xml_node use : root.children()) {
            if (use.type() == pugi::node_element) {
                report += std::string(use.attribute("UsedBy").value()) + "\n";
            }
        }
    }
    // No uses, or a foreign root, gives the fixed message; uses A and B for option X give "Results
    // found for option X are:\nA\nB\n".
    if (report.empty()) {
        return "There is no current usage of this enumeration option";
    }
    return "Results found for option " + option + " are:\n" + report;
}

} // namespace enumeration_reply
