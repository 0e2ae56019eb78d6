#pragma once

#include "workspace_server/model/object_record.h"

#include <string>

namespace workspace_server {

class WorkspaceStore;

// The names the server gives the objects it makes when the user names none: "New
// <class>", "Copy of <name>", "Clone of <name>". Each is made unique in the workspace
// by a number in brackets: "Copy of P-101A (2)".
class ObjectNaming {
public:
    explicit ObjectNaming(WorkspaceStore& store) : store_(store) {}

    std::string NewObjectName(const std::string& className);
    std::string CopyName(const ObjectRecord& source);
    std::string CloneName(const ObjectRecord& source);

private:
    std::string Unique(const std::string& base);
    // The object's name, or its class's name when it has none.
    std::string NameOf(const ObjectRecord& object);

    WorkspaceStore& store_;
};

} // namespace workspace_server
