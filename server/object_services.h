#pragma once

#include "platform/variant.h"
#include "platform/variant_array.h"
#include "server/workspace.h"

#include <cstdint>
#include <string>

// Objects, cases and claims.
class IVXObjectServices : public virtual platform::Component {
public:
    virtual HRESULT ObjectCreate(const WorkspacePtr& workspace, const std::string& className,
                                 const std::string& text, std::int32_t& newOid) = 0;
    // `oids`: one OID as a 32-bit integer, or an array of OIDs.
    virtual HRESULT DeleteObjects(const WorkspacePtr& workspace, const platform::Variant& oids) = 0;
    virtual HRESULT ObjectClone(const WorkspacePtr& workspace, std::int32_t oid,
                                std::int32_t& newOid) = 0;
    virtual HRESULT ObjectCopy(const WorkspacePtr& workspace, std::int32_t oid,
                               std::int32_t& newOid) = 0;
    // `closed` is true when no value outside the options may be entered.
    virtual HRESULT EnumerationOptions(const WorkspacePtr& workspace,
                                       const std::string& enumerationName, bool& closed,
                                       platform::VariantArray& options) = 0;

    // The four case operations of the workspace.
    virtual HRESULT CreateGlobalCase(const WorkspacePtr& workspace, const std::string& name,
                                     std::int32_t& caseId) = 0;
    virtual HRESULT DeleteCase(const WorkspacePtr& workspace, const std::string& name) = 0;
    virtual HRESULT RenameCase(const WorkspacePtr& workspace, const std::string& oldName,
                               const std::string& newName) = 0;
    virtual HRESULT SetGlobalDefaultCase(const WorkspacePtr& workspace,
                                         const std::string& name) = 0;
    // A case that applies only to the given objects (a restricted case).
    virtual HRESULT CreateLocalCase(const WorkspacePtr& workspace, const std::string& name,
                                    const platform::VariantArray& oids, std::int32_t& caseId) = 0;

    virtual HRESULT ObjectCaseCopy(const WorkspacePtr& workspace, std::int32_t oid,
                                   const std::string& text, const std::string& fromCase,
                                   const std::string& toCase) = 0;
    virtual HRESULT ObjectCaseRemove(const WorkspacePtr& workspace, std::int32_t oid,
                                     const std::string& caseName) = 0;
    virtual HRESULT GetClassName(const WorkspacePtr& workspace, std::int32_t oid,
                                 std::string& className) = 0;
    virtual HRESULT SetGoverningCase(const WorkspacePtr& workspace, const std::string& caseName,
                                     const platform::VariantArray& oids) = 0;
    virtual HRESULT ResetGoverningCase(const WorkspacePtr& workspace,
                                       const platform::VariantArray& oids) = 0;
    // 1: no engineering framework; 2 or 4: framework commands available.
    virtual HRESULT GetIntegrationMode(const WorkspacePtr& workspace, std::int32_t& mode) = 0;
    virtual HRESULT GetObjectName(const WorkspacePtr& workspace, std::int32_t oid,
                                  std::string& name) = 0;

    // Claims: the object itself, or a claimed copy of it (then `resultOid` differs).
    virtual HRESULT ClaimObject(const WorkspacePtr& workspace, std::int32_t oid, bool asCopy,
                                std::int32_t& resultOid) = 0;
    virtual HRESULT UnclaimObject(const WorkspacePtr& workspace, std::int32_t oid) = 0;
    // Empty when nobody holds a claim.
    virtual HRESULT GetClaimedBy(const WorkspacePtr& workspace, std::int32_t oid,
                                 std::string& userName) = 0;
};
