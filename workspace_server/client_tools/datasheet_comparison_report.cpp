/*
 * Writes a DatasheetComparison out either as an HTML report with a summary line and one table, or
 * as a CSV sheet with one line per compared row. Both walk Rows() in order and print kMissing for
 * a side whose in-flag is false. The HTML form also adds a section heading row whenever the
 * section changes.
 */
#include "workspace_server/client_tools/datasheet_comparison_report.h"

#include "platform/text.h"
#include "workspace_server/client_tools/csv_table.h"
#include "workspace_server/client_tools/html_page.h"

namespace workspace_server {
namespace {

constexpr const char* kStyleSheet =
    "body { font-family: sans-serif; font-size: 10pt; }\n"
    "table { border-collapse: collapse; }\n"
    "th, td { border: 1px solid #999999; padding: 2pt 6pt; text-align: left; }\n"
    "tr.section th { background: #dde4ee; }\n"
    "tr.changed td { background: #ffe9a8; }\n"
    "td.mark { color: #c00000; font-weight: bold; text-align: center; }\n"
    "td.missing { color: #777777; font-style: italic; }\n";

constexpr const char* kMissing = "(missing)";
constexpr const char* kChangedMark = "\xE2\x89\xA0"; // ≠

// The choice is made by the in-flag, not by an empty value, so a present but empty value shows as
// an empty cell and not as "(missing)".
void AddValue(pugi::xml_node line, bool present, const std::string& value) {
    if (present) {
        HtmlPage::Add(line, "td", value, "value");
    } else {
        HtmlPage::Add(line, "td", kMissing, "missing");
    }
}

} // namespace

std::string DatasheetComparisonReport::Html(const DatasheetComparison& comparison,
                                            std::string_view titleA, std::string_view titleB) {
    std::string title =
        "Datasheet comparison: " + std::string(titleA) + " and " + std::string(titleB);
    HtmlPage page(title, kStyleSheet);
    pugi::xml_node body = page.Body();
    HtmlPage::Add(body, "h1", title);
    // With 40 rows, 3 of them with Changed() true, this line reads "3 of 40 rows differ.".
    HtmlPage::Add(body, "p",
                  platform::Format("%zu of %zu rows differ.", comparison.ChangedCount(),
                                   comparison.Rows().size()),
                  "summary");

    pugi::xml_node table = HtmlPage::Add(body, "table", {}, "comparison");
    pugi::xml_node heading = HtmlPage::Add(table, "tr");
    // The empty first heading sits above the column that holds the change mark.
    HtmlPage::Add(heading, "th");
    HtmlPage::Add(heading, "th", "Attribute");
    HtmlPage::Add(heading, "th", titleA);
    HtmlPage::Add(heading, "th", titleB);
    // This points at the last section written. A heading row is added only when a row's section
    // differs from the previous one, so a section that comes back after another section gets a
    // second heading.
    const std::string* section = nullptr;
    for (const ComparedRow& row : comparison.Rows()) {
        if (!section || *section != row.section) {
            section = &row.section;
            pugi::xml_node line = HtmlPage::Add(table, "tr", {}, "section");
            // colspan 4 spans the mark, the attribute and both value columns.
            HtmlPage::Add(line, "th", row.section).append_attribute("colspan").set_value(4);
        }
        bool changed = row.Changed();
        pugi::xml_node line = HtmlPage::Add(table, "tr", {}, changed ? "changed" : "same");
        HtmlPage::Add(line, "td", changed ? kChangedMark : "", "mark");
        HtmlPage::Add(line, "td", row.label, "label");
        AddValue(line, row.inA, row.valueA);
        AddValue(line, row.inB, row.valueB);
    }
    return page.Text();
}

std::string DatasheetComparisonReport::Csv(const DatasheetComparison& comparison,
                                           std::string_view titleA, std::string_view titleB) {
    CsvTable table;
    table.AddRow({"Section", "Attribute", std::string(titleA), std::string(titleB), "Changed"});
    for (const ComparedRow& row : comparison.Rows()) {
        // The missing rule is the same as in the page; the last column holds "Yes" or "No" from
        // Changed().
        table.AddRow({row.section, row.label, row.inA ? row.valueA : kMissing,
                      row.inB ? row.valueB : kMissing, row.Changed() ? "Yes" : "No"});
    }
    return table.Text();
}

} // namespace workspace_server
