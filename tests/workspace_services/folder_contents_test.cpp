/*
 * Tests the folder-contents call of the embedded folder services against the fixture's demo
 * workspace. Each test writes a column request as XML text, passes it to GetFolderContents and
 * parses the FolderContents reply with pugixml. The fixture helpers Contents, ObjectNamed, CellsOf
 * and CellOf narrow that reply to one object's Values cells, so most table-driven cases compare
 * only a Data and DataType pair. The tests cover the reply's shape, fixed and attribute columns,
 * locale independence, refused requests, unknown folders, markup and SQL text in names and values,
 * and a timed run over a generated workspace of fifty thousand objects that opens its own
 * workspace without the fixture.
 */
#include "tests/support/scoped_locale.h"
#include "tests/support/temp_dir.h"
#include "tests/workspace_services/folder_services_fixture.h"
#include "workspace_server/sample/demo_plant.h"
#include "workspace_server/sample/workspace_generator.h"
#include "workspace_server/storage/storage_error.h"

#include <chrono>
#include <ctime>
#include <gtest/gtest.h>
#include <iostream>

using namespace workspace_server;

namespace {

// The folder view's default column request.
constexpr const char* kDefaultColumns =
    "<Columns><Column ColID=\"1\" Type=\"DisplayName\"/><Column ColID=\"2\" Type=\"Class\"/>"
    "<Column ColID=\"3\" Type=\"OID\"/><Column ColID=\"4\" Type=\"In Scope\"/>"
    "<Column ColID=\"5\" Type=\"Claim Status\"/><Column ColID=\"6\" Type=\"Claimed By\"/>"
    "<Column ColID=\"7\" Type=\"Shared\"/></Columns>";

// Builds a request for one column of the given type with ColID 1. The type is escaped, so a type
// containing quotes or an ampersand stays inside one attribute value; OneColumn("Locked By") gives
// <Columns><Column ColID="1" Type="Locked By"/></Columns>.
std::string OneColumn(const std::string& type) {
    return "<Columns><Column ColID=\"1\" Type=\"" + platform::EscapeXmlAttribute(type) +
           "\"/></Columns>";
}

// The column request element of an attribute column as the client writes it.
std::string AttributeColumn(const std::string& attribute, const std::string& caseName) {
    return "<Column ColID=\"1\" Type=\"Attribute\" Attribute=\"" +
           platform::EscapeXmlAttribute(attribute) + "\" Case=\"" +
           platform::EscapeXmlAttribute(caseName) + "\" />";
}

// One Value element of a reply, reduced to its Data and DataType attributes; tests that need Units
// or Prefix read the nodes directly instead.
struct Cell {
    std::string data;
    std::string dataType;
};

class FolderContentsTest : public test_support::FolderServicesFixture {
protected:
    // Fetches a folder's contents with an empty filter and parses them into the caller's document.
    // An ASSERT in a void helper returns only from the helper, so a failing caller keeps running
    // on an empty or partial document and fails at a later check.
    void Contents(Oid folder, const std::string& request, pugi::xml_document& document) {
        std::string reply;
        ASSERT_EQ(services->GetFolderContents(workspace, folder, request, "", reply), S_OK)
            << LastError();
        Load(reply, document);
        // Checking the root name here lets every test assume a FolderContents root.
        ASSERT_STREQ(document.document_element().name(), "FolderContents");
    }

    // The object element of the named member.
    static pugi::xml_node ObjectNamed(const pugi::xml_document& document, const std::string& name) {
        // find_child_by_attribute gives an empty node when no object has the name, and an empty
        // node yields empty attributes, so callers test the node before trusting its values.
        return document.document_element().child("Objects").find_child_by_attribute("Name",
                                                                                    name.c_str());
    }

    // The cells of one member of the folder for the request.
    std::vector<Cell> CellsOf(Oid folder, const std::string& request, const std::string& name) {
        pugi::xml_document document;
        Contents(folder, request, document);
        pugi::xml_node object = ObjectNamed(document, name);
        EXPECT_TRUE(object) << name;
        std::vector<Cell> cells;
        // The first child of an Object is its Values element, and each Value becomes one cell in
        // column order; for a missing object the loop sees no children and returns no cells.
        for (pugi::xml_node value : object.first_child().children()) {
            cells.push_back({value.attribute("Data").value(), value.attribute("DataType").value()});
        }
        return cells;
    }

