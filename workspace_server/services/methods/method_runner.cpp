/*
 * Turns a RunMethod request into one service operation. It finds the method by name, picks the
 * transaction kind from the method's kind, checks the subject's class and hands the object to the
 * method.
 */
#include "workspace_server/services/methods/method_runner.h"

#include "platform/text.h"
#include "workspace_server/model/workspace_store.h"
#include "workspace_server/services/core/service_operation.h"
#include "workspace_server/services/methods/method_catalog.h"
#include "workspace_server/storage/storage_error.h"

namespace workspace_server {

ObjectRecord MethodSubject(WorkspaceStore& store, std::int32_t oid) {
    // OID 0 stands for the root folder; the error message still names the OID as requested.
    std::optional<ObjectRecord> object = store.Objects().Find(oid == 0 ? store.RootFolder() : oid);
    if (!object) {
        ThrowServiceError(DB_E_NOTFOUND, platform::Format("There is no object %d.", oid));
    }
    return *object;
}

HRESULT MethodRunner::Run(const WorkspacePtr& workspace, std::int32_t oid,
                          const std::string& method, platform::Variant& result) const {
    // Cleared first, so every failure path leaves the caller an empty result.
    result = platform::Variant();
    constexpr const char* kOperation = "MethodSelector::RunMethod";
    BuiltInMethod* chosen = catalog_.Find(method);
    if (!chosen) {
        // Reported through RunServiceOperation without a workspace transaction, so the error takes
        // the same path as one thrown inside the operation.
        return RunServiceOperation(kOperation, [&] {
            ThrowServiceError(E_INVALIDARG, "There is no method named \"" + method + "\"");
        });
    }
    TransactionKind kind =
        chosen->Kind() == MethodKind::Method ? TransactionKind::Write : TransactionKind::Read;
    platform::Variant answer;
    HRESULT hr = RunServiceOperation(kOperation, workspace, kind, [&](ServiceContext& context) {
        ObjectRecord object = MethodSubject(context.store, oid);
        if (!context.store.Classes().IsDerived(object.className, chosen->AppliesTo())) {
            ThrowServiceError(
                E_INVALIDARG,
                platform::Format("\"%s\" runs on objects of the class %s; \"%s\" is a %s",
                                 chosen->Name().c_str(), chosen->AppliesTo().c_str(),
                                 object.name.c_str(),
                                 context.store.Classes().Get(object.classId).displayName.c_str()));
        }
        answer = chosen->Run(context, object);
    });
    // The answer is copied out only on success, so a value computed before a later failure never
    // reaches the caller.
    if (Succeeded(hr)) {
        result = std::move(answer);
    }
    return hr;
}

} // namespace workspace_server
