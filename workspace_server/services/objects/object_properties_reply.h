#pragma once

#include "workspace_server/model/object_record.h"

#include <string>

namespace workspace_server {

class WorkspaceStore;

// The general properties of an object, as the object properties dialog lists them: an
// "ObjectProperties" element with one "Property" element ("Name", "Value") per row, in
// the order shown. Times are UTC.
class ObjectPropertiesReply {
public:
    explicit ObjectPropertiesReply(WorkspaceStore& store) : store_(store) {}

    std::string Build(const ObjectRecord& object);

private:
    WorkspaceStore& store_;
};

} // namespace workspace_server
