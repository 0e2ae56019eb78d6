/*
 * Declares the interface for files held by workspace objects: AddFile reads a file from a path and
 * answers the new object's OID, which the check-out, check-in, undo and GetFile calls then take.
 */
#pragma once

#include "platform/variant.h"
#include "server/workspace.h"

#include <cstdint>
#include <string>

// Files held by workspace objects. The OID comes first and the workspace object last.
class IVXFileServices : public virtual platform::Component {
public:
    virtual HRESULT AddFile(const std::string& path, std::int32_t flags,
                            const WorkspacePtr& workspace, std::int32_t& newOid) = 0;
    // The answer is a Variant, so this signature does not fix its type.
    virtual HRESULT CheckoutFile(std::int32_t oid, const WorkspacePtr& workspace,
                                 platform::Variant& answer) = 0;
    virtual HRESULT CheckinFile(std::int32_t oid, const WorkspacePtr& workspace) = 0;
    // GetFile takes its own flags and the target path that receives the object's file.
    virtual HRESULT GetFile(std::int32_t oid, std::int32_t flags, const std::string& targetPath,
                            const WorkspacePtr& workspace) = 0;
    virtual HRESULT UndoFileCheckOut(std::int32_t oid, const WorkspacePtr& workspace) = 0;
};
