#pragma once

#include "server/package_components.h"
#include "workspace_server/model/model_types.h"

#include <unordered_set>
#include <vector>

namespace workspace_server {

// The package service of the embedded server (PROTOCOL.md, "Packages"). Created for one
// use: the objects added are exported together.
class EmbeddedPackageService : public IVXPackageService {
public:
    HRESULT AddObject(std::int32_t oid) override;
    HRESULT Export(const WorkspacePtr& workspace, const platform::VariantArray& options,
                   const std::string& texts, std::string& packageText) override;
    HRESULT Import(const WorkspacePtr& workspace, const std::string& entryText,
                   const platform::Variant& secondValue, std::int32_t targetFolderOid,
                   std::int32_t flags, std::string& messageText) override;
    HRESULT ImportText(const WorkspacePtr& workspace, const std::string& packageText,
                       std::int32_t targetFolderOid, std::string& messageText) override;

    // The message an export answers instead of a package when no object was added.
    static constexpr const char* kNothingToExport =
        "There is nothing to export: no objects were chosen.";

private:
    std::vector<Oid> objects_; // in the order added, each once
    std::unordered_set<Oid> added_;
};

} // namespace workspace_server
