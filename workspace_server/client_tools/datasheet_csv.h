#pragma once

#include "workspace_server/client_tools/datasheet_page.h"

#include <string>
#include <vector>

namespace workspace_server {

// A datasheet version as a spreadsheet file: the header fields as "label,value" lines,
// a blank line, then one line per row under the headings
// "Page,Section,Label,Value,Unit,Attribute".
class DatasheetCsv {
public:
    static std::string Render(const std::vector<DatasheetPage>& pages);
};

} // namespace workspace_server