    Cell CellOf(Oid folder, const std::string& request, const std::string& name) {
        std::vector<Cell> cells = CellsOf(folder, request, name);
        EXPECT_EQ(cells.size(), 1u);
        return cells.empty() ? Cell{"<none>", "<none>"} : cells.front();
    }
};

// --- the reply's shape ------------------------------------------------------------------

TEST_F(FolderContentsTest, EveryMemberIsOneObjectElementInFilingOrder) {
    Oid pumps = OidOf("Pumps");
    pugi::xml_document document;
    Contents(pumps, kDefaultColumns, document);
    pugi::xml_node root = document.document_element();
    // The root has exactly one child, the Objects list, and nothing beside it.
    ASSERT_EQ(std::distance(root.children().begin(), root.children().end()), 1);
    std::vector<std::string> names;
    for (pugi::xml_node object : root.child("Objects").children()) {
        EXPECT_STREQ(object.name(), "Object");
        names.push_back(object.attribute("Name").value());
    }
    // Object elements must come in the folder's member order as the fixture reports it.
    EXPECT_EQ(names, MemberNames(pumps));

    pugi::xml_node pump = ObjectNamed(document, "P-101A");
    EXPECT_EQ(pump.attribute("OID").as_int(), OidOf("P-101A"));
    EXPECT_STREQ(pump.attribute("Class").value(), "CentrifugalPump");
    // Object-level flags are the strings "True" and "False", spelled out.
    EXPECT_STREQ(pump.attribute("IsShared").value(), "False");
    EXPECT_STREQ(pump.attribute("EBSorSBS").value(), "False");
    EXPECT_STREQ(pump.attribute("DataType").value(), "Object");
}

TEST_F(FolderContentsTest, ACheckedOutFileNamesWhoHoldsIt) {
    Oid files = OidOf("Files");
    std::vector<std::string> names = MemberNames(files);
    ASSERT_GE(names.size(), 2u);
    // Checks out the first file; the working-copy path contains a space.
    Store().Files().CheckOut(OidOf(names[0]), "a.kowalski", "/tmp/working copy");

    pugi::xml_document document;
    Contents(files, kDefaultColumns, document);
    EXPECT_STREQ(ObjectNamed(document, names[0]).attribute("CheckedOutBy").value(), "a.kowalski");
    // A file that is not checked out has no CheckedOutBy attribute at all; an absent pugixml
    // attribute converts to false, an empty one would not.
    EXPECT_FALSE(ObjectNamed(document, names[1]).attribute("CheckedOutBy"));
    // Only files carry it, and only while they are checked out.
    Contents(OidOf("Pumps"), kDefaultColumns, document);
    EXPECT_FALSE(ObjectNamed(document, "P-101A").attribute("CheckedOutBy"));
    // After the checkout ends, the next request must drop the attribute again.
    Store().Files().EndCheckOut(OidOf(names[0]), "a.kowalski");
    Contents(files, kDefaultColumns, document);
    EXPECT_FALSE(ObjectNamed(document, names[0]).attribute("CheckedOutBy"));
}

TEST_F(FolderContentsTest, TheDefaultSevenColumnsComeInRequestOrder) {
    // V-201 in Claimed Items is claimed by the demo colleague; its seven cells follow ColID order
    // 1 to 7.
    std::vector<Cell> cells = CellsOf(OidOf("Claimed Items"), kDefaultColumns, "V-201");
    ASSERT_EQ(cells.size(), 7u);
    const Cell expected[] = {
        {"V-201", "String"}, {"Vessel", "String"},  {std::to_string(OidOf("V-201")), "Integer"},
        {"True", "Boolean"}, {"Claimed", "String"}, {kDemoColleague, "String"},
        {"False", "Boolean"}};
    // The index is streamed so a failure names the column.
    for (std::size_t i = 0; i < cells.size(); ++i) {
        EXPECT_EQ(cells[i].data, expected[i].data) << i;
        EXPECT_EQ(cells[i].dataType, expected[i].dataType) << i;
    }
}

// Each case asks for one fixed column. Compact and spaced spellings, such as NominalBore and
// Nominal Bore, and a lower-case claim status must give the same cell; empty values still carry a
// DataType, so Locked By of the unlocked V-201 gives "" with String.
TEST_F(FolderContentsTest, EveryFixedColumnInBothSpellings) {
    struct Case {
        const char* type;
        const char* folder;
        const char* object;
        std::string data;
        const char* dataType;
    };
    // The login of the process running the test, expected as the claimant of E-301 in the Claimed
    // By case.
    const std::string me = CurrentLoginName();
    const Case cases[] = {
        {"DisplayName", "Pumps", "P-101A", "P-101A", "String"},
        {"Name", "Pumps", "P-101A", "P-101A", "String"},
        {"Class", "Pumps", "P-101A", "CentrifugalPump", "String"},
        {"OID", "Pumps", "P-101A", std::to_string(OidOf("P-101A")), "Integer"},
        {"Locked", "Claimed Items", "E-301", "True", "Boolean"},
        {"Locked", "Claimed Items", "V-201", "False", "Boolean"},
        {"Locked By", "Claimed Items", "E-301", kDemoColleague, "String"},
        {"Locked By", "Claimed Items", "V-201", "", "String"},
        {"Clone", "Pumps", "P-102C", "True", "Boolean"},
        {"Clone", "Pumps", "P-102A", "False", "Boolean"},
        {"Shared", "Shared Items", "T-101", "True", "Boolean"},
        {"Shared", "Pumps", "P-101A", "False", "Boolean"},
        {"In Scope", "Instruments", "PT-301", "False", "Boolean"},
        {"In Scope", "Instruments", "PT-101", "True", "Boolean"},
        {"Claim Status", "Claimed Items", "E-301", "Claimed", "String"},
        {"Claim Status", "Pumps", "P-101A", "Not Claimed", "String"},
        {"Claimed By", "Claimed Items", "E-301", me, "String"},
        {"Claimed By", "Pumps", "P-101A", "", "String"},
        {"Order", "Pumps", "P-101B", "2", "Integer"},
        {"Type", "Pumps", "P-101A", "Centrifugal Pump", "String"},
        {"NominalBore", "Lines", "100-P-001-150-A1", "150", "Real"},
        {"Nominal Bore", "Lines", "100-P-001-150-A1", "150", "Real"},
        {"FluidCode", "Lines", "100-P-001-150-A1", "P", "Enum"},
        {"Fluid Code", "Lines", "100-P-001-150-A1", "P", "Enum"},
        // A pipe has no material code of its own: its components have.
        {"MaterialCode", "Lines", "100-P-001-150-A1", "", "String"},
        {"Material Code", "Lines", "100-P-001-150-A1", "", "String"},
        {"claim status", "Claimed Items", "E-301", "Claimed", "String"},
    };
    for (const Case& c : cases) {
        // OidOf looks up the folder by name, so every folder in the table must exist in the demo
        // workspace.
        Cell cell = CellOf(OidOf(c.folder), OneColumn(c.type), c.object);
        EXPECT_EQ(cell.data, c.data) << c.type << " of " << c.object;
        EXPECT_EQ(cell.dataType, c.dataType) << c.type << " of " << c.object;
    }
}

// Asks for the contents of a pipe, which lists its components in order; each row is kept as the
// Data strings by column position.
TEST_F(FolderContentsTest, ThePipeColumnsOfAPipesComponents) {
    Oid pipe = OidOf("200-HC-001-100-A2");
    const std::string request =
        "<Columns><Column ColID=\"1\" Type=\"Order\"/><Column ColID=\"2\" Type=\"Type\"/>"
        "<Column ColID=\"3\" Type=\"DisplayName\"/><Column ColID=\"4\" Type=\"Class\"/>"
        "<Column ColID=\"5\" Type=\"OID\"/><Column ColID=\"6\" Type=\"NominalBore\"/>"
        "<Column ColID=\"7\" Type=\"MaterialCode\"/><Column ColID=\"8\" Type=\"FluidCode\"/>"
        "</Columns>";
    pugi::xml_document document;
    Contents(pipe, request, document);
    std::vector<std::vector<std::string>> rows;
    for (pugi::xml_node object : document.document_element().child("Objects").children()) {
        std::vector<std::string> row;
        for (pugi::xml_node value : object.first_child().children()) {
            row.push_back(value.attribute("Data").value());
        }
        rows.push_back(row);
    }
    // Six components. Column 0 is Order and column 1 is Type; columns 5 to 7 are NominalBore,
    // MaterialCode and FluidCode, giving 100, SS316 and HC on the first row and a bore of 70 on
    // the fifth, after the reducer.
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0][0], "1");
    EXPECT_EQ(rows[0][1], "Flange");
    EXPECT_EQ(rows[1][1], "Gate Valve");
    EXPECT_EQ(rows[5][0], "6");
    EXPECT_EQ(rows[0][5], "100");
    EXPECT_EQ(rows[0][6], "SS316");
    EXPECT_EQ(rows[0][7], "HC");
    EXPECT_EQ(rows[4][5], "70"); // after the reducer
}

