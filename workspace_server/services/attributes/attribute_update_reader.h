#pragma once

#include "workspace_server/model/model_types.h"

#include <optional>
#include <pugixml.hpp>
#include <string>
#include <vector>

namespace workspace_server {

// One value of an update message, as the message gives it.
struct MessageValue {
    std::optional<int> index; // the element's Index in a vector
    bool isSet = true;
    std::string data;
    std::string units;
    std::string prefix;
    std::string postfix;
    std::string substitution;
    Oid reference = 0; // OID of the object an Object value refers to
};

// One attribute that an update message changes.
struct AttributeUpdate {
    enum class Kind {
        Value,       // a single value
        Element,     // one element of a vector, at its Index
        Vector,      // every element of a vector, replacing those there
        ClearVector, // a vector emptied: IsSet "0" and no Vector element
    };

    std::optional<std::string> caseName; // nothing: the message names no case
    std::string name;
    std::string dataType; // as sent; empty when not sent
    Kind kind = Kind::Value;
    std::vector<MessageValue> values; // Vector: in index order
};

struct AttributeMessage {
    Oid oid = 0;
    std::vector<AttributeUpdate> updates;
};

// Reads every shape of the `Attributes` update message the client sends:
// - the value on the `Attribute` element itself (the in-place edit and the properties
//   dialog), or on a child element named by the data type (the rename: `<String Data=".."
//   IsSet=".."/>`);
// - `Attribute` elements directly below the root (no case named) or inside `Case`
//   elements (`Name` names the case);
// - a vector's values in a `Vector` element: a Vector of one element with Count 1 (or
//   none) changes that element at its `Index`, as the in-place edit of an element row
//   sends it; any other Vector (the table editor's whole columns) replaces the whole
//   vector and must hold Count elements with the indices 0 to Count - 1.
// `IsSet` "0" clears; a value without IsSet is set when it carries Data, a Substitution
// or an OID, and empty otherwise (an empty table cell). Children of an Attribute other
// than the value element and Vector (such as the Properties the properties dialog was
// given) are passed over. Anything else out of shape is E_INVALIDARG.
class AttributeUpdateReader {
public:
    static AttributeMessage Read(const pugi::xml_document& document);
};

} // namespace workspace_server
