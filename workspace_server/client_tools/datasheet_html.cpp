/*
 * Renders datasheets as HTML through HtmlPage. Each datasheet gets a title heading, a header table
 * filled from its first page through the member pointers in kHeaderFields, and one heading and
 * rows table per page. Render writes one datasheet. RenderAll puts several into one document and
 * adds CSS page breaks so that each later datasheet, and each page after a datasheet's first,
 * starts a new printed sheet.
 */
#include "workspace_server/client_tools/datasheet_html.h"

#include "platform/text.h"
#include "workspace_server/client_tools/html_page.h"

namespace workspace_server {
namespace {

constexpr const char* kStyleSheet =
    "body { font-family: sans-serif; font-size: 10pt; }\n"
    "table { border-collapse: collapse; margin-bottom: 12pt; }\n"
    "th, td { border: 1px solid #999999; padding: 2pt 6pt; text-align: left; }\n"
    "tr.section th { background: #dde4ee; }\n"
    "td.value { font-weight: bold; }\n";

// Pairs a label with a pointer to the DatasheetPage field it shows, so the header table is one
// loop; a new header line only needs a new entry.
struct HeaderField {
    const char* label;
    std::string DatasheetPage::*member;
};
// The entry order is the order of the header table's lines; the datasheet name is not listed
// because the title carries it.
constexpr HeaderField kHeaderFields[] = {
    {"Document Number", &DatasheetPage::documentNumber},
    {"Template", &DatasheetPage::templateName},
    {"Object", &DatasheetPage::object},
    {"Class", &DatasheetPage::className},
    {"Case", &DatasheetPage::caseName},
    {"Revision", &DatasheetPage::revision},
    {"Status", &DatasheetPage::status},
};

std::string Title(const std::vector<DatasheetPage>& pages) {
    return pages.empty() ? std::string("Datasheet") : "Datasheet " + pages.front().datasheet;
}

void AppendRows(pugi::xml_node parent, const DatasheetPage& page) {
    pugi::xml_node table = HtmlPage::Add(parent, "table", {}, "rows");
    const std::string* section = nullptr;
    for (const DatasheetRow& row : page.rows) {
        // A heading row is written whenever a row's section differs from the previous row's;
        // colspan 3 covers the label, value and unit cells.
        if (!section || *section != row.section) {
            section = &row.section;
            pugi::xml_node heading = HtmlPage::Add(table, "tr", {}, "section");
            HtmlPage::Add(heading, "th", row.section).append_attribute("colspan").set_value(3);
        }
        pugi::xml_node line = HtmlPage::Add(table, "tr");
        HtmlPage::Add(line, "td", row.label, "label");
        HtmlPage::Add(line, "td", row.value, "value");
        HtmlPage::Add(line, "td", row.unit, "unit");
    }
}

// `newPrintedPage`: the datasheet starts on a new sheet of paper when printed.
void AppendDatasheet(pugi::xml_node body, const std::vector<DatasheetPage>& pages,
                     bool newPrintedPage) {
    pugi::xml_node title = HtmlPage::Add(body, "h1", Title(pages));
    // Only the datasheets after the first in RenderAll break before their title, so the printout
    // does not begin with an empty sheet.
    if (newPrintedPage) {
        title.append_attribute("style").set_value("page-break-before: always");
    }
    // An empty version still gets its title and this note, so RenderAll keeps one title per
    // datasheet.
    if (pages.empty()) {
        HtmlPage::Add(body, "p", "This version of the datasheet has no pages.");
        return;
    }
    pugi::xml_node header = HtmlPage::Add(body, "table", {}, "header");
    for (const HeaderField& field : kHeaderFields) {
        pugi::xml_node line = HtmlPage::Add(header, "tr");
        HtmlPage::Add(line, "th", field.label);
        HtmlPage::Add(line, "td", pages.front().*field.member);
    }
    // Page numbers are counted here from 1, not read from the page's Page attribute: three pages
    // give "Page 1 of 3" to "Page 3 of 3".
    for (std::size_t i = 0; i < pages.size(); ++i) {
        pugi::xml_node heading =
            HtmlPage::Add(body, "h2", platform::Format("Page %zu of %zu", i + 1, pages.size()));
        // The first page stays on the same sheet as the header; each later page breaks.
        if (i > 0) {
            heading.append_attribute("style").set_value("page-break-before: always");
        }
        AppendRows(body, pages[i]);
    }
}

} // namespace

std::string DatasheetHtml::Render(const std::vector<DatasheetPage>& pages) {
    HtmlPage page(Title(pages), kStyleSheet);
    AppendDatasheet(page.Body(), pages, false);
    return page.Text();
}

std::string DatasheetHtml::RenderAll(const std::vector<std::vector<DatasheetPage>>& datasheets) {
    HtmlPage page("Datasheets", kStyleSheet);
    for (std::size_t i = 0; i < datasheets.size(); ++i) {
        AppendDatasheet(page.Body(), datasheets[i], i > 0);
    }
    return page.Text();
}

} // namespace workspace_server
