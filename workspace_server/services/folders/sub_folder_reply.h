#pragma once

#include "workspace_server/model/object_record.h"

#include <cstdint>
#include <pugixml.hpp>
#include <string>

namespace workspace_server {

class WorkspaceStore;

// The sub-folder reply the folder tree reads: a "SubFolders" element (its "ParentOID"
// is the OID asked for, 0 for the root) holding a "Folder" element per sub-folder with
// "Name", "OID" and "Class", each holding its own sub-folders, `levels` deep.
// Sub-folders are the members of classes derived from "FolderBase", in filing order.
class SubFolderReply {
public:
    static constexpr int kMaxLevels = 16;

    explicit SubFolderReply(WorkspaceStore& store) : store_(store) {}

    // A level count below 1 means 1; one above kMaxLevels means kMaxLevels.
    std::string Build(const ObjectRecord& parent, std::int32_t requestedOid, std::int32_t levels);

    static int EffectiveLevels(std::int32_t levels);

private:
    void AppendChildren(pugi::xml_node element, Oid folder, int levels);

    WorkspaceStore& store_;
};

} // namespace workspace_server
