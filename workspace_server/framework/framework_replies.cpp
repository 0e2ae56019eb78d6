/*
 * Turns the XML text of three exchange replies into plain structs: the unreleased list, the
 * unretrieved summary and the hub's release history. Each reader parses through Root, which throws
 * E_INVALIDARG when the root element has another name, then walks only the children it expects. A
 * section that is absent gives an empty list rather than an error. Entry builds one ExchangeEntry
 * from a node's OID, Name and Class attributes, and ForEachEntry keeps only element children that
 * carry an OID.
 */
#include "workspace_server/framework/framework_replies.h"

#include "platform/xml.h"
#include "workspace_server/services/core/service_operation.h"

#include <pugixml.hpp>
#include <string_view>

namespace workspace_server::framework_replies {
namespace {

// The returned node belongs to the document passed in, so the caller must keep that document alive
// for as long as it uses the root.
pugi::xml_node Root(const std::string& reply, pugi::xml_document& document,
                    std::string_view expected) {
    ParseRequest(reply, document);
    pugi::xml_node root = document.document_element();
    if (platform::BaseName(root) != expected) {
        ThrowServiceError(E_INVALIDARG,
                          "The exchange reply is not \"" + std::string(expected) + "\"");
    }
    return root;
}

// A missing attribute reads as 0 or as empty text, so an entry without a Name still appears, with
// an empty name.
ExchangeEntry Entry(pugi::xml_node node, const std::string& folder = {}) {
    return {node.attribute("OID").as_int(), node.attribute("Name").as_string(),
            node.attribute("Class").as_string(), folder};
}

// The children that name an object: those with an OID.
template <typename Visit>
void ForEachEntry(pugi::xml_node parent, Visit visit) {
    for (pugi::xml_node child : parent.children()) {
        if (child.type() == pugi::node_element && child.attribute("OID")) {
            visit(child);
        }
    }
}

} // namespace

std::vector<ExchangeEntry> ReadUnreleased(const std::string& reply) {
    pugi::xml_document document;
    pugi::xml_node root = Root(reply, document, "UnreleasedDataSummary");
    std::vector<ExchangeEntry> entries;
    for (pugi::xml_node item : root.children("Item")) {
        // A Folder item is a group, not an entry: its children with an OID are listed under the
        // folder's name, and the folder item itself is not added.
        if (std::string_view(item.attribute("Class").as_string()) == "Folder") {
            const std::string folder = item.attribute("Name").as_string();
            ForEachEntry(item,
                         [&](pugi::xml_node node) { entries.push_back(Entry(node, folder)); });
        } else if (item.attribute("OID")) {
            entries.push_back(Entry(item));
        }
    }
    return entries;
}

UnretrievedSummary ReadUnretrieved(const std::string& reply) {
    pugi::xml_document document;
    pugi::xml_node root = Root(reply, document, "UnretrievedDataSummary");
    UnretrievedSummary summary;
    // child() returns an empty node when the element is absent, and an empty node has no children,
    // so a missing section leaves its list empty.
    ForEachEntry(root.child("UnretrievedItems"),
                 [&](pugi::xml_node node) { summary.folders.push_back(Entry(node)); });
    ForEachEntry(root.child("ReleasedDocuments"),
                 [&](pugi::xml_node node) { summary.documents.push_back(Entry(node)); });
    return summary;
}

std::vector<HubRelease> ReadReleases(const std::string& reply) {
    pugi::xml_document document;
    pugi::xml_node root = Root(reply, document, "Releases");
    std::vector<HubRelease> releases;
    for (pugi::xml_node node : root.children("Release")) {
        // ID is read as a 64-bit value to match HubRelease::id. The items list starts empty and is
        // filled below.
        HubRelease release{
            node.attribute("ID").as_llong(),          node.attribute("Workspace").as_string(),
            node.attribute("Discipline").as_string(), node.attribute("ReleasedBy").as_string(),
            node.attribute("ReleasedAt").as_string(), {}};
        for (pugi::xml_node item : node.children("Item")) {
            // Release items are keyed by ReleasedOID rather than OID, and they carry no folder.
            release.items.push_back({item.attribute("ReleasedOID").as_int(),
                                     item.attribute("Name").as_string(),
                                     item.attribute("Class").as_string(),
                                     {}});
        }
        releases.push_back(std::move(release));
    }
    return releases;
}

} // namespace workspace_server::framework_replies
