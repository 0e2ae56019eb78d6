/*
 * Tests the data service's XML query language: a Query element names a Class and may carry Case
 * and Limit, plus Select, Where and OrderBy children, and the service answers with a QueryResult.
 * QueryLanguageTest::Query reduces that reply to a Result and checks that its Rows attribute
 * equals the number of Row elements. A Result holds the Rows count, the Truncated flag, joined
 * column descriptions, and per row the values, units and absent flags. Expected answers are taken
 * from the fixture stores directly, through class listings, saved filters, folder members and
 * stored attributes, so each query is checked against a second route to the same objects. The
 * failure tests call Run instead, to see the call state, the HRESULT and the error document.
 */
#include "platform/text.h"
#include "tests/workspace_services/data_service_fixture.h"
#include "workspace_server/model/workspace_store.h"
#include "workspace_server/storage/storage_error.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace test_support {
namespace {

using workspace_server::ObjectRecord;
using workspace_server::Oid;

// One Row element: the three vectors run in parallel, one entry per Value element, in the order
// the columns were selected.
struct Row {
    Oid oid = 0;
    std::vector<std::string> values;
    std::vector<std::string> units;
    std::vector<bool> empty; // a value the object does not have
};

// The reply reduced to what the tests compare; columns hold the four column attributes joined, so
// "Name|String||" is a field with no case or unit.
struct Result {
    // Stays -1 when the reply has no Rows attribute, which never equals a row count, so the check
    // at the end of Query then fails.
    int rows = -1;
    std::string truncated;
    std::vector<std::string> columns; // Name/Type/Case/Unit joined by "|"
    std::vector<Row> data;
};

class QueryLanguageTest : public DataServiceFixture {
protected:
    // Reply, from the fixture, runs the request and loads the answer into the document.
    Result Query(const std::string& request) {
        pugi::xml_document document;
        Reply(request, document);
        Result result;
        pugi::xml_node root = document.document_element();
        EXPECT_STREQ(root.name(), "QueryResult");
        result.rows = root.attribute("Rows").as_int(-1);
        result.truncated = root.attribute("Truncated").value();
        for (pugi::xml_node column : root.child("Columns").children("Column")) {
            // Missing attributes read as empty strings, leaving empty segments between the bars
            // instead of dropping them.
            result.columns.push_back(std::string(column.attribute("Name").value()) + "|" +
                                     column.attribute("Type").value() + "|" +
                                     column.attribute("Case").value() + "|" +
                                     column.attribute("Unit").value());
        }
        for (pugi::xml_node element : root.children("Row")) {
            Row row;
            row.oid = element.attribute("OID").as_int();
            for (pugi::xml_node value : element.children("Value")) {
                row.values.push_back(value.text().get());
                row.units.push_back(value.attribute("Unit").value());
                // A Value with no child node counts as absent; its text then reads as an empty
                // string, so only this flag tells it from a value.
                row.empty.push_back(!value.first_child());
            }
            result.data.push_back(std::move(row));
        }
        EXPECT_EQ(result.rows, static_cast<int>(result.data.size()));
        return result;
    }

    std::vector<Oid> Oids(const std::string& request) {
        std::vector<Oid> oids;
        for (const Row& row : Query(request).data) {
            oids.push_back(row.oid);
        }
        return oids;
    }

    // Takes the vector by value and sorts the copy, for comparisons that ignore order.
    static std::vector<Oid> Sorted(std::vector<Oid> oids) {
        std::sort(oids.begin(), oids.end());
        return oids;
    }

    // The "class and its subclasses" case uses this as its expected answer, so it relies on
    // OfClass including derived classes.
    std::vector<Oid> OfClass(const std::string& className) {
        std::vector<Oid> oids;
        for (const ObjectRecord& object : Store().Objects().OfClass(className)) {
            oids.push_back(object.oid);
        }
        return oids;
    }

