#pragma once

#include "workspace_server/model/model_types.h"

#include <string>
#include <string_view>
#include <vector>

namespace workspace_server {

class WorkspaceStore;

// The values of one object in the workspace's default case, read by name: what documents
// show of themselves and of the objects they draw.
class DocumentFields {
public:
    DocumentFields(WorkspaceStore& store, Oid oid);

    // The stored text of a single value; empty when it has none.
    std::string Text(std::string_view attribute) const;
    // The object a single reference holds; 0 when none.
    Oid Reference(std::string_view attribute) const;
    // The objects a vector of references holds, in order.
    std::vector<Oid> References(std::string_view attribute) const;

    CaseId Case() const { return caseId_; }

private:
    bool Has(std::string_view attribute) const;

    WorkspaceStore& store_;
    Oid oid_;
    CaseId caseId_;
};

} // namespace workspace_server
