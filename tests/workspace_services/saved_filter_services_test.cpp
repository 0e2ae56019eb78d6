/*
 * Exercises the saved-filter services. GetFilterList answers a Filters element holding one Filter
 * per saved filter, each with Name and Title, plus a CanChangeUnits flag. GetFolderContents on
 * folder 0 runs the filter named in its last text argument and answers FolderContents rows shaped
 * by a Columns request. The fixture's helpers call a service, assert S_OK, parse the reply with
 * Load and check the root element name, so each test works on parsed XML. Tests change the store
 * directly through Store() before calling the services. Failure tests check the returned code, the
 * LastError text and that the reply string keeps its preset value.
 */
#include "tests/workspace_services/folder_services_fixture.h"
#include "workspace_server/model/workspace_store.h"
#include "workspace_server/storage/storage_error.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <iterator>
#include <pugixml.hpp>
#include <string>
#include <vector>

using namespace workspace_server;

namespace {

// The filter view's default column request.
constexpr const char* kDefaultColumns =
    "<Columns><Column ColID=\"1\" Type=\"DisplayName\"/><Column ColID=\"2\" Type=\"Class\"/>"
    "<Column ColID=\"3\" Type=\"OID\"/><Column ColID=\"4\" Type=\"Order\"/>"
    "<Column ColID=\"5\" Type=\"Claim Status\"/></Columns>";

class SavedFilterServicesTest : public test_support::FolderServicesFixture {
protected:
    // Asks for the list with flag 0. An ASSERT_* failure inside a void helper only returns from
    // the helper, so the calling test goes on with whatever document was loaded.
    void FilterList(pugi::xml_document& document) {
        std::string reply;
        ASSERT_EQ(services->GetFilterList(workspace, 0, reply), S_OK) << LastError();
        Load(reply, document);
        ASSERT_STREQ(document.document_element().name(), "Filters");
    }

    // The filter's results as the filter view asks for them: folder 0, the column request,
    // the filter's name as the second text.
    void Results(const std::string& filter, const std::string& columns,
                 pugi::xml_document& document) {
        std::string reply;
        ASSERT_EQ(services->GetFolderContents(workspace, 0, columns, filter, reply), S_OK)
            << LastError();
        Load(reply, document);
        ASSERT_STREQ(document.document_element().name(), "FolderContents");
    }

    // Runs the filter with an empty column request and keeps each object's Name attribute in reply
    // order. Results is a void helper because ASSERT_* cannot be used in a function that returns a
    // value, so this one builds and returns the names itself.
    std::vector<std::string> ResultNames(const std::string& filter) {
        pugi::xml_document document;
        Results(filter, "", document);
        std::vector<std::string> names;
        for (pugi::xml_node object : document.document_element().child("Objects").children()) {
            names.push_back(object.attribute("Name").value());
        }
        return names;
    }
};

TEST_F(SavedFilterServicesTest, TheFilterListGivesEveryFilterWithNameAndTitleByTitle) {
    pugi::xml_document document;
    FilterList(document);
    pugi::xml_node root = document.document_element();
    // The client enables its dimension commands only for "1": the connector offers them.
    EXPECT_STREQ(root.attribute("CanChangeUnits").value(), "1");
    // The pairs are compared as an ordered vector, so the expectation also fixes their order; for
    // these six filters, sorting by name and sorting by title give the same order.
    std::vector<std::pair<std::string, std::string>> filters;
    for (pugi::xml_node filter : root.children()) {
        // Every child of the root must be a Filter element; no other nodes are expected.
        EXPECT_STREQ(filter.name(), "Filter");
        filters.emplace_back(filter.attribute("Name").value(), filter.attribute("Title").value());
    }
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"All Pumps", "All Pumps"},
        {"Datasheets Awaiting Issue", "Datasheets Awaiting Issue"},
        {"High Pressure Equipment", "High Pressure Equipment (above 40 bar g)"},
        {"Hot Pumps", "Pumps Operating above 150 degC"},
        {"Stainless Equipment", "Stainless Equipment"},
        {"Unclaimed Instruments", "Unclaimed Instruments"},
    };
    EXPECT_EQ(filters, expected);
}

TEST_F(SavedFilterServicesTest, TheFlagDoesNotChangeTheList) {
    std::string plain, flagged;
    // Flags 0 and 1 must produce byte-identical replies.
    ASSERT_EQ(services->GetFilterList(workspace, 0, plain), S_OK);
    ASSERT_EQ(services->GetFilterList(workspace, 1, flagged), S_OK);
    EXPECT_EQ(plain, flagged);
}

