/*
 * Builds the deep folder listing by starting at one folder and recursing into every member folder.
 * Each datasheet or diagram member adds one Document element. Build resets the seen_ set, which
 * makes each object appear once and stops the walk when a folder is reached a second time.
 */
#include "workspace_server/services/documents/document_folder_contents.h"

#include "platform/xml.h"
#include "workspace_server/model/workspace_store.h"

namespace workspace_server {

void DocumentFolderContents::Walk(pugi::xml_node root, Oid folder) {
    ClassModel& classes = store_.Classes();
    for (const ObjectRecord& member : store_.Folders().Members(folder)) {
        // The starting folder, or a member already reached through another folder, is skipped
        // before any class test. Without this check a folder filed inside itself would recurse
        // forever.
        if (!seen_.insert(member.oid).second) {
            continue;
        }
        if (classes.IsDerived(member.className, "FolderBase")) {
            Walk(root, member.oid);
        } else if (classes.IsDerived(member.className, "Datasheet") ||
                   classes.IsDerived(member.className, "Diagram")) {
            pugi::xml_node element = root.append_child("Document");
            element.append_attribute("OID").set_value(std::to_string(member.oid).c_str());
            element.append_attribute("Name").set_value(member.name.c_str());
            element.append_attribute("Class").set_value(member.className.c_str());
        }
    }
}

std::string DocumentFolderContents::Build(const ObjectRecord& folder, std::int32_t requestedOid) {
    seen_ = {folder.oid};
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("DocumentFolderContents");
    root.append_attribute("OID").set_value(std::to_string(requestedOid).c_str());
    Walk(root, folder.oid);
    return platform::XmlToString(document);
}

} // namespace workspace_server
