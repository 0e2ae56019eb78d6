#pragma once

#include "workspace_server/client_tools/datasheet_comparison.h"

#include <string>
#include <string_view>

namespace workspace_server {

// A datasheet comparison written out for the user. The titles name the two sides
// ("DS-P-101A (Current)"). Changed rows are marked: in the page by the class "changed"
// and the sign "≠" in the first column, in the spreadsheet by "Yes" in "Changed".
// A row one side does not have shows "(missing)" on that side.
class DatasheetComparisonReport {
public:
    static std::string Html(const DatasheetComparison& comparison, std::string_view titleA,
                            std::string_view titleB);
    static std::string Csv(const DatasheetComparison& comparison, std::string_view titleA,
                           std::string_view titleB);
};

} // namespace workspace_server
