#pragma once

#include "workspace_server/services/methods/built_in_method.h"

#include <string>
#include <vector>

namespace workspace_server {

class WorkspaceStore;

// "Required attributes": checks that objects have the attributes their class needs, in
// the workspace's default case, and reports through the workspace's events; it changes
// nothing. Run on a folder (the root included) or a pipe it checks everything filed in
// it, all the way down, each object once; run on another object it checks that object.
// Folders themselves are not checked.
//
// Each needed attribute is either required (design conditions, sizes: an empty one is an
// error) or expected (service, material: an empty one is a warning). A value counts as
// filled when it holds data or a substitution ("TBD" says someone has looked at it).
//
// Events: a status message "Checking required attributes of N objects..." first; an error
// message listing the objects with empty required attributes, a warning message listing
// those with empty expected ones (at most kListedObjects lines each, then "...and N
// more"); and a closing status message with the counts. The result is the number of
// incomplete objects.
class RequiredAttributesRule : public BuiltInMethod {
public:
    static constexpr std::size_t kListedObjects = 20;

    std::string Name() const override { return "Required attributes"; }
    std::string Description() const override;
    MethodKind Kind() const override { return MethodKind::Rule; }
    std::string AppliesTo() const override { return "Object"; }
    platform::Variant Run(ServiceContext& context, const ObjectRecord& object) override;

private:
    std::vector<ObjectRecord> ObjectsToCheck(WorkspaceStore& store, const ObjectRecord& object);
};

} // namespace workspace_server
