#pragma once

#include "workspace_server/services/plant_breakdown/pbs_templates.h"

#include <string>
#include <vector>

namespace workspace_server {

// The GetFolderInfoForPbs reply: the template items a folder offers (PbsTemplates), one
// element each, every one with the same four children in the same order, so that a
// client selecting "//Name", "//DisplayName", "//ConfigTemplateName" and "//OID" can
// match the lists by position:
//
//   <PbsFolderInfo FolderOID="31" FolderClass="PbsV2Container">
//     <TemplateItem><Name>Area Template</Name><DisplayName>New Area</DisplayName>
//       <ConfigTemplateName>Standard Breakdown</ConfigTemplateName><OID>27</OID>
//       <Level>Area</Level></TemplateItem>
//   </PbsFolderInfo>
std::string PbsFolderInfoReply(const ObjectRecord& folder, Oid askedOid,
                               const std::vector<PbsTemplateItem>& items);

} // namespace workspace_server