    // Records a failure unless exactly one folder has the name; with none it returns 0, with
    // several the first.
    Oid FolderNamed(const std::string& name) {
        auto found = Store().Objects().FindByName(name, "Folder");
        EXPECT_EQ(found.size(), 1u) << name;
        return found.empty() ? 0 : found.front().oid;
    }
};

// Queries whose answer the stores give another way: the same objects, whatever the order.
TEST_F(QueryLanguageTest, ConditionsSelectTheObjectsTheStoresFind) {
    // Runs a saved filter by name and sorts its OIDs.
    const auto filter = [&](const char* name) { return Sorted(Store().SavedFilters().Run(name)); };
    std::vector<Oid> equipment = OfClass("ProcessPlantEquipment");
    std::vector<Oid> stainless = filter("Stainless Equipment");
    std::vector<Oid> notStainless;
    // The equipment the Stainless Equipment filter leaves out, the expected answer for the Not
    // case.
    std::set_difference(equipment.begin(), equipment.end(), stainless.begin(), stainless.end(),
                        std::back_inserter(notStainless));
    std::vector<Oid> pumpsFolder = Sorted(Store().Folders().MemberOids(FolderNamed("Pumps")));
    std::vector<Oid> claimed;
    // Every object whose record reports it claimed, the expected answer for the Claim Status field
    // case.
    for (const ObjectRecord& object : Store().Objects().OfClass("Object")) {
        if (object.IsClaimed()) {
            claimed.push_back(object.oid);
        }
    }
    // Guards against vacuous cases: an empty expected set would pass even if the query returned
    // nothing.
    ASSERT_FALSE(stainless.empty());
    ASSERT_FALSE(claimed.empty());

    struct Case {
        const char* name;
        std::string request;
        std::vector<Oid> expected;
    };
    // Shared opening for the equipment cases; each case adds its conditions and closes Where and
    // Query itself.
    const std::string equipmentQuery = "<Query Class=\"ProcessPlantEquipment\"><Where>";
    // The Equals case writes ss316 and the Not cases SS316, so both spellings must select the same
    // objects. An Or of a condition and its negation must give the whole class, and an And of the
    // same two must give nothing.
    const Case cases[] = {
        {"every object of the class and its subclasses", "<Query Class=\"Pump\"/>",
         OfClass("Pump")},
        {"Equals on an attribute",
         equipmentQuery + "<Condition Attribute=\"Material\" Operator=\"Equals\" "
                          "Value=\"ss316\"/></Where></Query>",
         stainless},
        {"Greater in another unit",
         equipmentQuery + "<Condition Attribute=\"DesignPressure\" Case=\"Design\" "
                          "Operator=\"Greater\" Value=\"40\" Unit=\"barg\"/></Where></Query>",
         filter("High Pressure Equipment")},
        {"Greater in a named case",
         "<Query Class=\"Pump\"><Where><Condition Attribute=\"OperatingTemperature\" "
         "Case=\"Operating\" Operator=\"Greater\" Value=\"150\" Unit=\"degC\"/></Where></Query>",
         filter("Hot Pumps")},
        {"the query's own case",
         "<Query Class=\"Pump\" Case=\"Operating\"><Where><Condition "
         "Attribute=\"OperatingTemperature\" Operator=\"Greater\" "
         "Value=\"150\"/></Where></Query>",
         filter("Hot Pumps")},
        {"Not",
         equipmentQuery + "<Not><Condition Attribute=\"Material\" Operator=\"Equals\" "
                          "Value=\"SS316\"/></Not></Where></Query>",
         notStainless},
        {"Or of a condition and its negation",
         equipmentQuery + "<Or><Condition Attribute=\"Material\" Operator=\"Equals\" "
                          "Value=\"SS316\"/><Not><Condition Attribute=\"Material\" "
                          "Operator=\"Equals\" Value=\"SS316\"/></Not></Or></Where></Query>",
         equipment},
        {"And of a condition and its negation",
         equipmentQuery + "<And><Condition Attribute=\"Material\" Operator=\"Equals\" "
                          "Value=\"SS316\"/><Not><Condition Attribute=\"Material\" "
                          "Operator=\"Equals\" Value=\"SS316\"/></Not></And></Where></Query>",
         {}},
        {"in folder",
         "<Query Class=\"Object\"><Where><InFolder OID=\"" + std::to_string(FolderNamed("Pumps")) +
             "\"/></Where></Query>",
         pumpsFolder},
        {"derived from",
         "<Query Class=\"Pump\"><Where><DerivedFrom Class=\"CentrifugalPump\"/>"
         "</Where></Query>",
         OfClass("CentrifugalPump")},
        {"a fixed field",
         "<Query Class=\"Object\"><Where><Condition Field=\"Claim Status\" "
         "Operator=\"Equals\" Value=\"Claimed\"/></Where></Query>",
         claimed},
        {"several conditions in Where are all required",
         "<Query Class=\"Pump\"><Where><DerivedFrom Class=\"CentrifugalPump\"/><Condition "
         "Field=\"Name\" Operator=\"Contains\" Value=\"zzz\"/></Where></Query>",
         {}},
    };
    // Sorted on both sides, so only membership counts, not the order the reply lists rows in.
    for (const Case& c : cases) {
        EXPECT_EQ(Sorted(Oids(c.request)), Sorted(c.expected)) << c.name;
    }
}

// IsSet and IsNotSet split a class in two, here on a reference some pumps lack.
TEST_F(QueryLanguageTest, IsSetAndIsNotSetSplitTheClass) {
    // Builds a DrivenBy condition with no Value, as IsSet and IsNotSet take none.
    const auto withOperator = [&](const char* op) {
        return Oids(std::string("<Query Class=\"Pump\"><Where><Condition Attribute=\"DrivenBy\" "
                                "Operator=\"") +
                    op + "\"/></Where></Query>");
    };
    std::vector<Oid> set = withOperator("IsSet");
    std::vector<Oid> notSet = withOperator("IsNotSet");
    EXPECT_FALSE(set.empty());
    EXPECT_FALSE(notSet.empty());
    // The two halves joined and sorted equal the class only if they neither overlap nor miss a
    // pump, since a duplicate or a gap breaks the equality.
    std::vector<Oid> both = set;
    both.insert(both.end(), notSet.begin(), notSet.end());
    EXPECT_EQ(Sorted(both), Sorted(OfClass("Pump")));
}

TEST_F(QueryLanguageTest, ColumnsShowFieldsAndValuesInTheirCaseAndUnit) {
    Result result = Query(
        "<Query Class=\"Pump\"><Select><Field Name=\"Name\"/><Field Name=\"OID\"/>"
        "<Attribute Name=\"DesignPressure\"/><Attribute Name=\"DesignPressure\" Unit=\"barg\"/>"
        "<Attribute Name=\"OperatingTemperature\" Case=\"Operating\"/><Attribute "
        "Name=\"DrivenBy\"/></Select><Where><Condition Field=\"Name\" Operator=\"Equals\" "
        "Value=\"P-101A\"/></Where></Query>");
    // Fields report no case; an attribute without a Case reports Design, the default. The Unit
    // segment is filled only when the Select asked for one, as in the second DesignPressure
    // column.
    EXPECT_EQ(result.columns, (std::vector<std::string>{"Name|String||", "OID|Integer||",
                                                        "DesignPressure|Real|Design|",
                                                        "DesignPressure|Real|Design|barg",
                                                        "OperatingTemperature|Real|Operating|",
                                                        "DrivenBy|Object|Design|"}));
    ASSERT_EQ(result.data.size(), 1u);
    const Row& row = result.data.front();
    Oid pump = OidOf("P-101A");
    auto stored =
        Store().Attributes().Get({pump, "DesignPressure", Store().Cases().Get("Design").id});
    auto operating = Store().Attributes().Get(
        {pump, "OperatingTemperature", Store().Cases().Get("Operating").id});
    ASSERT_TRUE(stored && operating);
    EXPECT_EQ(row.oid, pump);
    EXPECT_EQ(row.values[0], "P-101A");
    EXPECT_EQ(row.values[1], std::to_string(pump));
    // Without a requested unit the value comes in its stored unit and the row names that unit.
    EXPECT_EQ(row.values[2], stored->data);
    EXPECT_EQ(row.units[2], stored->unit);
    // With a requested unit the value must equal what the store's unit conversion gives for the
    // stored value, and the row leaves its Unit empty.
    EXPECT_EQ(std::stod(row.values[3]),
              *Store().Units().Convert(std::stod(stored->data), stored->unit, "barg"));
    EXPECT_EQ(row.units[3], ""); // the column names the unit
    EXPECT_EQ(row.values[4], operating->data);
    // The DrivenBy reference shows as the referenced object's name.
    EXPECT_EQ(row.values[5], "M-101A");
}

TEST_F(QueryLanguageTest, OrderAndLimit) {
    std::vector<std::string> names;
    for (const ObjectRecord& pump : Store().Objects().OfClass("Pump")) {
        names.push_back(pump.name);
    }
    std::sort(names.begin(), names.end());

    Result byName =
        Query("<Query Class=\"Pump\"><OrderBy><Field Name=\"Name\"/></OrderBy></Query>");
    std::vector<std::string> ordered;
    for (const Row& row : byName.data) {
        ordered.push_back(row.values[0]);
    }
    EXPECT_EQ(ordered, names);
    // No Limit was given, so nothing is cut and Truncated reads False.
    EXPECT_EQ(byName.truncated, "False");

    // Descending with Limit 3 keeps the last three names in reverse. With five names A to E the
    // rows are E, D, C, and names[5 - 3] is C.
    Result limited = Query("<Query Class=\"Pump\" Limit=\"3\"><OrderBy><Field Name=\"Name\" "
                           "Descending=\"True\"/></OrderBy></Query>");
    ASSERT_EQ(limited.data.size(), 3u);
    EXPECT_EQ(limited.truncated, "True");
    EXPECT_EQ(limited.data[0].values[0], names.back());
    EXPECT_EQ(limited.data[2].values[0], names[names.size() - 3]);

    // Numbers order as numbers (900 before 1050), objects without a value come last.
    Result byPressure =
        Query("<Query Class=\"Object\"><Select><Attribute Name=\"DesignPressure\" "
              "Unit=\"kPag\"/></Select><OrderBy><Attribute Name=\"DesignPressure\" Unit=\"kPag\" "
              "Descending=\"True\"/></OrderBy></Query>");
    bool seenEmpty = false;
    // Starts above any stored pressure so the first value passes the descending check.
    double previous = 1e300;
    for (const Row& row : byPressure.data) {
        // Absent values are skipped but remembered; any value seen after one fails, since absent
        // values must come last.
        if (row.empty[0]) {
            seenEmpty = true;
            continue;
        }
        EXPECT_FALSE(seenEmpty) << "a value after the objects without one";
        double value = std::stod(row.values[0]);
        EXPECT_LE(value, previous);
        previous = value;
    }
    // At least one object must lack DesignPressure, or the last-place rule would go untested.
    EXPECT_TRUE(seenEmpty);
}

TEST_F(QueryLanguageTest, EachRowOfTheReplyIsALineOfItsOwn) {
    // Run returns the raw Ending, with state, response and error document, instead of a parsed
    // reply.
    Ending ending = Run("<Query Class=\"Pump\" Limit=\"3\"><OrderBy><Field Name=\"Name\"/>"
                        "</OrderBy></Query>");
    ASSERT_EQ(ending.state, kDataServiceCallCompleted) << ending.errorDocument;
    std::vector<std::string> lines;
    std::istringstream reply(ending.response);
    // Splits the raw response on newlines to check the one-element-per-line layout.
    for (std::string line; std::getline(reply, line);) {
        lines.push_back(line);
    }
    ASSERT_EQ(lines.size(), 6u) << ending.response; // start, columns, three rows, end
    EXPECT_TRUE(lines[0].starts_with("<QueryResult ")) << lines[0];
    EXPECT_TRUE(lines[1].starts_with("<Columns>") && lines[1].ends_with("</Columns>"));
    for (std::size_t row = 2; row < 5; ++row) {
        EXPECT_TRUE(lines[row].starts_with("<Row ") && lines[row].ends_with("</Row>"))
            << lines[row];
    }
    EXPECT_EQ(lines[5], "</QueryResult>");
}

TEST_F(QueryLanguageTest, AQueryLimitedToAFolderKeepsTheFolderOrder) {
    Oid folder = FolderNamed("Pumps");
    std::vector<Oid> members = Store().Folders().MemberOids(folder);
    // Compared without sorting: an InFolder query must answer in the folder's member order.
    EXPECT_EQ(Oids("<Query Class=\"Object\"><Where><InFolder OID=\"" + std::to_string(folder) +
                   "\"/></Where></Query>"),
              members);
}

TEST_F(QueryLanguageTest, FailuresSayWhatIsWrong) {
    const std::string pumpQuery = "<Query Class=\"Pump\">";
    // Forty Not elements around one condition, more than the 32 levels the error names.
    std::string deep = "<Condition Field=\"Name\" Operator=\"IsSet\"/>";
    for (int i = 0; i < 40; ++i) {
        deep = "<Not>" + deep + "</Not>";
    }
    struct Case {
        std::string request;
        HRESULT code;
        const char* message;
    };
    // Each case pairs a request with its HRESULT and a fragment of the error text; the first is
    // cut off inside its start tag, so it is not well-formed XML.
    const Case cases[] = {
        {"<Query Class=\"Pump\"", E_INVALIDARG, "The request is not well-formed"},
        {"<Select/>", E_INVALIDARG, "reads a 'Query' or a 'Change' element, not 'Select'"},
        {"<Query/>", E_INVALIDARG, "The element 'Query' needs the attribute 'Class'"},
        {"<Query Class=\"Pumpz\"/>", workspace_server::DB_E_NOTFOUND,
         "There is no class named 'Pumpz'"},
        {pumpQuery + "<Select><Attribute Name=\"Colour\"/></Select></Query>", DISP_E_MEMBERNOTFOUND,
         "The class Pump and the classes derived from it have no attribute Colour."},
        {pumpQuery + "<Where><Condition Attribute=\"Colour\" Operator=\"IsSet\"/></Where></Query>",
         DISP_E_MEMBERNOTFOUND, "have no attribute Colour."},
        {pumpQuery + "<Select><Attribute Name=\"Power\" Case=\"Later\"/></Select></Query>",
         workspace_server::DB_E_NOTFOUND, "There is no case named 'Later'"},
        {"<Query Class=\"Pump\" Case=\"Later\"/>", workspace_server::DB_E_NOTFOUND,
         "There is no case named 'Later'"},
        {pumpQuery + "<Select><Field Name=\"Colour\"/></Select></Query>", DISP_E_MEMBERNOTFOUND,
         "There is no field 'Colour'"},
        {pumpQuery + "<OrderBy><Field Name=\"Order\"/></OrderBy></Query>", DISP_E_MEMBERNOTFOUND,
         "There is no field 'Order'"},
        {pumpQuery + "<Where><Condition Field=\"Name\" Operator=\"Like\" Value=\"P%\"/></Where>"
                     "</Query>",
         E_INVALIDARG, "Unknown operator 'Like'"},
        {pumpQuery + "<Where><Condition Field=\"Name\" Operator=\"IsSet\" Value=\"x\"/></Where>"
                     "</Query>",
         E_INVALIDARG, "The condition 'Name IsSet' takes no value."},
        {pumpQuery + "<Where><Condition Attribute=\"Power\" Operator=\"Greater\" Value=\"big\"/>"
                     "</Where></Query>",
         DISP_E_TYPEMISMATCH, "The attribute Power holds numbers; 'big' is not a number."},
        {pumpQuery + "<Where><Condition Field=\"OID\" Operator=\"Less\" Value=\"ten\"/></Where>"
                     "</Query>",
         DISP_E_TYPEMISMATCH, "The field OID holds numbers"},
        {pumpQuery + "<Select><Attribute Name=\"Power\" Unit=\"barg\"/></Select></Query>",
         DISP_E_TYPEMISMATCH, "The unit 'barg' does not fit the attribute Power."},
        {pumpQuery + "<Where><Condition Field=\"Name\" Unit=\"m\" Operator=\"IsSet\"/></Where>"
                     "</Query>",
         E_INVALIDARG, "The field Name has no units."},
        {pumpQuery + "<Select><Attribute Name=\"NozzleSizes\"/></Select></Query>", E_INVALIDARG,
         "holds several values"},
        {"<Query Class=\"Diagram\"><Select><Attribute Name=\"SubmittedSchematic\"/></Select>"
         "</Query>",
         E_INVALIDARG, "holds binary data"},
        {pumpQuery + "<Where><Not><DerivedFrom Class=\"Pump\"/><DerivedFrom Class=\"Pump\"/>"
                     "</Not></Where></Query>",
         E_INVALIDARG, "'Not' holds exactly one condition."},
        {pumpQuery + "<Where><Or/></Where></Query>", E_INVALIDARG, "'Or' holds no condition."},
        {pumpQuery + "<Where><Like/></Where></Query>", E_INVALIDARG, "Unknown condition 'Like'"},
        {pumpQuery + "<Where>" + deep + "</Where></Query>", E_INVALIDARG,
         "nested more than 32 deep"},
        {pumpQuery + "<Where><Condition Field=\"Name\" Attribute=\"Power\" Operator=\"IsSet\"/>"
                     "</Where></Query>",
         E_INVALIDARG, "either a 'Field' or an 'Attribute'"},
        {pumpQuery + "<Having/></Query>", E_INVALIDARG, "not 'Having'"},
        {pumpQuery + "<Select><Field Name=\"Name\"/></Select><Select><Field Name=\"OID\"/>"
                     "</Select></Query>",
         E_INVALIDARG, "at most one 'Select'"},
        {"<Query Class=\"Pump\" Limit=\"-1\"/>", E_INVALIDARG, "cannot be negative"},
        {"<Query Class=\"Pump\" Limit=\"ten\"/>", E_INVALIDARG, "is not a whole number"},
        {pumpQuery + "<Where><InFolder OID=\"999999\"/></Where></Query>",
         workspace_server::DB_E_NOTFOUND, "There is no folder 999999"},
        {pumpQuery + "<Where><InFolder OID=\"" + std::to_string(OidOf("P-101A")) +
             "\"/></Where></Query>",
         E_INVALIDARG, "is not a folder"},
        {pumpQuery + "<Where><DerivedFrom Class=\"Spaceship\"/></Where></Query>",
         workspace_server::DB_E_NOTFOUND, "There is no class named 'Spaceship'"},
    };
    // Every failure must end in the failed state with its code, an empty response, and an error
    // document holding the message and Src="DataServiceCall::Execute".
    for (const Case& c : cases) {
        Ending ending = Run(c.request);
        EXPECT_EQ(ending.state, kDataServiceCallFailed) << c.request;
        EXPECT_EQ(ending.error, c.code) << c.request;
        EXPECT_EQ(ending.response, "") << c.request;
        EXPECT_NE(ending.errorDocument.find(c.message), std::string::npos) << c.request << "\n"
                                                                           << ending.errorDocument;
        EXPECT_NE(ending.errorDocument.find("Src=\"DataServiceCall::Execute\""), std::string::npos);
    }
}

// The example queries shipped with the server answer on the demo plant.
TEST_F(QueryLanguageTest, TheSampleQueriesRunOnTheDemoPlant) {
    // The sample query folder under the source tree.
    const std::filesystem::path folder =
        std::filesystem::path(EXPLORER_SOURCE_DIR) / "workspace_server/sample/queries";
    int samples = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        // Only .vxq files count as sample queries; anything else in the folder is skipped.
        if (entry.path().extension() != ".vxq") {
            continue;
        }
        ++samples;
        // Read in binary so the query text reaches the service byte for byte as stored.
        std::ifstream file(entry.path(), std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        Result result = Query(text.str());
        // Each sample must find at least one object and give every row one value per column.
        EXPECT_GT(result.rows, 0) << entry.path();
        for (const Row& row : result.data) {
            EXPECT_EQ(row.values.size(), result.columns.size()) << entry.path();
        }
    }
    // Fails if the folder held no .vxq file at all, so the loop above cannot pass by finding
    // nothing.
    EXPECT_GT(samples, 0) << "no query file in " << folder;
}

} // namespace
} // namespace test_support
