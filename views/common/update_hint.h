#pragma once

#include "server/update_kinds.h"

#include <cstdint>
#include <pugixml.hpp>
#include <string>

// What an update carries besides its kind: an OID (hint 3 shows that folder, hint 11 names
// the new folder), a text ("Refresh", a filter name) and, for some kinds, an XML node (the
// sub-folder reply of hint 1, the event document of hint 2, the "info" element of hint 11).
struct UpdateHint {
    std::int32_t oid = -1;
    std::string text;
    pugi::xml_node xml;
};
