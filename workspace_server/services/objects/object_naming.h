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
    // The name itself when no object has it, else the first free "<name> (2)", ...
    std::string Unique(const std::string& base);

private:
    // The object's name, or its class's name when it has none.
    std::string NameOf(const ObjectRecord& object);

    WorkspaceStore& store_;
};

// A table is named after the object that holds it ("V-101 Nozzle Schedule"): the name of
// the table of a copy (or an import) follows the new owner's name.
std::string OwnedTableName(const std::string& tableName, const std::string& ownerName,
                           const std::string& newOwnerName);

} // namespace workspace_server