TEST_F(FolderContentsTest, TheKindOfEachObjectFollowsItsClass) {
    // Files the NozzleSchedule object Loose Schedule in Files; its kind is expected to come back
    // as Table.
    Oid table = Make("NozzleSchedule", "Loose Schedule", {OidOf("Files")});
    (void)table;
    struct Case {
        const char* folder;
        const char* object;
        const char* kind;
        const char* breakdown;
    };
    // An empty folder string means the root. Each case reads the object's DataType, its kind, and
    // EBSorSBS, which this table expects to be "True" only for the breakdown objects.
    const Case cases[] = {
        {"", "Area 100 Feed", "Folder", "False"},
        {"", "Documents", "DocumentFolder", "False"},
        {"", "Released Documents and Data", "RetrievableFolder", "False"},
        {"", "Northfield Site", "PbsV2Container", "True"},
        {"", "Plant Breakdown Templates", "FolderBase", "True"},
        {"", "Project Globals", "Object", "False"},
        {"Plant Breakdown Templates", "Standard Breakdown", "FolderBase", "True"},
        {"Standard Breakdown", "Site Template", "Object", "True"},
        {"Documents", "PFD-100 Process Flow Diagram", "PFD", "False"},
        {"Documents", "PID-100-01", "PPID", "False"},
        {"Documents", "DS-P-101A", "Datasheet", "False"},
        {"Drawing Templates", "A1 P&ID Sheet", "Object", "False"},
        {"Files", "Plot Plan.dwg", "File", "False"},
        {"Files", "Loose Schedule", "Table", "False"},
        {"Released Documents and Data", "Instrumentation Bridge", "Bridge", "False"},
        {"Lines", "100-P-001-150-A1", "Object", "False"},
    };
    for (const Case& c : cases) {
        // An empty folder name becomes folder 0, the root, as FolderZeroIsTheRoot checks.
        Oid folder = *c.folder ? OidOf(c.folder) : 0;
        pugi::xml_document document;
        // An empty request is enough here, since only attributes of the Object element are
        // checked.
        Contents(folder, "", document);
        pugi::xml_node object = ObjectNamed(document, c.object);
        ASSERT_TRUE(object) << c.object;
        EXPECT_STREQ(object.attribute("DataType").value(), c.kind) << c.object;
        EXPECT_STREQ(object.attribute("EBSorSBS").value(), c.breakdown) << c.object;
    }
}

