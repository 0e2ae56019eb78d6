#pragma once

#include "workspace_server/model/object_record.h"

#include <string>
#include <vector>

namespace workspace_server {

class WorkspaceStore;

// The diagrams that show a pipe, as LocatePipe answers them:
//
//   <Diagrams PipeOID="88" PipeName="100-P-001-150-A1">
//     <Diagram Status="1" Name="PID-100-02" DocumentSetName="Documents" CaseName="Design"
//              ServerReference="17" OID="17"/>
//   </Diagrams>
//
// Status 1: the diagram's current schematic shows the pipe (the pipe's ShownOn, in the
// default case, names it), in ShownOn order. Status 0: a stored version of the diagram
// (submitted, checked or issued) drew the pipe but the current one no longer does; these
// follow, by OID. A pipe on no diagram gives a "Diagrams" element without children.
class PipeLocator {
public:
    explicit PipeLocator(WorkspaceStore& store) : store_(store) {}

    std::string Build(const ObjectRecord& pipe);

private:
    struct Found {
        ObjectRecord diagram;
        int status = 0;
    };

    std::vector<Oid> ShownOn(const ObjectRecord& pipe);
    bool StoredVersionDraws(Oid diagram, Oid pipe);
    // The name of the first document folder the diagram is filed in, else "".
    std::string DocumentSetName(Oid diagram);

    WorkspaceStore& store_;
};

} // namespace workspace_server
