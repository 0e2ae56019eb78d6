// The case operations of the object services.

#include "workspace_server/model/workspace_store.h"
#include "workspace_server/services/core/name_rules.h"
#include "workspace_server/services/core/service_operation.h"
#include "workspace_server/services/objects/embedded_object_services.h"
#include "workspace_server/services/objects/write_rights.h"

namespace workspace_server {

namespace {

// The label passed to CheckTypedName with each new case name.
const char* const kCaseName = "case name";

// The objects of an OID array, each one the user may change; nothing is changed before
// every one is checked.
std::vector<Oid> ChangeableObjects(ServiceContext& context, const platform::VariantArray& oids) {
    // Reading the array comes before any rights check, so a malformed element fails before any
    // object is looked at.
    std::vector<Oid> objects = ReadOidArray(oids);
    WriteRights rights(context.store, context.author.user);
    // Every check runs before the list is returned, so a caller that writes in a loop afterwards
    // throws before its first write if any object is refused.
    for (Oid oid : objects) {
        rights.Require(oid);
    }
    return objects;
}

} // namespace

HRESULT EmbeddedObjectServices::CreateGlobalCase(const WorkspacePtr& workspace,
                                                 const std::string& name, std::int32_t& caseId) {
    // Set inside the operation and copied to caseId only on success, so a failed call always
    // answers 0.
    CaseId created = 0;
    HRESULT hr = RunServiceOperation("ObjectServices::CreateGlobalCase", workspace,
                                     TransactionKind::Write, [&](ServiceContext& context) {
                                         // The name is checked before the store is touched, so a
                                         // bad name fails the write transaction with nothing
                                         // created.
                                         CheckTypedName(name, kCaseName, kMaxCaseNameLength);
                                         created = context.store.Cases().CreateGlobal(name);
                                     });
    caseId = Succeeded(hr) ? created : 0;
    return hr;
}

HRESULT EmbeddedObjectServices::DeleteCase(const WorkspacePtr& workspace, const std::string& name) {
    return RunServiceOperation(
        "ObjectServices::DeleteCase", workspace, TransactionKind::Write,
        [&](ServiceContext& context) {
            // The name is resolved first so the case's default flag can be checked before deleting
            // by id.
            CaseInfo info = context.store.Cases().Get(name);
            // The global default case is refused with E_ACCESSDENIED and stays in the store.
            if (info.isDefault) {
                ThrowServiceError(E_ACCESSDENIED,
                                  "The case \"" + info.name +
                                      "\" is the global default case and cannot be deleted");
            }
            context.store.Cases().Delete(info.id);
        });
}

HRESULT EmbeddedObjectServices::RenameCase(const WorkspacePtr& workspace,
                                           const std::string& oldName, const std::string& newName) {
    return RunServiceOperation("ObjectServices::RenameCase", workspace, TransactionKind::Write,
                               [&](ServiceContext& context) {
                                   // The old name is looked up before the new name is checked, and
                                   // the rename itself goes by id.
                                   CaseInfo info = context.store.Cases().Get(oldName);
                                   CheckTypedName(newName, kCaseName, kMaxCaseNameLength);
                                   context.store.Cases().Rename(info.id, newName);
                               });
}

HRESULT EmbeddedObjectServices::SetGlobalDefaultCase(const WorkspacePtr& workspace,
                                                     const std::string& name) {
    return RunServiceOperation("ObjectServices::SetGlobalDefaultCase", workspace,
                               TransactionKind::Write, [&](ServiceContext& context) {
                                   CaseInfo info = context.store.Cases().Get(name);
                                   context.store.Cases().SetDefault(info.id);
                               });
}

HRESULT EmbeddedObjectServices::CreateLocalCase(const WorkspacePtr& workspace,
                                                const std::string& name,
                                                const platform::VariantArray& oids,
                                                std::int32_t& caseId) {
    // As in CreateGlobalCase, caseId receives the id only when the whole operation succeeds.
    CaseId created = 0;
    HRESULT hr = RunServiceOperation(
        "ObjectServices::CreateLocalCase", workspace, TransactionKind::Write,
        [&](ServiceContext& context) {
            // The checks run in this order: the name, then each OID and its write right, then
            // whether the list is empty. An empty array passes ChangeableObjects and is refused
            // here.
            CheckTypedName(name, kCaseName, kMaxCaseNameLength);
            std::vector<Oid> objects = ChangeableObjects(context, oids);
            if (objects.empty()) {
                ThrowServiceError(E_INVALIDARG, "A restricted case needs at least one object");
            }
            created = context.store.Cases().CreateRestricted(name, objects);
        });
    caseId = Succeeded(hr) ? created : 0;
    return hr;
}

// The text the client passes between the OID and the case names is always empty; the
// copy takes every value of the object.
HRESULT EmbeddedObjectServices::ObjectCaseCopy(const WorkspacePtr& workspace, std::int32_t oid,
                                               const std::string& /*text*/,
                                               const std::string& fromCase,
                                               const std::string& toCase) {
    return RunServiceOperation("ObjectServices::ObjectCaseCopy", workspace, TransactionKind::Write,
                               [&](ServiceContext& context) {
                                   // The write right on the object is checked before either case
                                   // name is resolved.
                                   WriteRights(context.store, context.author.user).Require(oid);
                                   CaseId from = context.store.Cases().Get(fromCase).id;
                                   CaseId to = context.store.Cases().Get(toCase).id;
                                   context.store.Attributes().CopyCase(oid, from, to,
                                                                       context.author);
                               });
}

HRESULT EmbeddedObjectServices::ObjectCaseRemove(const WorkspacePtr& workspace, std::int32_t oid,
                                                 const std::string& caseName) {
    return RunServiceOperation("ObjectServices::ObjectCaseRemove", workspace,
                               TransactionKind::Write, [&](ServiceContext& context) {
                                   // The write right is required before the case name is resolved
                                   // and the object's values in that case are removed.
                                   WriteRights(context.store, context.author.user).Require(oid);
                                   CaseId caseId = context.store.Cases().Get(caseName).id;
                                   context.store.Attributes().RemoveCase(oid, caseId,
                                                                         context.author);
                               });
}

HRESULT EmbeddedObjectServices::SetGoverningCase(const WorkspacePtr& workspace,
                                                 const std::string& caseName,
                                                 const platform::VariantArray& oids) {
    return RunServiceOperation("ObjectServices::SetGoverningCase", workspace,
                               TransactionKind::Write, [&](ServiceContext& context) {
                                   // The case is resolved once, before the objects.
                                   // ChangeableObjects finishes checking every object before the
                                   // loop starts, so one refused object leaves every governing
                                   // case unchanged.
                                   CaseId caseId = context.store.Cases().Get(caseName).id;
                                   for (Oid oid : ChangeableObjects(context, oids)) {
                                       context.store.Cases().SetGoverningCase(oid, caseId);
                                   }
                               });
}

HRESULT EmbeddedObjectServices::ResetGoverningCase(const WorkspacePtr& workspace,
                                                   const platform::VariantArray& oids) {
    return RunServiceOperation("ObjectServices::ResetGoverningCase", workspace,
                               TransactionKind::Write, [&](ServiceContext& context) {
                                   for (Oid oid : ChangeableObjects(context, oids)) {
                                       // std::nullopt is how the reset is passed to the case
                                       // store, after the same all-first rights check as
                                       // SetGoverningCase.
                                       context.store.Cases().SetGoverningCase(oid, std::nullopt);
                                   }
                               });
}

} // namespace workspace_server