TEST_F(FolderContentsTest, NoColumnRequestGivesObjectsWithEmptyValues) {
    // Empty text, whitespace only, an empty Columns element and a self-closed one all count as no
    // columns: each object still has a Values element, but with no children.
    for (const char* request : {"", "  \n", "<Columns></Columns>", "<Columns/>"}) {
        pugi::xml_document document;
        Contents(OidOf("Pumps"), request, document);
        pugi::xml_node object = ObjectNamed(document, "P-101A");
        ASSERT_TRUE(object) << request;
        EXPECT_STREQ(object.first_child().name(), "Values");
        EXPECT_FALSE(object.first_child().first_child()) << request;
    }
}

TEST_F(FolderContentsTest, FolderZeroIsTheRoot) {
    pugi::xml_document document;
    Contents(0, kDefaultColumns, document);
    EXPECT_TRUE(ObjectNamed(document, "Area 100 Feed"));
    EXPECT_TRUE(ObjectNamed(document, "Project Globals"));
}

// --- attribute columns ------------------------------------------------------------------

TEST_F(FolderContentsTest, AnAttributeColumnShowsTheValueInItsCase) {
    // Attribute and case names match regardless of letter case, and an empty case name falls back
    // to the default case, giving Design's 2400 here. Anything without one single value, such as
    // no value in that case, an unknown case or attribute, an attribute the class lacks or a
    // vector, gives an empty String cell rather than an error.
    struct Case {
        const char* attribute;
        const char* caseName;
        const char* object;
        const char* data;
        const char* dataType;
    };
    const Case cases[] = {
        {"DesignPressure", "Design", "P-101A", "2400", "Real"},
        {"OperatingPressure", "Operating", "P-101A", "1650", "Real"},
        {"OperatingPressure", "Start-up", "P-101A", "990", "Real"},
        {"OperatingPressure", "Design", "P-101A", "", "String"}, // no value in that case
        {"operatingpressure", "operating", "P-101A", "1650", "Real"},
        {"DesignPressure", "", "P-101A", "2400", "Real"}, // no case: the default case
        {"DesignPressure", "No Such Case", "P-101A", "", "String"},
        {"Material", "Design", "P-101A", "CS", "Enum"},
        {"Manufacturer", "Design", "P-101A", "Vortan Pumps", "String"},
        {"Insulated", "Design", "P-302A", "True", "Boolean"},
        {"PurchaseDate", "Design", "P-101A", "2023-08-21", "Date"},
        {"NumberOfStages", "Design", "P-101A", "1", "Integer"},
        {"DrivenBy", "Design", "P-101A", "M-101A", "Object"},
        {"Power", "Design", "P-201A", "By vendor", "String"}, // a substitution
        {"FloatingRoof", "Design", "P-101A", "", "String"},   // pumps have no such attribute
        {"NoSuchAttribute", "Design", "P-101A", "", "String"},
        {"DisplayName", "Design", "P-101A", "P-101A", "String"},
        {"NozzleSizes", "Design", "P-101A", "", "String"}, // a vector has no single value
    };
    for (const Case& c : cases) {
        Cell cell =
            CellOf(OidOf("Pumps"),
                   "<Columns>" + AttributeColumn(c.attribute, c.caseName) + "</Columns>", c.object);
        EXPECT_EQ(cell.data, c.data) << c.attribute << " in " << c.caseName;
        EXPECT_EQ(cell.dataType, c.dataType) << c.attribute << " in " << c.caseName;
    }
}

