#pragma once

#include "workspace_server/model/model_types.h"

#include <string>

namespace workspace_server {

class WorkspaceStore;

// Converts the stored value of a Real attribute in one case (every element of a vector)
// to other units of its dimension, so that it is kept in those from now on. A value
// without a number (a substitution) only takes the new unit; an attribute without a value
// is left as it is. An empty case name means the object's governing case. An attribute
// that is not Real is E_INVALIDARG; a unit that is unknown or measures something else is
// DISP_E_TYPEMISMATCH.
class AttributeUnitSetter {
public:
    AttributeUnitSetter(WorkspaceStore& store, const ChangeAuthor& author);

    void Set(Oid oid, const std::string& attribute, const std::string& caseName,
             const std::string& units);

private:
    WorkspaceStore& store_;
    const ChangeAuthor& author_;
};

} // namespace workspace_server
