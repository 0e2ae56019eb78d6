#pragma once

#include "workspace_server/model/object_record.h"

namespace workspace_server {

class WorkspaceStore;

inline constexpr const char* kPipeClassName = "Pipe";

// The pipe a request names: an unknown OID is DB_E_NOTFOUND, an object of any class
// not derived from "Pipe" (a pipe component included) is E_INVALIDARG.
ObjectRecord RequirePipe(WorkspaceStore& store, Oid oid);

} // namespace workspace_server