// A Real cell keeps its unit and descriptive text in separate attributes, so Data stays a bare
// number: 41500 with Units kg and Prefix approx.
TEST_F(FolderContentsTest, ARealValueKeepsItsUnitAndDescriptiveText) {
    pugi::xml_document document;
    Contents(OidOf("Area 100 Feed"),
             "<Columns>" + AttributeColumn("Weight", "Design") +
                 AttributeColumn("FlowRate", "Operating") + "</Columns>",
             document);
    // Weight is the first requested column, so it is the first child of Values; FlowRate is the
    // last and is read on P-101A.
    pugi::xml_node weight = ObjectNamed(document, "T-101").first_child().first_child();
    EXPECT_STREQ(weight.attribute("Data").value(), "41500");
    EXPECT_STREQ(weight.attribute("Units").value(), "kg");
    EXPECT_STREQ(weight.attribute("Prefix").value(), "approx");
    pugi::xml_node flow = ObjectNamed(document, "P-101A").first_child().last_child();
    EXPECT_STREQ(flow.attribute("DataType").value(), "Real");
    EXPECT_STREQ(flow.attribute("Units").value(), "m3/h");
}

TEST_F(FolderContentsTest, RealValuesStayLocaleFree) {
    Oid pump = OidOf("P-101A");
    // For the whole test the process locale uses a comma as its decimal separator, so
    // locale-dependent formatting would turn 742.25 into 742,25.
    test_support::ScopedLocale comma(test_support::kCommaLocale);
    // Stores Density in the Design case, found by name among the store's cases.
    Store().Attributes().Set({pump, "Density", Store().Cases().Get("Design").id},
                             AttributeValue::Real(742.25, "kg/m3"), Author());
    Cell cell = CellOf(OidOf("Pumps"),
                       "<Columns>" + AttributeColumn("Density", "Design") + "</Columns>", "P-101A");
    EXPECT_EQ(cell.data, "742.25");
    EXPECT_EQ(cell.dataType, "Real");
}

