#pragma once

#include "server/package_components.h"

#include <cstddef>

namespace workspace_server {

// The XMpLant import of the embedded server (PROTOCOL.md, "XMpLant import").
class EmbeddedXMpLantImport : public IVXXMpLantImport {
public:
    // The largest plant model file read: it is parsed in memory.
    static constexpr std::size_t kMaxFileBytes = std::size_t{256} << 20;

    HRESULT ImportXMpLant(const WorkspacePtr& workspace, const std::string& filePath,
                          std::int32_t targetFolderOid, std::string& messageText) override;
};

} // namespace workspace_server
