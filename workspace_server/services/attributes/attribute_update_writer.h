#pragma once

#include "workspace_server/model/model_types.h"
#include "workspace_server/services/attributes/attribute_update_reader.h"

namespace workspace_server {

class WorkspaceStore;

// Applies an update message to the workspace through the attribute and table stores,
// which check every value and write each change to the history. The caller's transaction
// makes the message change all or nothing.
//
// - A message that names no case changes the object's governing case (its own, else the
//   workspace's default case).
// - The name (DisplayName) is one value per object, whatever case the message names.
// - A table object whose case in the message carries every column as a whole vector (the
//   table editor's message; with several columns a vector of one element at index 0 counts
//   as a whole column of one row) is written as a whole, so its row count may change; an
//   empty cell stays empty. A whole vector of another attribute drops its empty elements, since
//   vectors keep no gaps.
// - `DataType`, when sent, must be the attribute's own type (DISP_E_TYPEMISMATCH);
//   a vector's values must come in a `Vector`, a single value's not (E_INVALIDARG);
//   Binary values are not edited here (E_ACCESSDENIED).
// - `ClassView` is not needed: attributes are found by name in the object's class.
class AttributeUpdateWriter {
public:
    AttributeUpdateWriter(WorkspaceStore& store, const ChangeAuthor& author);

    void Apply(const AttributeMessage& message);

private:
    WorkspaceStore& store_;
    const ChangeAuthor& author_;
};

} // namespace workspace_server
