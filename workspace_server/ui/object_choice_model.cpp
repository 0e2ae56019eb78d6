/*
 * Turns object records into a ChoiceList with columns Name, Class and Claimed By, keyed by OID
 * text, and keeps each row's real name aside in names_. Selections come back as OIDs parsed from
 * the keys, as names by row, or as an XML Select element of OIDs. LoadOfClass checks that the
 * class exists, then hands that class's objects to Load.
 */
#include "workspace_server/ui/object_choice_model.h"

#include "platform/text.h"
#include "platform/xml.h"
#include "workspace_server/model/workspace_store.h"
#include "workspace_server/services/core/service_operation.h"
#include "workspace_server/ui/ui_text.h"

#include <algorithm>
#include <charconv>
#include <pugixml.hpp>

namespace workspace_server {

ObjectChoiceModel::ObjectChoiceModel() : list_({"Name", "Class", "Claimed By"}) {}

void ObjectChoiceModel::Load(const std::vector<ObjectRecord>& objects, ClassModel& classes) {
    // Entry points into the caller's vector, which lives through the sort and the loop below.
    struct Entry {
        QString sortKey;
        const ObjectRecord* object;
    };
    std::vector<Entry> entries;
    entries.reserve(objects.size());
    for (const ObjectRecord& object : objects) {
        entries.push_back({ToQString(object.name), &object});
    }
    // Case-insensitive and stable: names "beta", "Alpha", "alpha" come out as "Alpha", "alpha",
    // "beta", with equal names keeping their input order.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.sortKey.compare(b.sortKey, Qt::CaseInsensitive) < 0;
    });
    // names_ is rebuilt in the same order as the rows, so row i of the list matches names_[i].
    list_.Clear();
    names_.clear();
    for (const Entry& entry : entries) {
        const ObjectRecord& object = *entry.object;
        // A class missing from the model shows the record's className instead of a display name.
        const ClassInfo* info = classes.Find(object.classId);
        std::string name =
            object.name.empty() ? platform::Format("OID - %d", object.oid) : object.name;
        list_.Add({std::to_string(object.oid),
                   {name, info ? info->displayName : object.className, object.claimedBy}});
        // The stored name, not the shown one, so SelectedNames gives an empty text for an unnamed
        // object.
        names_.push_back(object.name);
    }
}

void ObjectChoiceModel::LoadOfClass(WorkspaceStore& store, const std::string& className) {
    if (!store.Classes().Find(className)) {
        ThrowServiceError(E_INVALIDARG, "There is no class named \"" + className + "\"");
    }
    Load(store.Objects().OfClass(className), store.Classes());
}

void ObjectChoiceModel::Restart() {
    list_.SetFilter("");
    list_.ClearSelection();
}

std::vector<Oid> ObjectChoiceModel::SelectedOids() const {
    std::vector<Oid> oids;
    for (const std::string& key : list_.SelectedKeys()) {
        Oid oid = 0;
        // Keys are the decimal OIDs written by Load, so "12" gives 12; a key that does not parse
        // leaves 0.
        std::from_chars(key.data(), key.data() + key.size(), oid);
        oids.push_back(oid);
    }
    return oids;
}

std::vector<std::string> ObjectChoiceModel::SelectedNames() const {
    std::vector<std::string> names;
    for (int row : list_.Selected()) {
        // Selected rows index names_ directly, which relies on the row order Load built.
        names.push_back(names_[static_cast<std::size_t>(row)]);
    }
    return names;
}

std::string ObjectChoiceModel::SelectionText() const {
    pugi::xml_document document;
    pugi::xml_node select = document.append_child("Select");
    for (Oid oid : SelectedOids()) {
        // Each chosen OID becomes an Option with a Value attribute, in the order SelectedKeys
        // gives.
        select.append_child("Option").append_attribute("Value").set_value(oid);
    }
    return platform::XmlToString(document);
}

} // namespace workspace_server