TEST_F(FolderContentsTest, UnknownColumnTypesGiveEmptyCellsInTheirPlace) {
    // A column of unknown type, one with no Type and an Attribute column with no attribute name
    // each keep their position with an empty cell, so the OID column still comes fourth.
    std::vector<Cell> cells = CellsOf(
        OidOf("Pumps"),
        "<Columns><Column ColID=\"1\" Type=\"Colour\"/><Column ColID=\"2\"/>"
        "<Column ColID=\"3\" Type=\"Attribute\"/><Column ColID=\"4\" Type=\"OID\"/></Columns>",
        "P-101A");
    ASSERT_EQ(cells.size(), 4u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(cells[i].data, "") << i;
    }
    EXPECT_EQ(cells[3].data, std::to_string(OidOf("P-101A")));
}

// --- failures ----------------------------------------------------------------------------

TEST_F(FolderContentsTest, AColumnRequestThatIsNotAColumnListIsRefused) {
    // 257 columns with distinct ColIDs, all of valid type, are expected to be refused for their
    // number alone.
    std::string tooMany = "<Columns>";
    for (int i = 1; i <= 257; ++i) {
        tooMany += "<Column ColID=\"" + std::to_string(i) + "\" Type=\"OID\"/>";
    }
    tooMany += "</Columns>";
    const std::string requests[] = {"not xml",
                                    "<Columns>",
                                    "<Columns/><Columns/>",
                                    "<Columns>&</Columns>",
                                    "<Other/>",
                                    "<Columns></Column>",
                                    tooMany};
    // Each malformed request must return E_INVALIDARG and set an error message; the "untouched"
    // reply proves that nothing, not even partial output, is written.
    for (const std::string& request : requests) {
        std::string reply = "untouched";
        // Only the first 40 characters of a request are streamed, so the long column list keeps a
        // failure message short.
        EXPECT_EQ(services->GetFolderContents(workspace, OidOf("Pumps"), request, "", reply),
                  E_INVALIDARG)
            << request.substr(0, 40);
        EXPECT_FALSE(LastError().empty());
        EXPECT_EQ(reply, "untouched");
    }
}

// Folder 999999 and folder -2 are not found; T-101 exists but holds no members, so it is refused
// as an invalid argument with a message naming it.
TEST_F(FolderContentsTest, UnknownFoldersAndObjectsThatHoldNothingFail) {
    std::string reply;
    EXPECT_EQ(services->GetFolderContents(workspace, 999999, kDefaultColumns, "", reply),
              DB_E_NOTFOUND);
    EXPECT_NE(LastError().find("There is no folder 999999"), std::string::npos);
    EXPECT_EQ(services->GetFolderContents(workspace, -2, kDefaultColumns, "", reply),
              DB_E_NOTFOUND);
    // The message for folder -2 is read but not checked.
    LastError();
    EXPECT_EQ(services->GetFolderContents(workspace, OidOf("T-101"), kDefaultColumns, "", reply),
              E_INVALIDARG);
    EXPECT_NE(LastError().find("T-101"), std::string::npos);
}

// --- hostile names ------------------------------------------------------------------------

