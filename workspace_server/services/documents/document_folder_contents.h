#pragma once

#include "workspace_server/model/object_record.h"

#include <pugixml.hpp>
#include <set>
#include <string>

namespace workspace_server {

class WorkspaceStore;

// The reply of GetDocumentFolderContentDeep: every datasheet and diagram filed in a folder
// or in any folder below it, each once, depth-first in filing order:
//   <DocumentFolderContents OID="12"><Document OID="57" Name="DS-P-101A" Class="Datasheet"/>
//   ...</DocumentFolderContents>
// "OID" of the root is the OID as asked (0 for the root folder). Only folders are walked
// into (a pipe holds components, not documents).
class DocumentFolderContents {
public:
    explicit DocumentFolderContents(WorkspaceStore& store) : store_(store) {}

    std::string Build(const ObjectRecord& folder, std::int32_t requestedOid);

private:
    void Walk(pugi::xml_node root, Oid folder);

    WorkspaceStore& store_;
    std::set<Oid> seen_;
};

} // namespace workspace_server