TEST_F(SavedFilterServicesTest, AWorkspaceWithoutFiltersGivesAnEmptyList) {
    // Deletes every saved filter through the store before asking the service, so the service sees
    // no filters at all.
    for (const SavedFilterInfo& filter : Store().SavedFilters().List()) {
        Store().SavedFilters().Delete(filter.name);
    }
    pugi::xml_document document;
    FilterList(document);
    // No child at all under Filters, yet CanChangeUnits is still present and set to "1".
    EXPECT_FALSE(document.document_element().first_child());
    EXPECT_STREQ(document.document_element().attribute("CanChangeUnits").value(), "1");
}

TEST_F(SavedFilterServicesTest, ResultsComeByNameWithTheDefaultColumns) {
    pugi::xml_document document;
    Results("High Pressure Equipment", kDefaultColumns, document);
    std::vector<std::vector<std::string>> rows;
    for (pugi::xml_node object : document.document_element().child("Objects").children()) {
        EXPECT_STREQ(object.attribute("DataType").value(), "Object");
        std::vector<std::string> row;
        for (pugi::xml_node value : object.child("Values").children()) {
            row.push_back(value.attribute("Data").value());
        }
        // Column 3 is the OID column: its Data must match the object's OID attribute. It is then
        // dropped so the expected rows need no OID values.
        EXPECT_EQ(row.at(2), object.attribute("OID").value());
        row.erase(row.begin() + 2);
        rows.push_back(row);
    }
    // Above 4000 kPa g in the case Design; V-201 and E-201 are claimed by a colleague.
    const std::vector<std::vector<std::string>> expected = {
        {"C-201", "Compressor", "1", "Not Claimed"},
        {"E-201", "ShellAndTubeExchanger", "2", "Claimed"},
        {"E-202", "AirCooler", "3", "Not Claimed"},
        {"P-201A", "ReciprocatingPump", "4", "Not Claimed"},
        {"P-201B", "ReciprocatingPump", "5", "Not Claimed"},
        {"V-201", "Vessel", "6", "Claimed"},
        {"V-202", "Drum", "7", "Not Claimed"},
    };
    // The Order column numbers the rows 1 to 7 in reply order, and Claim Status reads "Claimed"
    // only for the two claimed objects.
    EXPECT_EQ(rows, expected);
}

TEST_F(SavedFilterServicesTest, AttributeColumnsShowTheResultsValues) {
    pugi::xml_document document;
    Results("Stainless Equipment",
            "<Columns><Column ColID=\"1\" Type=\"Attribute\" Attribute=\"DesignPressure\" "
            "Case=\"Design\"/><Column ColID=\"2\" Type=\"Attribute\" Attribute=\"Material\"/>"
            "<Column ColID=\"3\" Type=\"Attribute\" Attribute=\"FlowRate\"/></Columns>",
            document);
    pugi::xml_node objects = document.document_element().child("Objects");
    std::vector<std::string> names;
    for (pugi::xml_node object : objects.children()) {
        names.push_back(object.attribute("Name").value());
        pugi::xml_node values = object.child("Values");
        // The second Values child is the Material column; every stainless result must show SS316
        // typed as Enum.
        pugi::xml_node material = values.first_child().next_sibling();
        EXPECT_STREQ(material.attribute("Data").value(), "SS316");
        EXPECT_STREQ(material.attribute("DataType").value(), "Enum");
    }
    EXPECT_EQ(names, (std::vector<std::string>{"E-101", "E-201", "P-302A", "P-302B", "V-202"}));

    pugi::xml_node pump = objects.find_child_by_attribute("Name", "P-302A").child("Values");
    pugi::xml_node pressure = pump.first_child();
    // DesignPressure was asked for in the Design case and comes back as a Real in kPag. The pump's
    // FlowRate cell, the last one, carries the Postfix "max".
    EXPECT_STREQ(pressure.attribute("Data").value(), "2100");
    EXPECT_STREQ(pressure.attribute("DataType").value(), "Real");
    EXPECT_STREQ(pressure.attribute("Units").value(), "kPag");
    EXPECT_STREQ(pump.last_child().attribute("Postfix").value(), "max");
    // Exchangers have no flow rate: an empty cell.
    pugi::xml_node exchanger = objects.find_child_by_attribute("Name", "E-101").child("Values");
    EXPECT_STREQ(exchanger.last_child().attribute("Data").value(), "");
    EXPECT_STREQ(exchanger.last_child().attribute("DataType").value(), "String");
}

