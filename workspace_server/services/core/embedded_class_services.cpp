/*
 * Answers two read-only class queries, each inside a read transaction run by RunServiceOperation:
 * whether one class derives from another, and the names of every attribute of every class. The
 * output parameters are reset first. A failed call therefore leaves derived false and names empty.
 */
#include "workspace_server/services/core/embedded_class_services.h"

#include "workspace_server/model/workspace_store.h"
#include "workspace_server/services/core/service_operation.h"

#include <set>

namespace workspace_server {

namespace {

std::vector<std::string> AttributeNamesOf(ClassModel& classes) {
    // A std::set drops names shared by several classes, such as inherited ones, and sorts them, so
    // each name appears once in sorted order.
    std::set<std::string> names;
    for (const ClassInfo* info : classes.Classes()) {
        for (const AttributeDefinition* attribute : classes.Attributes(info->id)) {
            names.insert(attribute->name);
        }
    }
    return {names.begin(), names.end()};
}

} // namespace

HRESULT EmbeddedClassServices::IsDerived(const WorkspacePtr& workspace,
                                         const std::string& className,
                                         const std::string& baseClassName, bool& derived) {
    derived = false;
    return RunServiceOperation(
        "ClassServices::IsDerived", workspace, TransactionKind::Read, [&](ServiceContext& context) {
            derived = context.store.Classes().IsDerived(className, baseClassName);
        });
}

HRESULT EmbeddedClassServices::GetAttributeNames(const WorkspacePtr& workspace,
                                                 std::vector<std::string>& names) {
    names.clear();
    std::vector<std::string> found;
    HRESULT hr = RunServiceOperation(
        "ClassServices::GetAttributeNames", workspace, TransactionKind::Read,
        [&](ServiceContext& context) { found = AttributeNamesOf(context.store.Classes()); });
    if (Succeeded(hr)) {
        names = std::move(found);
    }
    return hr;
}

} // namespace workspace_server
