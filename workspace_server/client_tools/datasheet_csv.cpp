/*
 * Turns a datasheet's pages into CSV text. The header fields come from the first page only, and
 * each row becomes one line that starts with its 1-based page number.
 */
#include "workspace_server/client_tools/datasheet_csv.h"

#include "workspace_server/client_tools/csv_table.h"

namespace workspace_server {

std::string DatasheetCsv::Render(const std::vector<DatasheetPage>& pages) {
    CsvTable table;
    // A datasheet without pages gets no header block and no blank line, only the heading line.
    if (!pages.empty()) {
        const DatasheetPage& first = pages.front();
        table.AddRow({"Datasheet", first.datasheet});
        table.AddRow({"Document Number", first.documentNumber});
        table.AddRow({"Template", first.templateName});
        table.AddRow({"Object", first.object});
        table.AddRow({"Class", first.className});
        table.AddRow({"Case", first.caseName});
        table.AddRow({"Revision", first.revision});
        table.AddRow({"Status", first.status});
        table.AddBlankRow();
    }
    table.AddRow({"Page", "Section", "Label", "Value", "Unit", "Attribute"});
    for (std::size_t i = 0; i < pages.size(); ++i) {
        for (const DatasheetRow& row : pages[i].rows) {
            // The value and the unit stay in separate columns here, unlike Display in the
            // comparison.
            table.AddRow(
                {std::to_string(i + 1), row.section, row.label, row.value, row.unit, row.name});
        }
    }
    return table.Text();
}

} // namespace workspace_server
