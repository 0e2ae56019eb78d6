#pragma once

#include "workspace_server/client_tools/diagram_comparison.h"

#include <string>
#include <string_view>

namespace workspace_server {

// A diagram comparison as an HTML page: the two marked schematics side by side under
// their titles, then the lists "Removed" (only in A) and "Added" (only in B), one line
// per object: its id ("oid-57"), kind and label.
class DiagramComparisonReport {
public:
    static std::string Html(const DiagramComparison& comparison, std::string_view titleA,
                            std::string_view titleB);
};

} // namespace workspace_server
