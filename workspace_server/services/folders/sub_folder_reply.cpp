/*
 * Builds the sub-folder XML reply by walking a folder's FolderBase members recursively, down to a
 * clamped depth.
 */
#include "workspace_server/services/folders/sub_folder_reply.h"

#include "platform/xml.h"
#include "workspace_server/model/workspace_store.h"

namespace workspace_server {

namespace {

constexpr const char* kFolderClass = "FolderBase";

} // namespace

int SubFolderReply::EffectiveLevels(std::int32_t levels) {
    // Examples: 0 or -3 give 1, 5 gives 5, and 40 gives kMaxLevels (16), which bounds the
    // recursion.
    if (levels < 1) {
        return 1;
    }
    return levels > kMaxLevels ? kMaxLevels : static_cast<int>(levels);
}

std::string SubFolderReply::Build(const ObjectRecord& parent, std::int32_t requestedOid,
                                  std::int32_t levels) {
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("SubFolders");
    // Uses the OID as asked. A request for 0 is answered with ParentOID 0, while members are read
    // from the root folder's own OID.
    root.append_attribute("ParentOID").set_value(requestedOid);
    AppendChildren(root, parent.oid, EffectiveLevels(levels));
    return platform::XmlToString(document);
}

void SubFolderReply::AppendChildren(pugi::xml_node element, Oid folder, int levels) {
    for (const ObjectRecord& child : store_.Folders().Members(folder, kFolderClass)) {
        pugi::xml_node node = element.append_child("Folder");
        node.append_attribute("Name").set_value(child.name.c_str());
        node.append_attribute("OID").set_value(child.oid);
        node.append_attribute("Class").set_value(child.className.c_str());
        // At levels 1 only the direct sub-folders are written; each step down spends one level.
        if (levels > 1) {
            AppendChildren(node, child.oid, levels - 1);
        }
    }
}

} // namespace workspace_server
