/*
 * Answers whether one class derives from another by asking the workspace store's class model
 * inside a read-only service operation.
 */
#include "workspace_server/services/embedded_class_services.h"

#include "workspace_server/model/workspace_store.h"
#include "workspace_server/services/service_operation.h"

namespace workspace_server {

HRESULT EmbeddedClassServices::IsDerived(const WorkspacePtr& workspace,
                                         const std::string& className,
                                         const std::string& baseClassName, bool& derived) {
    // derived is cleared first, so a failed operation leaves it false rather than the caller's old
    // value.
    derived = false;
    return RunServiceOperation(
        "ClassServices::IsDerived", workspace, TransactionKind::Read, [&](ServiceContext& context) {
            derived = context.store.Classes().IsDerived(className, baseClassName);
        });
}

} // namespace workspace_server