TEST_F(FolderContentsTest, MarkupAndSqlInNamesValuesAndRequestsChangeNothing) {
    // Quotes, brackets and ampersands, SQL text and forged markup become a folder name, drum names
    // and Service values.
    const std::string hostile[] = {"'\"<>&", "'; DROP TABLE objects; --",
                                   "\"/><Object OID=\"1\" Name=\"forged"};
    Oid folder = Make("Folder", hostile[0], {Root()});
    CaseId design = Store().Cases().Get("Design").id;
    for (const std::string& name : hostile) {
        Oid oid = Make("Drum", name, {folder});
        Store().Attributes().Set({oid, "Service", design}, AttributeValue::Text(name), Author());
    }
    // The count is taken after the drums are made, so the request itself must neither add nor
    // remove objects.
    std::int64_t count = Store().Objects().Count();

    pugi::xml_document document;
    Contents(folder,
             std::string("<Columns><Column ColID=\"1\" Type=\"DisplayName\"/>") +
                 AttributeColumn("Service", "Design") +
                 AttributeColumn("x' OR '1'='1", "'; DROP TABLE cases; --") + "</Columns>",
             document);
    pugi::xml_node objects = document.document_element().child("Objects");
    // Exactly three objects: the forged markup must not add an Object element.
    ASSERT_EQ(std::distance(objects.children().begin(), objects.children().end()), 3);
    int row = 0;
    for (pugi::xml_node object : objects.children()) {
        // Members come back in creation order, so the row-th object matches hostile[row].
        const std::string& name = hostile[row++];
        EXPECT_EQ(object.attribute("Name").value(), name);
        pugi::xml_node cell = object.first_child().first_child();
        EXPECT_EQ(cell.attribute("Data").value(), name);
        EXPECT_EQ(cell.next_sibling().attribute("Data").value(), name);
        EXPECT_STREQ(cell.next_sibling().next_sibling().attribute("Data").value(), "");
    }
    EXPECT_EQ(Store().Objects().Count(), count);
    // The store still lists four cases after the request.
    EXPECT_EQ(Store().Cases().List().size(), 4u);

    pugi::xml_document root;
    Contents(0, "", root);
    // The folder with the markup name is listed at the root under that exact name.
    EXPECT_TRUE(ObjectNamed(root, hostile[0]));
}

// --- a large folder -----------------------------------------------------------------------

TEST(FolderContentsSizeTest, AFolderOfFiftyThousandObjectsAnswersInOneGo) {
    // Fifty thousand objects; GenerateWorkspace is given kObjects for both of its counts.
    constexpr int kObjects = 50000;
    test_support::TempDir dir;
    std::filesystem::path file = dir / "large.vxws";
    GeneratorReport generated = GenerateWorkspace(file, kObjects, kObjects);
    auto embedded = std::make_shared<EmbeddedWorkspace>();
    embedded->Bind(file, "Generated Plant");
    ASSERT_EQ(embedded->Open(), S_OK);
    WorkspacePtr workspace = embedded;
    // The first member of the generated root folder is the one measured; its last member is
    // expected to be TE-050000.
    Oid folder = embedded->Store().Folders().Members(embedded->Store().RootFolder()).front().oid;
    auto services = std::make_shared<EmbeddedFolderServices>();

    // Times one call on the steady clock and in processor time, prints both with the reply size in
    // KiB, and returns the reply. Only the success code is checked: timings are printed, never
    // asserted.
    auto measure = [&](const std::string& request, const char* what) {
        std::string reply;
        // Processor time as well: on a busy machine the elapsed time says little.
        std::clock_t processorStarted = std::clock();
        auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(services->GetFolderContents(workspace, folder, request, "", reply), S_OK);
        auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - started);
        // Converts clock ticks to milliseconds, multiplying before dividing to keep precision:
        // 2500000 ticks at 1000000 per second give 2500 ms.
        long processor = (std::clock() - processorStarted) * 1000L / CLOCKS_PER_SEC;
        std::cout << "[ timing   ] " << kObjects << " objects, " << what << ": " << elapsed.count()
                  << " ms elapsed, " << processor << " ms processor, " << reply.size() / 1024
                  << " KiB (workspace made in " << generated.elapsed.count() << " ms)\n";
        return reply;
    };
    // Only the default-columns reply is kept for parsing; the attribute-column reply is measured
    // and dropped.
    std::string reply = measure(kDefaultColumns, "the default columns");
    measure("<Columns>" + AttributeColumn("DesignPressure", "Design") +
                AttributeColumn("Material", "Design") + "</Columns>",
            "two attribute columns");

    pugi::xml_document document;
    ASSERT_TRUE(platform::LoadXml(reply, document));
    pugi::xml_node objects = document.document_element().child("Objects");
    EXPECT_EQ(std::distance(objects.children().begin(), objects.children().end()), kObjects);
    EXPECT_STREQ(objects.last_child().attribute("Name").value(), "TE-050000");
    // Closes the workspace while the temporary directory holding its file still exists.
    embedded->Close();
}

} // namespace
