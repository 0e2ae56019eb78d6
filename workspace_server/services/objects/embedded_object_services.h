/*
 * Declares the embedded server's implementation of IVXObjectServices, together with the
 * integration mode it answers when no exchange hub is set.
 */
#pragma once

#include "server/object_services.h"

namespace workspace_server {

// The object services of the embedded server. The object, claim and naming operations
// are defined in embedded_object_services.cpp, the case operations in
// embedded_case_services.cpp; each runs in RunServiceOperation.
class EmbeddedObjectServices : public IVXObjectServices {
public:
    // Objects (embedded_object_services.cpp).
    HRESULT ObjectCreate(const WorkspacePtr& workspace, const std::string& className,
                         const std::string& text, std::int32_t& newOid) override;
    // `oids` is one Int32 OID or an array of them. Repeated OIDs are ignored, and every target is
    // checked before any is deleted.
    HRESULT DeleteObjects(const WorkspacePtr& workspace, const platform::Variant& oids) override;
    // Clone and copy share one path; they differ only in the clone flag and in the "Clone of" or
    // "Copy of" name. `newOid` is 0 on failure.
    HRESULT ObjectClone(const WorkspacePtr& workspace, std::int32_t oid,
                        std::int32_t& newOid) override;
    HRESULT ObjectCopy(const WorkspacePtr& workspace, std::int32_t oid,
                       std::int32_t& newOid) override;
    // `enumerationName` may name an enumeration or an Enum attribute; on failure `closed` is
    // false.
    HRESULT EnumerationOptions(const WorkspacePtr& workspace, const std::string& enumerationName,
                               bool& closed, platform::VariantArray& options) override;
    HRESULT GetClassName(const WorkspacePtr& workspace, std::int32_t oid,
                         std::string& className) override;
    // Answers 1, or 2 when the project settings name an exchange hub folder; `mode` is set even
    // when the call fails.
    HRESULT GetIntegrationMode(const WorkspacePtr& workspace, std::int32_t& mode) override;
    HRESULT GetObjectName(const WorkspacePtr& workspace, std::int32_t oid,
                          std::string& name) override;
    // With `asCopy` the object may be held by another user, and `resultOid` is the new claimed
    // copy; without it `resultOid` is `oid`.
    HRESULT ClaimObject(const WorkspacePtr& workspace, std::int32_t oid, bool asCopy,
                        std::int32_t& resultOid) override;
    // Fails with E_ACCESSDENIED when another user holds the object, and with E_FAIL when nobody
    // does.
    HRESULT UnclaimObject(const WorkspacePtr& workspace, std::int32_t oid) override;
    // `userName` is set from the object's claim holder only on success; otherwise it is empty.
    HRESULT GetClaimedBy(const WorkspacePtr& workspace, std::int32_t oid,
                         std::string& userName) override;

    // Cases (embedded_case_services.cpp).
    HRESULT CreateGlobalCase(const WorkspacePtr& workspace, const std::string& name,
                             std::int32_t& caseId) override;
    HRESULT DeleteCase(const WorkspacePtr& workspace, const std::string& name) override;
    HRESULT RenameCase(const WorkspacePtr& workspace, const std::string& oldName,
                       const std::string& newName) override;
    HRESULT SetGlobalDefaultCase(const WorkspacePtr& workspace, const std::string& name) override;
    HRESULT CreateLocalCase(const WorkspacePtr& workspace, const std::string& name,
                            const platform::VariantArray& oids, std::int32_t& caseId) override;
    HRESULT ObjectCaseCopy(const WorkspacePtr& workspace, std::int32_t oid, const std::string& text,
                           const std::string& fromCase, const std::string& toCase) override;
    HRESULT ObjectCaseRemove(const WorkspacePtr& workspace, std::int32_t oid,
                             const std::string& caseName) override;
    HRESULT SetGoverningCase(const WorkspacePtr& workspace, const std::string& caseName,
                             const platform::VariantArray& oids) override;
    HRESULT ResetGoverningCase(const WorkspacePtr& workspace,
                               const platform::VariantArray& oids) override;

    // Without an exchange hub the workspace has no engineering framework behind it.
    static constexpr std::int32_t kIntegrationMode = 1;
};

} // namespace workspace_server
