/*
 * Turns an object's general properties into XML. Build looks up the object's class, the object it
 * was cloned from, its governing case and the folders that hold it, then appends one Property
 * element per row in a fixed order and returns the document text.
 */
#include "workspace_server/services/objects/object_properties_reply.h"

#include "platform/xml.h"
#include "workspace_server/model/workspace_store.h"

#include <pugixml.hpp>

namespace workspace_server {

namespace {

const char* YesNo(bool value) {
    return value ? "Yes" : "No";
}

// An empty timestamp stays empty rather than becoming " UTC", so a blank date shows blank. Any
// other text is returned as the workspace stored it, with " UTC" appended.
std::string Utc(const std::string& timestamp) {
    return timestamp.empty() ? timestamp : timestamp + " UTC";
}

} // namespace

std::string ObjectPropertiesReply::Build(const ObjectRecord& object) {
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("ObjectProperties");
    auto add = [&](const char* name, const std::string& value) {
        pugi::xml_node property = root.append_child("Property");
        property.append_attribute("Name").set_value(name);
        property.append_attribute("Value").set_value(value.c_str());
    };
    const ClassInfo& classInfo = store_.Classes().Get(object.classId);
    std::string cloneOf;
    // cloneOf stays empty when the object is not a clone. When the source object no longer exists,
    // Find yields nothing and the row reads only " (OID 42)" with the number.
    if (object.cloneOf) {
        std::optional<ObjectRecord> original = store_.Objects().Find(object.cloneOf);
        cloneOf = (original ? original->name : std::string()) + " (OID " +
                  std::to_string(object.cloneOf) + ")";
    }

    add("Name", object.name);
    add("OID", std::to_string(object.oid));
    add("Class", classInfo.displayName);
    add("Class Name", classInfo.name);
    add("Owner", object.owner);
    add("Created", Utc(object.createdAt));
    add("Modified", Utc(object.modifiedAt));
    // The status comes from IsClaimed, while "Claimed By" and "Claimed On" show the stored fields
    // as they are.
    add("Claim Status", object.IsClaimed() ? "Claimed" : "Not Claimed");
    add("Claimed By", object.claimedBy);
    add("Claimed On", Utc(object.claimedAt));
    add("Locked", YesNo(object.IsLocked()));
    add("Locked By", object.lockedBy);
    add("Shared", YesNo(object.isShared));
    add("In Scope", YesNo(object.inScope));
    add("Clone Of", cloneOf);
    add("Governing Case", store_.Cases().GoverningCase(object.oid).name);
    // Only the count of folders that hold the object is shown, not their names.
    add("Folders", std::to_string(store_.Folders().ContainersOf(object.oid).size()));
    return platform::XmlToString(document);
}

} // namespace workspace_server
