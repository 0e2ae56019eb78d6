#pragma once

#include "workspace_server/model/model_types.h"

#include <string>

namespace workspace_server {

class WorkspaceStore;

// What ShowAttributeProperties asks for.
struct PropertiesRequest {
    Oid oid = 0;
    std::string attribute;
    std::string caseName; // empty: the object's governing case
    std::string classView;
    std::int32_t index = -1; // an element of a vector; below 0 the whole attribute
    std::string unitSet;
};

// The reply of the attribute properties dialog: the `Attribute` element of the value as
// the attribute reply has it (for an element of a vector, the element row: Multiplicity
// "x" with a Vector of one element), enriched with
// - a `Properties` element whose `Property` children carry `Name` and `Value`;
// - for Real: `DefaultUOMName`, the display text of the unit the value is shown in, and
//   one `UnitOption` child per unit of the dimension (`Name`, `UOMDisplayName`);
// - for Enum: `Closed` ("True" or "False") and one `EnumerationValue` child per option,
//   the option in its `Value`.
// An unknown OID is DB_E_NOTFOUND, an unknown attribute DISP_E_MEMBERNOTFOUND, a case
// that does not apply to the object E_INVALIDARG, an element index past the vector's end
// DISP_E_BADINDEX.
class AttributePropertiesBuilder {
public:
    explicit AttributePropertiesBuilder(WorkspaceStore& store);

    std::string Build(const PropertiesRequest& request);

private:
    WorkspaceStore& store_;
};

} // namespace workspace_server
