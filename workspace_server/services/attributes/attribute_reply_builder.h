#pragma once

#include "workspace_server/model/model_types.h"
#include "workspace_server/services/attributes/attribute_selection.h"

#include <string>
#include <vector>

namespace workspace_server {

class WorkspaceStore;

// What GetObjectAttributes asks for.
struct AttributeRequest {
    Oid oid = 0;
    AttributeOptions options;
    std::string unitSet;
    std::vector<CaseId> caseOrder;
    bool showAllCases = false;
};

// The attribute reply of one object: an `Attributes` root naming the object (`OID`,
// `Class`, `ClassDisplayName`, `View`) with one `Case` element per shown case (see
// CaseSelection), each holding the `Attribute` elements of the selected attributes
// (see AttributeSelection, AttributeElementWriter).
//
// A case carries `Name`, `Local` ("True" for a restricted case), `Governing` on the
// object's governing case and `Applicable` ("False") on a case that does not apply to
// the object, which lists no attributes. Without showAll a case lists only the attributes
// that have a value in it; with showAll it lists every selected attribute, unset ones
// with `IsSet` "0". The columns of a table object are listed in every case, so that the
// table editor finds them even while the table has no rows.
class AttributeReplyBuilder {
public:
    explicit AttributeReplyBuilder(WorkspaceStore& store);

    // An unknown OID fails with DB_E_NOTFOUND, an unknown unit set with E_INVALIDARG.
    std::string Build(const AttributeRequest& request);

private:
    WorkspaceStore& store_;
};

} // namespace workspace_server
