/*
 * Tests two comparisons and their reports. DatasheetComparison pairs the rows of two datasheets by
 * section and attribute name regardless of page. DatasheetComparisonReport renders that result as
 * HTML or CSV under column captions chosen by the caller. DiagramComparison reads two SVG
 * drawings, lists objects only in the first as removed and objects only in the second as added,
 * and gives a marked copy of each drawing. DiagramComparisonReport shows both drawings with the
 * two lists, and damaged input or datasheets of different templates throw StorageError.
 */
#include "tests/client_tools_headless/loaded_html.h"
#include "workspace_server/client_tools/datasheet_comparison.h"
#include "workspace_server/client_tools/datasheet_comparison_report.h"
#include "workspace_server/client_tools/diagram_comparison.h"
#include "workspace_server/client_tools/diagram_comparison_report.h"
#include "workspace_server/storage/storage_error.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

namespace workspace_server {
namespace {

using test_support::LoadHtml;

// Builds a page with only the datasheet name, template and rows set, leaving the other header
// fields at their defaults.
DatasheetPage Page(std::string datasheet, std::string templateName,
                   std::vector<DatasheetRow> rows) {
    DatasheetPage page;
    page.datasheet = std::move(datasheet);
    page.templateName = std::move(templateName);
    page.rows = std::move(rows);
    return page;
}

const char* const kPump = "Centrifugal Pump Datasheet";

// Two pages with Seal on the second, while PumpB has Seal on its only page, so matching must
// ignore page boundaries.
std::vector<DatasheetPage> PumpA() {
    return {Page("DS-P-101A", kPump,
                 {{"Process", "DesignPressure", "Design Pressure", "1500", "kPa g"},
                  {"Process", "Flow", "Flow", "120", "m3/h"},
                  {"General", "Service", "Service", "Feed", ""}}),
            Page("DS-P-101A", kPump, {{"Mechanical", "Seal", "Seal", "Single", ""}})};
}

// The same rows but for a changed pressure, a unit change, a row gone and a row added;
// the page break falls elsewhere.
std::vector<DatasheetPage> PumpB() {
    return {Page("DS-P-101B", kPump,
                 {{"Process", "DesignPressure", "Design Pressure", "1600", "kPa g"},
                  {"Process", "Flow", "Flow", "120", "l/s"},
                  {"Mechanical", "Seal", "Seal", "Single", ""},
                  {"Mechanical", "Bearing", "Bearing", "Ball", ""}})};
}

TEST(DatasheetComparisonTest, MatchesRowsBySectionAndAttributeAcrossPages) {
    DatasheetComparison comparison(PumpA(), PumpB());
    struct Expected {
        const char* label;
        const char* a;
        const char* b;
        bool inA, inB, changed;
    };
    // Rows come in A's order, then the rows found only in B, which puts Bearing last. Values are
    // compared as Display strings, so a unit change alone (120 m3/h against 120 l/s) counts as
    // changed. A row on one side only has an empty value on the other side and is always changed.
    const Expected expected[] = {
        {"Design Pressure", "1500 kPa g", "1600 kPa g", true, true, true},
        {"Flow", "120 m3/h", "120 l/s", true, true, true},
        {"Service", "Feed", "", true, false, true},
        {"Seal", "Single", "Single", true, true, false},
        {"Bearing", "", "Ball", false, true, true},
    };
    ASSERT_EQ(comparison.Rows().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const ComparedRow& row = comparison.Rows()[i];
        EXPECT_EQ(row.label, expected[i].label);
        EXPECT_EQ(row.valueA, expected[i].a) << row.label;
        EXPECT_EQ(row.valueB, expected[i].b) << row.label;
        EXPECT_EQ(row.inA, expected[i].inA) << row.label;
        EXPECT_EQ(row.inB, expected[i].inB) << row.label;
        EXPECT_EQ(row.Changed(), expected[i].changed) << row.label;
    }
    // Four of the five rows changed, and only Seal matches; comparing a datasheet with itself
    // finds no changes.
    EXPECT_EQ(comparison.ChangedCount(), 4u);
    EXPECT_EQ(DatasheetComparison(PumpA(), PumpA()).ChangedCount(), 0u);
}

TEST(DatasheetComparisonTest, DatasheetsOfDifferentTemplatesAreNotComparable) {
    // A datasheet whose template name differs from the pump's.
    std::vector<DatasheetPage> exchanger = {
        Page("DS-E-101", "Shell and Tube Exchanger Datasheet", {})};
    try {
        DatasheetComparison(PumpA(), exchanger);
        FAIL();
    } catch (const StorageError& error) {
        EXPECT_EQ(error.Code(), E_FAIL);
        // The message names both datasheets and both templates, in argument order.
        EXPECT_EQ(std::string(error.what()),
                  "DS-P-101A and DS-E-101 are not comparable: they were made from different "
                  "datasheet templates (Centrifugal Pump Datasheet, Shell and Tube Exchanger "
                  "Datasheet)");
    }
    // An empty second datasheet also throws.
    EXPECT_THROW(DatasheetComparison(PumpA(), {}), StorageError);
}

TEST(DatasheetComparisonReportTest, MarksChangedRowsAndMissingValues) {
    DatasheetComparison comparison(PumpA(), PumpB());
    pugi::xml_document document;
    // The B caption holds <, > and &, so the report must carry it through as text.
    LoadHtml(DatasheetComparisonReport::Html(comparison, "DS-P-101A (Current)",
                                             "<DS-P-101B> & (Issued)"),
             document);
    // Each compared row gets class "changed" or "same", and the counts of four and one match
    // ChangedCount.
    EXPECT_EQ(document.select_nodes("//tr[@class='changed']").size(), 4u);
    EXPECT_EQ(document.select_nodes("//tr[@class='same']").size(), 1u);
    EXPECT_EQ(
        std::string(
            document.select_node("//tr[@class='same']/td[@class='label']").node().text().get()),
        "Seal");
    // Changed rows carry "≠" in their mark cell.
    EXPECT_EQ(std::string(document.select_node("//tr[@class='changed'][1]/td[@class='mark']")
                              .node()
                              .text()
                              .get()),
              "≠");
    // Service, absent in B, and Bearing, absent in A, give the two "(missing)" cells, which have
    // class "missing" in place of an empty value.
    EXPECT_EQ(document.select_nodes("//td[@class='missing' and .='(missing)']").size(), 2u);
    // The fourth heading of the first row holds the B caption, which reads back unescaped.
    EXPECT_EQ(std::string(document.select_node("//tr[1]/th[4]").node().text().get()),
              "<DS-P-101B> & (Issued)");
    // The summary is built from ChangedCount and the row count: 4 of 5.
    EXPECT_EQ(std::string(document.select_node("//p[@class='summary']").node().text().get()),
              "4 of 5 rows differ.");
}

TEST(DatasheetComparisonReportTest, SpreadsheetSaysWhichRowsChanged) {
    DatasheetComparison comparison(PumpA(), PumpB());
    std::string csv = DatasheetComparisonReport::Csv(comparison, "A (Current)", "B, (Current)");
    // The CSV uses the same byte order mark and CR LF endings. The caption with a comma is quoted
    // like any field, a value absent on one side reads "(missing)", and the last column is Yes or
    // No from Changed. The Attribute column holds the row label, not the attribute name.
    EXPECT_EQ(csv, "\xEF\xBB\xBF"
                   "Section,Attribute,A (Current),\"B, (Current)\",Changed\r\n"
                   "Process,Design Pressure,1500 kPa g,1600 kPa g,Yes\r\n"
                   "Process,Flow,120 m3/h,120 l/s,Yes\r\n"
                   "General,Service,Feed,(missing),Yes\r\n"
                   "Mechanical,Seal,Single,Single,No\r\n"
                   "Mechanical,Bearing,(missing),Ball,Yes\r\n");
}

// Objects are g elements with an "oid-" id, a class and a text child carrying the name. oid-21
// sits inside oid-20, and this drawing also has an XML declaration and width and height attributes
// that B lacks.
const char* const kSchematicA =
    R"(<?xml version="1.0" encoding="UTF-8"?>)"
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 420 297" width="420mm" height="297mm">)"
    R"(<g id="oid-10" class="equipment"><rect x="1" y="1" width="5" height="5" stroke="black"/><text>T-101</text></g>)"
    R"(<g id="oid-20" class="pipe"><path d="M0 0L10 0" stroke="black"/><text>100-P-001</text>)"
    R"(<g id="oid-21" class="component"><circle r="1"/><text>GV-0001</text></g></g>)"
    R"(<g id="oid-30" class="equipment"><rect/><text>P-101A</text></g>)"
    R"(<text id="title-name">PID-100-01</text></svg>)";
// B drops oid-21 and oid-30, keeps oid-10 and oid-20, and adds oid-40, whose name is escaped
// markup.
const char* const kSchematicB =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 420 297">)"
    R"(<g id="oid-10" class="equipment"><rect/><text>T-101</text></g>)"
    R"(<g id="oid-20" class="pipe"><path d="M0 0L10 0"/><text>100-P-001</text></g>)"
    R"(<g id="oid-40" class="equipment"><rect/><text>E-101 &amp; &lt;spare&gt;</text></g>)"
    R"(</svg>)";

std::vector<std::string> Ids(const std::vector<DrawnObject>& objects) {
    std::vector<std::string> ids;
    for (const DrawnObject& object : objects) {
        ids.push_back(object.id);
    }
    return ids;
}

TEST(DiagramComparisonTest, ListsAndMarksTheObjectsAddedAndRemoved) {
    DiagramComparison comparison(kSchematicA, kSchematicB);
    // Removed objects come in A's document order and include the component nested inside the pipe,
    // even though the pipe itself stays.
    EXPECT_EQ(Ids(comparison.Removed()), (std::vector<std::string>{"oid-21", "oid-30"}));
    EXPECT_EQ(comparison.Removed()[0], (DrawnObject{"oid-21", "component", "GV-0001"}));
    // The name is the decoded text, "E-101 & <spare>".
    EXPECT_EQ(comparison.Added(),
              (std::vector<DrawnObject>{{"oid-40", "equipment", "E-101 & <spare>"}}));
    // The marked copy of A appends " removed" to a removed object's class, and the copy of B
    // appends " added" to an added object's class. Unchanged objects keep their class as it was.
    EXPECT_EQ(std::string(comparison.MarkedA().Find("oid-30").attribute("class").value()),
              "equipment removed");
    EXPECT_EQ(std::string(comparison.MarkedA().Find("oid-10").attribute("class").value()),
              "equipment");
    EXPECT_EQ(std::string(comparison.MarkedB().Find("oid-40").attribute("class").value()),
              "equipment added");
    // A drawing compared with itself has nothing added or removed.
    EXPECT_TRUE(DiagramComparison(kSchematicA, kSchematicA).Added().empty());
    EXPECT_TRUE(DiagramComparison(kSchematicA, kSchematicA).Removed().empty());
}

TEST(DiagramComparisonTest, ReportShowsBothDrawingsAndTheLists) {
    DiagramComparison comparison(kSchematicA, kSchematicB);
    pugi::xml_document document;
    LoadHtml(
        DiagramComparisonReport::Html(comparison, "PID-100-01 (Issued)", "PID-100-01 (Current)"),
        document);
    // Both drawings are embedded inline, each inside a div of class "side"; local-name() matches
    // them whatever namespace the parser assigns.
    EXPECT_EQ(document.select_nodes("//div[@class='side']/*[local-name()='svg']").size(), 2u);
    // No embedded drawing keeps a width attribute, although A had width="420mm".
    EXPECT_EQ(document.select_nodes("//*[local-name()='svg'][@width]").size(), 0u);
    std::vector<std::string> removed, added;
    for (auto node : document.select_nodes("//ul[@class='removed']/li")) {
        removed.push_back(node.node().text().get());
    }
    for (auto node : document.select_nodes("//ul[@class='added']/li")) {
        added.push_back(node.node().text().get());
    }
    // Each list item reads "id (class): name", with names decoded.
    EXPECT_EQ(removed, (std::vector<std::string>{"oid-21 (component): GV-0001",
                                                 "oid-30 (equipment): P-101A"}));
    EXPECT_EQ(added, (std::vector<std::string>{"oid-40 (equipment): E-101 & <spare>"}));
}

TEST(DiagramComparisonTest, ADamagedDrawingIsAFailure) {
    // An empty text, an unclosed element, a wrong root and two roots each throw, on whichever side
    // they appear.
    for (const char* text : {"", "<svg>", "<html/>", "<svg/><svg/>"}) {
        EXPECT_THROW(DiagramComparison(text, kSchematicB), StorageError) << text;
        EXPECT_THROW(DiagramComparison(kSchematicA, text), StorageError) << text;
    }
}

} // namespace
} // namespace workspace_server
