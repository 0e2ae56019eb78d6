#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The message that writes one edited cell back to the workspace.
namespace attribute_cell {

// "<?xml version="1.0"?><Attributes OID = "%d" ClassView="%s" ><Case Name="%s">" + the
// element + "</Case></Attributes>". The case is that of the edited column, so a value typed
// in a case that does not govern the object lands in that case. An element row of a vector
// goes as the vector ("n") with its one element, which the server reads as a change of that
// element alone. `listClassView` stands in when the element names no view. Empty when the
// cell holds no attribute element.
std::string UpdateMessage(std::int32_t oid, std::string_view cellXml, std::string_view caseName,
                          std::string_view listClassView);

} // namespace attribute_cell
