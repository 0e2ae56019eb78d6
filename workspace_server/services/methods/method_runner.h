#pragma once

#include "platform/hresult.h"
#include "platform/variant.h"
#include "server/workspace.h"
#include "workspace_server/model/object_record.h"

#include <cstdint>
#include <string>

namespace workspace_server {

class MethodCatalog;
class WorkspaceStore;

// Runs one of the catalog's methods or rules on an object, in one operation
// ("MethodSelector::RunMethod"): a method in a write transaction, a rule in a read
// transaction. OID 0 is the root folder. An unknown method is E_INVALIDARG, an unknown
// OID DB_E_NOTFOUND, an object of a class the method does not run on E_INVALIDARG naming
// both; a method's own failure (a missing input) changes nothing. `result` is the
// method's result, empty on failure.
class MethodRunner {
public:
    explicit MethodRunner(const MethodCatalog& catalog) : catalog_(catalog) {}

    HRESULT Run(const WorkspacePtr& workspace, std::int32_t oid, const std::string& method,
                platform::Variant& result) const;

private:
    const MethodCatalog& catalog_;
};

// The object a method request names: 0 is the root folder; unknown is DB_E_NOTFOUND.
ObjectRecord MethodSubject(WorkspaceStore& store, std::int32_t oid);

} // namespace workspace_server
