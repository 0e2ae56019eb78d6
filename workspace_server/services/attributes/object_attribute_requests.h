#pragma once

#include "workspace_server/model/model_types.h"

#include <pugixml.hpp>

namespace workspace_server {

class WorkspaceStore;

// The attributes view's requests on object attributes, each one element:
// - `AssertAttribute` (`OID`, `Name`, `ClassView`, `Index`, optional `NewObjectID`,
//   `CaseName`): puts an object into the object attribute `Name` of the object `OID`: the
//   existing object `NewObjectID`, or else a new object of the attribute's target class,
//   named after the owner and the attribute. A vector takes it at `Index` (the elements
//   from there move up; -1, no Index or the vector's Count appends); a single attribute
//   takes it only while it holds no object.
// - `RemoveAttribute` (`OID`, `Name`, `Index`, `ClassView`, `CaseName`, `DeleteItem`):
//   takes the element `Index` out of a vector (the ones after it move down) or empties a
//   single value; with `DeleteItem` "True" the object it held is deleted from the
//   workspace as well.
// - `ChangeAttributeClass` (`OID`, `NewClass`): changes the class of the object `OID` to
//   a concrete class of the same kind (folder, item, table), one that every object
//   attribute holding the object still accepts. Values of attributes the new class lacks
//   are dropped.
// An empty or missing CaseName means the owner's governing case. `ClassView` is not
// needed: attributes are found by name in the object's class.
class ObjectAttributeRequests {
public:
    ObjectAttributeRequests(WorkspaceStore& store, const ChangeAuthor& author);

    void Assert(const pugi::xml_node& request);
    void Remove(const pugi::xml_node& request);
    void ChangeClass(const pugi::xml_node& request);

private:
    WorkspaceStore& store_;
    const ChangeAuthor& author_;
};

} // namespace workspace_server
