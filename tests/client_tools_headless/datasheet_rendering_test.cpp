/*
 * Covers the datasheet pipeline. DatasheetPage reads one XML page into a header and ordered rows.
 * DatasheetHtml renders pages as an HTML document, and DatasheetCsv with CsvTable::Field renders
 * them as CSV. The sample pages carry an escaped markup value, a non-ASCII unit, a label with a
 * comma and a formula-like value, so the tests show that each output keeps values as text. HTML is
 * parsed back with LoadHtml and inspected by XPath wherever structure matters.
 */
#include "tests/client_tools_headless/loaded_html.h"
#include "workspace_server/client_tools/csv_table.h"
#include "workspace_server/client_tools/datasheet_csv.h"
#include "workspace_server/client_tools/datasheet_html.h"
#include "workspace_server/client_tools/datasheet_page.h"
#include "workspace_server/storage/storage_error.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

namespace workspace_server {
namespace {

using test_support::LoadHtml;

const char* const kPageOne =
    R"(<DatasheetPage Datasheet="DS-P-101A" DocumentNumber="NF-DS-0100" )"
    R"(Template="Centrifugal Pump Datasheet" Page="1" Pages="2" Object="P-101A" ObjectOid="57" )"
    R"(Class="Centrifugal Pump" Case="Design" Revision="A" Status="Current">)"
    R"(<Row Section="General" Name="Service" Label="Service" Value="&lt;b&gt;&amp;amp;" Unit=""/>)"
    R"(<Row Section="Process" Name="DesignPressure" Label="Design Pressure" Value="1500" Unit="kPa g"/>)"
    R"(<Row Section="Process" Name="DesignTemperature" Label="Design Temperature" Value="65" Unit="°C"/>)"
    R"(</DatasheetPage>)";
const char* const kPageTwo =
    R"(<DatasheetPage Datasheet="DS-P-101A" Template="Centrifugal Pump Datasheet" Page="2" Pages="2">)"
    R"x(<Row Section="Mechanical" Name="Material" Label="Casing, Material" Value="=HYPERLINK(&quot;x&quot;)" Unit=""/>)x"
    R"(</DatasheetPage>)";

std::vector<DatasheetPage> Pages() {
    return DatasheetPage::ReadAll({kPageOne, kPageTwo});
}

// Collects the text of each matching node in document order, so a test can compare a whole column
// at once.
std::vector<std::string> Texts(const pugi::xml_document& document, const char* xpath) {
    std::vector<std::string> texts;
    for (pugi::xpath_node node : document.select_nodes(xpath)) {
        texts.push_back(node.node().text().get());
    }
    return texts;
}

TEST(DatasheetPageTest, ReadsTheHeaderAndTheRowsInOrder) {
    DatasheetPage page = DatasheetPage::Read(kPageOne);
    EXPECT_EQ(page.datasheet, "DS-P-101A");
    EXPECT_EQ(page.documentNumber, "NF-DS-0100");
    EXPECT_EQ(page.templateName, "Centrifugal Pump Datasheet");
    EXPECT_EQ(page.objectOid, "57");
    EXPECT_EQ(page.caseName, "Design");
    ASSERT_EQ(page.rows.size(), 3u);
    // Only one layer of escaping is undone: "&lt;b&gt;&amp;amp;" is read as "<b>&amp;", not as
    // "<b>&".
    EXPECT_EQ(page.rows[0].value, "<b>&amp;");
    EXPECT_EQ(page.rows[1],
              (DatasheetRow{"Process", "DesignPressure", "Design Pressure", "1500", "kPa g"}));
    // Display joins value and unit with one space; with an empty unit it gives the value alone.
    EXPECT_EQ(page.rows[1].Display(), "1500 kPa g");
    EXPECT_EQ(page.rows[0].Display(), "<b>&amp;");
}

TEST(DatasheetPageTest, ADamagedPageIsAFailureNotAnEmptyPage) {
    // An empty text, an unclosed element, a wrong root, two roots and an undefined entity each
    // throw E_FAIL instead of yielding a page without rows.
    for (const char* text : {"", "<DatasheetPage>", "<Other/>", "<DatasheetPage/><DatasheetPage/>",
                             "<DatasheetPage a='&'/>"}) {
        try {
            DatasheetPage::Read(text);
            ADD_FAILURE() << text;
        } catch (const StorageError& error) {
            EXPECT_EQ(error.Code(), E_FAIL) << text;
        }
    }
}

TEST(DatasheetHtmlTest, ValuesAreTextOfThePageNeverMarkup) {
    std::string html = DatasheetHtml::Render(Pages());
    // The raw HTML escapes the value again, so "<b>&amp;" appears as "&lt;b&gt;&amp;amp;". Parsed
    // back, it reads as the original text, and no b element exists.
    EXPECT_NE(html.find("&lt;b&gt;&amp;amp;"), std::string::npos) << html;
    pugi::xml_document document;
    LoadHtml(html, document);
    EXPECT_EQ(Texts(document, "//td[@class='value']"),
              (std::vector<std::string>{"<b>&amp;", "1500", "65", "=HYPERLINK(\"x\")"}));
    // Empty units still get a cell, so the value and unit columns stay aligned at four entries
    // each.
    EXPECT_EQ(Texts(document, "//td[@class='unit']"),
              (std::vector<std::string>{"", "kPa g", "°C", ""}));
    EXPECT_TRUE(document.select_nodes("//b").empty());
    // Browsers read "<td/>" as an open tag: every element is closed by its end tag.
    EXPECT_EQ(html.find("/>"), std::string::npos) << html;
}

TEST(DatasheetHtmlTest, ShowsTheHeaderAndEachSectionOncePerPage) {
    pugi::xml_document document;
    LoadHtml(DatasheetHtml::Render(Pages()), document);
    EXPECT_EQ(Texts(document, "/html/head/title"),
              (std::vector<std::string>{"Datasheet DS-P-101A"}));
    EXPECT_EQ(Texts(document, "//h2"), (std::vector<std::string>{"Page 1 of 2", "Page 2 of 2"}));
    // One heading row per section on each page: General and Process on page 1, Mechanical on page
    // 2.
    EXPECT_EQ(Texts(document, "//tr[@class='section']/th"),
              (std::vector<std::string>{"General", "Process", "Mechanical"}));
    // Header fields are table rows of a th caption and a td value, found here by caption.
    EXPECT_EQ(Texts(document, "//table[@class='header']/tr[th='Document Number']/td"),
              (std::vector<std::string>{"NF-DS-0100"}));
    EXPECT_EQ(Texts(document, "//table[@class='header']/tr[th='Status']/td"),
              (std::vector<std::string>{"Current"}));
}

TEST(DatasheetHtmlTest, EveryPrintedDatasheetStartsANewSheetOfPaper) {
    pugi::xml_document document;
    LoadHtml(DatasheetHtml::RenderAll({Pages(), Pages()}), document);
    // Two datasheets of two pages each make four pages. Every page but the first starts a new
    // sheet, hence three page breaks, and each datasheet has its own h1.
    EXPECT_EQ(document.select_nodes("//h1").size(), 2u);
    EXPECT_EQ(document.select_nodes("//*[@style='page-break-before: always']").size(), 3u);
    pugi::xml_document empty;
    LoadHtml(DatasheetHtml::Render({}), empty);
    // A datasheet with no pages still renders a document, with one paragraph saying so.
    EXPECT_EQ(Texts(empty, "//p"),
              (std::vector<std::string>{"This version of the datasheet has no pages."}));
}

TEST(CsvTableTest, FieldsAreQuotedAndNeverRunAsFormulas) {
    struct Case {
        const char* value;
        const char* field;
    };
    // Fields with a comma, quote or line break are quoted, with inner quotes doubled. A value
    // starting with =, -, @ or + gets an apostrophe prefix unless it reads as a number, so "-12.5"
    // and "+3" pass unchanged while "-x" and a lone "+" do not. The HYPERLINK case shows the
    // prefix is added before quoting.
    const Case cases[] = {
        {"plain", "plain"},
        {"", ""},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"-12.5", "-12.5"},
        {"+3", "+3"},
        {"=1+2", "'=1+2"},
        {"-x", "'-x"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"+", "'+"},
        {"=HYPERLINK(\"x\")", "\"'=HYPERLINK(\"\"x\"\")\""},
        {"°C", "°C"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CsvTable::Field(c.value), c.field) << c.value;
    }
}

TEST(DatasheetCsvTest, OneLinePerRowAfterTheHeaderWithABomAndCrLf) {
    std::string csv = DatasheetCsv::Render(Pages());
    // The text begins with the UTF-8 byte order mark, then header lines of caption and value;
    // every line ends in CR LF.
    ASSERT_TRUE(csv.starts_with("\xEF\xBB\xBF"
                                "Datasheet,DS-P-101A\r\n"))
        << csv;
    // A blank line separates the header from the table. Each row gives page number, section,
    // label, value, unit and, last, the attribute name, each passed through CsvTable::Field.
    EXPECT_NE(
        csv.find("\r\nStatus,Current\r\n\r\nPage,Section,Label,Value,Unit,Attribute\r\n"
                 "1,General,Service,<b>&amp;,,Service\r\n"
                 "1,Process,Design Pressure,1500,kPa g,DesignPressure\r\n"
                 "1,Process,Design Temperature,65,°C,DesignTemperature\r\n"
                 "2,Mechanical,\"Casing, Material\",\"'=HYPERLINK(\"\"x\"\")\",,Material\r\n"),
        std::string::npos)
        << csv;
    // The last row ends in CR LF with no blank line after it.
    EXPECT_TRUE(csv.ends_with("Material\r\n"));
}

} // namespace
} // namespace workspace_server