TEST_F(SavedFilterServicesTest, EveryDemoFilterRuns) {
    // Eleven pumps. The test that creates filters over class Pump with no conditions expects this
    // same count.
    EXPECT_EQ(ResultNames("All Pumps"),
              (std::vector<std::string>{"P-101A", "P-101B", "P-102A", "P-102B", "P-102C", "P-201A",
                                        "P-201B", "P-301A", "P-301B", "P-302A", "P-302B"}));
    EXPECT_EQ(ResultNames("Hot Pumps"), (std::vector<std::string>{"P-302A", "P-302B"}));
    std::vector<std::string> unclaimed = ResultNames("Unclaimed Instruments");
    EXPECT_EQ(unclaimed.size(), 49u); // 51 instruments, two claimed
    // FIC-201 is one of the two claimed instruments and must be absent, while FIC-202 appears
    // exactly once.
    EXPECT_EQ(std::count(unclaimed.begin(), unclaimed.end(), "FIC-201"), 0);
    EXPECT_EQ(std::count(unclaimed.begin(), unclaimed.end(), "FIC-202"), 1);
    std::vector<std::string> pending = ResultNames("Datasheets Awaiting Issue");
    EXPECT_FALSE(pending.empty());
    for (const std::string& name : pending) {
        // rfind at position 0 can only match at the start, so this checks that every result name
        // begins with "DS-".
        EXPECT_EQ(name.rfind("DS-", 0), 0u) << name;
    }
}

TEST_F(SavedFilterServicesTest, ResultsFollowTheDataAndTheNameIgnoresLetterCase) {
    // A claim made directly in the store must show in the next run, so 49 unclaimed becomes 48.
    // The filter name is passed in mixed letter case to show that the lookup ignores case.
    Store().Objects().Claim(OidOf("FIC-202"), "a.kowalski");
    std::vector<std::string> unclaimed = ResultNames("unclaimed INSTRUMENTS");
    EXPECT_EQ(unclaimed.size(), 48u);
    EXPECT_EQ(std::count(unclaimed.begin(), unclaimed.end(), "FIC-202"), 0);
}

TEST_F(SavedFilterServicesTest, AnUnknownFilterIsNotFoundAndLeavesTheReply) {
    // The reply is preset so the test can see that a failed lookup writes nothing into it.
    std::string reply = "untouched";
    EXPECT_EQ(services->GetFolderContents(workspace, 0, kDefaultColumns, "No Such Filter", reply),
              DB_E_NOTFOUND);
    EXPECT_NE(LastError().find("There is no filter 'No Such Filter'"), std::string::npos);
    EXPECT_EQ(reply, "untouched");
}

TEST_F(SavedFilterServicesTest, AMalformedColumnRequestFailsBeforeTheFilterRuns) {
    std::string reply;
    // An unclosed Columns element fails to parse, and the second request has two root elements.
    // Both give E_INVALIDARG even though the filter exists.
    EXPECT_EQ(services->GetFolderContents(workspace, 0, "<Columns>", "All Pumps", reply),
              E_INVALIDARG);
    LastError();
    EXPECT_EQ(services->GetFolderContents(workspace, 0, "<Columns/><Columns/>", "All Pumps", reply),
              E_INVALIDARG);
    LastError();
}

TEST_F(SavedFilterServicesTest, HostileFilterNamesAreStoredVerbatimAndHarmless) {
    const std::string names[] = {"'\"<>&", "x\"/><Filter Name=\"evil", "'; DROP TABLE objects; --",
                                 "Pumpen \xc3\xbc\xe2\x82\xac", "<Columns/>"};
    for (const std::string& name : names) {
        // Each name gets a filter over class Pump with no conditions, so each must return the same
        // 11 pumps as All Pumps.
        Store().SavedFilters().Create({name, name + " title", "Pump", {}});
    }
    pugi::xml_document document;
    FilterList(document);
    for (const std::string& name : names) {
        pugi::xml_node filter =
            document.document_element().find_child_by_attribute("Filter", "Name", name.c_str());
        ASSERT_TRUE(filter) << name;
        EXPECT_EQ(filter.attribute("Title").value(), name + " title");
        EXPECT_EQ(ResultNames(name).size(), 11u) << name;
    }
    // 6 demo filters plus the 5 created here gives 11 Filter elements. A name that split the XML
    // into extra elements would change this count.
    EXPECT_EQ(std::distance(document.document_element().begin(), document.document_element().end()),
              6 + static_cast<long>(std::size(names)));
}

TEST_F(SavedFilterServicesTest, AClosedWorkspaceAnswersNothing) {
    // After the embedded workspace closes, both services fail with E_FAIL and the reply keeps its
    // preset text.
    ASSERT_EQ(embedded->Close(), S_OK);
    std::string reply = "untouched";
    EXPECT_EQ(services->GetFilterList(workspace, 0, reply), E_FAIL);
    LastError();
    EXPECT_EQ(services->GetFolderContents(workspace, 0, kDefaultColumns, "All Pumps", reply),
              E_FAIL);
    LastError();
    EXPECT_EQ(reply, "untouched");
}

} // namespace
