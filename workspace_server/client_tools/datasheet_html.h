#pragma once

#include "workspace_server/client_tools/datasheet_page.h"

#include <string>
#include <vector>

namespace workspace_server {

// A datasheet version as an HTML page: the document's header (number, template, object,
// case, revision, status), then each page with its rows grouped by section.
class DatasheetHtml {
public:
    static std::string Render(const std::vector<DatasheetPage>& pages);
    // Several datasheets in one page for printing; each page of each datasheet starts a
    // new printed page.
    static std::string RenderAll(const std::vector<std::vector<DatasheetPage>>& datasheets);
};

} // namespace workspace_server
