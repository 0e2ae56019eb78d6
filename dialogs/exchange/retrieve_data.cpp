/*
 * Turns a "RetrieveData" reply into a CRetrieveCorrelation, in document order. Each "Object" child
 * becomes a RetrievableItem with its candidates and class icon, and each "DamagedRelease" child
 * becomes a DamagedRelease. Errors are raised in the caller's scope. An item or release is handed
 * over only after it is read whole, so a raise inside one leaves only those before it.
 */
#include "dialogs/exchange/retrieve_data.h"

#include "dialogs/exchange/class_icon_chooser.h"
#include "dialogs/exchange/exchange_reply.h"
#include "dialogs/exchange/retrieve_correlation.h"
#include "foundation/com_exception.h"
#include "platform/text.h"
#include "platform/xml.h"

namespace retrieve_data {
namespace {

using exchange_reply::ForEachElement;
using exchange_reply::Oid;

bool Named(const pugi::xml_node& node, const char* name) {
    return platform::IEquals(platform::BaseName(node), name);
}

void AddCandidate(const pugi::xml_node& node, RetrievableItem& item, VXComException& scope) {
    // A candidate whose OID reads as 0 is dropped without an error; a missing Name attribute gives
    // an empty name.
    if (std::int32_t oid = Oid(node, "OID", scope); oid != 0) {
        item.candidates.push_back({oid, node.attribute("Name").value()});
    }
}

// Candidates come as the children of "CorrelateCandidates"; one that carries an OID itself is
// a candidate too.
void ReadCandidates(const pugi::xml_node& list, RetrievableItem& item, VXComException& scope) {
    if (list.attribute("OID")) {
        AddCandidate(list, item, scope);
    }
    ForEachElement(list,
                   [&](const pugi::xml_node& candidate) { AddCandidate(candidate, item, scope); });
}

RetrievableItem Item(const pugi::xml_node& node, CClassIconChooser& icons, VXComException& scope) {
    RetrievableItem item;
    item.name = node.attribute("Name").value();
    item.oid = exchange_reply::HubNumber(node, "OID", scope);
    // This is raised before the item is returned to Parse, so the item never reaches the
    // correlation.
    if (item.oid == 0) {
        scope.Raise(VX_HERE, E_FAIL, "The retrievable item \"%s\" has no OID", item.name.c_str());
    }
    // The proposal may name an object missing from the candidates read below;
    // CRetrieveCorrelation::Add appends it then.
    item.autoOid = Oid(node, "AutoCorrelateOID", scope);
    item.className = node.attribute("Class").value();
    item.icon = icons.IconOf(item.className);
    // Every "CorrelateCandidates" child adds to the same list; other children are ignored.
    ForEachElement(node, [&](const pugi::xml_node& child) {
        if (Named(child, "CorrelateCandidates")) {
            ReadCandidates(child, item, scope);
        }
    });
    return item;
}

DamagedRelease Damaged(const pugi::xml_node& node, VXComException& scope) {
    DamagedRelease release;
    release.id = exchange_reply::HubNumber(node, "ID", scope);
    if (release.id == 0) {
        scope.Raise(VX_HERE, E_FAIL, "A damaged release has no ID");
    }
    release.workspace = node.attribute("Workspace").value();
    release.discipline = node.attribute("Discipline").value();
    release.releasedAt = node.attribute("ReleasedAt").value();
    return release;
}

} // namespace

void Parse(const std::string& reply, CClassIconChooser& icons, CRetrieveCorrelation& correlation,
           VXComException& scope) {
    pugi::xml_document document;
    pugi::xml_node root = exchange_reply::Root(reply, "RetrieveData", document, scope);
    ForEachElement(root, [&](const pugi::xml_node& child) {
        if (Named(child, "Object")) {
            // Order matters here: when two objects propose the same existing object, the earlier
            // one gets it.
            correlation.Add(Item(child, icons, scope));
        } else if (Named(child, "DamagedRelease")) {
            correlation.AddDamaged(Damaged(child, scope));
        }
    });
}

} // namespace retrieve_data
