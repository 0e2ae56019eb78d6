/*
 * Turns the unreleased and unretrieved summary replies into summary structures. It walks element
 * children only and matches element names without regard to case. Each document entry gets its
 * name, OID, released OID, class and an icon from the shared chooser. Folders get a name and an
 * OID, with the class fixed as Folder. Both parsers set complete as their last step.
 */
#include "dialogs/exchange/exchange_summaries.h"

#include "dialogs/exchange/class_icon_chooser.h"
#include "dialogs/exchange/exchange_reply.h"
#include "platform/text.h"
#include "platform/xml.h"

#include <algorithm>

using exchange_reply::ForEachElement;

bool UnreleasedSummary::HoldsUnreleased() const {
    // True when there is an unassigned entry or any folder holds a document. Empty folders and the
    // released list do not count.
    return !unassigned.empty() ||
           std::any_of(folders.begin(), folders.end(),
                       [](const SummaryFolder& group) { return !group.documents.empty(); });
}

namespace exchange_summaries {
namespace {

SummaryEntry Entry(const pugi::xml_node& node, CClassIconChooser& icons, VXComException& scope) {
    SummaryEntry entry;
    entry.name = node.attribute("Name").value();
    entry.oid = exchange_reply::Oid(node, "OID", scope);
    entry.releasedOid = exchange_reply::HubNumber(node, "ReleasedOID", scope);
    entry.className = node.attribute("Class").value();
    // Called for every entry; the chooser's cache means each class name is classified once per
    // chooser.
    entry.icon = icons.IconOf(entry.className);
    return entry;
}

SummaryEntry Folder(const pugi::xml_node& node, VXComException& scope) {
    SummaryEntry entry;
    entry.name = node.attribute("Name").value();
    entry.oid = exchange_reply::Oid(node, "OID", scope);
    entry.className = "Folder";
    return entry;
}

bool Named(const pugi::xml_node& node, const char* name) {
    return platform::IEquals(platform::BaseName(node), name);
}

void ReadItem(const pugi::xml_node& item, CClassIconChooser& icons, UnreleasedSummary& summary,
              VXComException& scope) {
    // Items whose Class is not Folder (compared without case) are loose documents. A Folder item
    // opens a group whose element children become its documents.
    if (!platform::IEquals(item.attribute("Class").value(), "Folder")) {
        summary.unassigned.push_back(Entry(item, icons, scope));
        return;
    }
    summary.folders.push_back({Folder(item, scope), {}});
    ForEachElement(item, [&](const pugi::xml_node& document) {
        // back() is the group pushed just above, so these documents land in the folder being read.
        summary.folders.back().documents.push_back(Entry(document, icons, scope));
    });
}

} // namespace

void ParseUnreleased(const std::string& reply, CClassIconChooser& icons, UnreleasedSummary& summary,
                     VXComException& scope) {
    pugi::xml_document document;
    pugi::xml_node root = exchange_reply::Root(reply, "UnreleasedDataSummary", document, scope);
    ForEachElement(root, [&](const pugi::xml_node& child) {
        if (Named(child, "Item")) {
            ReadItem(child, icons, summary, scope);
        } else if (Named(child, "ReleasedDocuments")) {
            // Other element names under the root are skipped, and released documents go to their
            // own list.
            ForEachElement(child, [&](const pugi::xml_node& released) {
                summary.released.push_back(Entry(released, icons, scope));
            });
        }
    });
    summary.complete = true;
}

void ParseUnretrieved(const std::string& reply, CClassIconChooser& icons,
                      UnretrievedSummary& summary, VXComException& scope) {
    pugi::xml_document document;
    pugi::xml_node root = exchange_reply::Root(reply, "UnretrievedDataSummary", document, scope);
    ForEachElement(root, [&](const pugi::xml_node& child) {
        if (Named(child, "UnretrievedItems")) {
            // Each element child of UnretrievedItems is read as a folder, without checking its
            // class, and its own children are not read.
            ForEachElement(child, [&](const pugi::xml_node& folder) {
                summary.folders.push_back(Folder(folder, scope));
            });
        } else if (Named(child, "ReleasedDocuments")) {
            ForEachElement(child, [&](const pugi::xml_node& released) {
                summary.documents.push_back(Entry(released, icons, scope));
            });
        }
    });
    summary.complete = true;
}

} // namespace exchange_summaries
