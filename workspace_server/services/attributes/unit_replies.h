#pragma once

#include <string>
#include <string_view>

namespace workspace_server {

class UnitCatalog;

// The replies about units.
class UnitReplies {
public:
    // "UnitSets" with one "UnitSet" child per unit set, its name in `Name`; the one named
    // `defaultSet` (any case) carries `Default="True"`.
    static std::string UnitSets(UnitCatalog& units, std::string_view defaultSet);
    // "UnitOptions" (`Dimension`) with one "UnitOption" child per unit of the dimension of
    // `units` (`Name`, `UOMDisplayName`). `units` names a unit by name or display text, or
    // the dimension itself; anything else is E_INVALIDARG.
    static std::string UnitOptions(UnitCatalog& units, std::string_view unitsOrDimension);
};

} // namespace workspace_server
