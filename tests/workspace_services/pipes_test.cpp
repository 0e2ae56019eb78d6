/*
 * Tests two workspace service calls: GetPipeFolderContents, which answers a FolderContents
 * document listing a pipe's components with the requested columns, and LocatePipe, which answers a
 * Diagrams document naming the diagrams that show a pipe. Each test first arranges the fixture
 * store, then calls the service, then parses the reply. To arrange the store, PipesTest writes
 * ShownOn references or SubmittedSchematic bytes. To read the reply, it reduces it to rows of cell
 * Data strings or walks the Diagram elements. The failure tests preset the reply to "untouched" so
 * they can check that a refused call leaves it alone while LastError carries the reason.
 */
#include "platform/text.h"
#include "tests/workspace_services/folder_services_fixture.h"
#include "workspace_server/storage/storage_error.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace workspace_server;

namespace {

using Texts = std::vector<std::string>;

// The pipe view's default columns, as the client sends them.
constexpr const char* kDefaultPipeColumns =
    "<Columns><Column ColID=\"1\" Type=\"Order\"/><Column ColID=\"2\" Type=\"Type\"/>"
    "<Column ColID=\"3\" Type=\"DisplayName\"/><Column ColID=\"4\" Type=\"Class\"/>"
    "<Column ColID=\"5\" Type=\"OID\"/><Column ColID=\"6\" Type=\"NominalBore\"/>"
    "<Column ColID=\"7\" Type=\"MaterialCode\"/><Column ColID=\"8\" Type=\"FluidCode\"/>"
    "</Columns>";

// The same columns chosen in the column settings dialog, which stores the labels.
constexpr const char* kLabelledPipeColumns =
    "<Columns><Column ColID=\"1\" Type=\"Order\"/><Column ColID=\"2\" Type=\"Type\"/>"
    "<Column ColID=\"3\" Type=\"Name\"/><Column ColID=\"4\" Type=\"Class\"/>"
    "<Column ColID=\"5\" Type=\"OID\"/><Column ColID=\"6\" Type=\"Nominal Bore\"/>"
    "<Column ColID=\"7\" Type=\"Material Code\"/><Column ColID=\"8\" Type=\"Fluid Code\"/>"
    "</Columns>";

// Name of the fixture pipe looked up through OidOf; the tests expect it to hold six components,
// the first a flange and the third a reducer-bounded run of spools.
constexpr const char* kPipe = "100-P-001-150-A1";

// Helpers share the fixture's services, workspace and store; replies are parsed with pugixml, and
// every returned node belongs to a document the caller owns.
class PipesTest : public test_support::FolderServicesFixture {
protected:
    // The reply's rows as the list reads them: per object, the "Data" of every cell.
    std::vector<Texts> Rows(const std::string& reply) {
        pugi::xml_document document;
        Load(reply, document);
        EXPECT_STREQ(document.document_element().name(), "FolderContents");
        std::vector<Texts> rows;
        // Each object element's first child holds the cells in the order the columns were
        // requested; an object without a first child yields an empty row, which is how a request
        // without columns shows.
        for (pugi::xml_node object : document.document_element().child("Objects").children()) {
            Texts cells;
            for (pugi::xml_node cell : object.first_child().children()) {
                cells.push_back(cell.attribute("Data").value());
            }
            rows.push_back(cells);
        }
        return rows;
    }

    // Uses at(), so a row shorter than the column index throws std::out_of_range, which gtest
    // turns into a failure instead of reading past the row.
    Texts Column(const std::vector<Texts>& rows, std::size_t column) {
        Texts cells;
        for (const Texts& row : rows) {
            cells.push_back(row.at(column));
        }
        return cells;
    }

    // A failing call is only an EXPECT, so the reply is still returned and Rows then fails on the
    // missing FolderContents root instead of stopping the test here.
    std::string Contents(Oid pipe, const char* columns = kDefaultPipeColumns) {
        std::string reply;
        EXPECT_EQ(services->GetPipeFolderContents(workspace, 0, columns, pipe, reply), S_OK)
            << LastError();
        return reply;
    }

    // The caller passes the document because the returned root node is only valid while that
    // document lives.
    pugi::xml_node Locate(Oid pipe, pugi::xml_document& document) {
        std::string reply;
        EXPECT_EQ(services->LocatePipe(workspace, pipe, reply), S_OK) << LastError();
        Load(reply, document);
        return document.document_element();
    }

    // Writes the pipe's ShownOn vector in the default case with one reference per diagram, in the
    // given order; the locate tests compare the reply against this order.
    void ShowOn(Oid object, std::vector<Oid> diagrams) {
        std::vector<AttributeValue> values;
        for (Oid diagram : diagrams) {
            values.push_back(AttributeValue::Reference(diagram));
        }
        Store().Attributes().SetVector(object, "ShownOn", Store().Cases().Default().id, values,
                                       Author());
    }

    // Puts the SVG text, stored as bytes, under SubmittedSchematic in the default case, the
    // attribute the status-zero test relies on for diagrams not named in ShownOn.
    void StoreSubmittedSchematic(Oid diagram, const std::string& svg) {
        Store().Attributes().Set(
            ValueKey{diagram, "SubmittedSchematic", Store().Cases().Default().id},
            AttributeValue::Bytes(svg), Author());
    }

    // Wraps a body in an SVG root element so each stored schematic is a complete document.
    static std::string Svg(const std::string& body) {
        return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100 100\">" + body +
               "</svg>";
    }
};

// --- GetPipeFolderContents ------------------------------------------------------------------

TEST_F(PipesTest, ThePipeListsItsComponentsInMemberOrderWithThePipeColumns) {
    Oid pipe = OidOf(kPipe);
    std::vector<Texts> rows = Rows(Contents(pipe));
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(Column(rows, 0), (Texts{"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(Column(rows, 1),
              (Texts{"Flange", "Gate Valve", "Pipe Spool", "Reducer", "Pipe Spool", "Flange"}));
    EXPECT_EQ(Column(rows, 2), MemberNames(pipe));
    EXPECT_EQ(Column(rows, 3),
              (Texts{"Flange", "GateValve", "PipeSpool", "Reducer", "PipeSpool", "Flange"}));
    // The OIDs, as text and in member order, are the expected column 4; matching them proves each
    // row sits at its member's position.
    Texts oids;
    for (const auto& member : Store().Folders().Members(pipe)) {
        oids.push_back(std::to_string(member.oid));
    }
    EXPECT_EQ(Column(rows, 4), oids);
    // Six members give 150 for the first four and 100 for the two after the reducer.
    EXPECT_EQ(Column(rows, 5), (Texts{"150", "150", "150", "150", "100", "100"}))
        << "the bore steps down after the reducer";
    EXPECT_EQ(Column(rows, 6), Texts(6, "CS"));
    EXPECT_EQ(Column(rows, 7), Texts(6, "P"));
}

TEST_F(PipesTest, CellsCarryTheirTypesAndTheSettingsDialogSpellingsAnswerTheSame) {
    Oid pipe = OidOf(kPipe);
    std::string reply = Contents(pipe);
    // The settings dialog's label spellings (Name, Nominal Bore, Material Code, Fluid Code) must
    // produce exactly the same rows as the default type names.
    EXPECT_EQ(Rows(Contents(pipe, kLabelledPipeColumns)), Rows(reply));

    pugi::xml_document document;
    Load(reply, document);
    pugi::xml_node first = document.document_element().child("Objects").first_child();
    Texts types;
    Texts units;
    for (pugi::xml_node cell : first.first_child().children()) {
        types.push_back(cell.attribute("DataType").value());
        units.push_back(cell.attribute("Units").value());
    }
    // One DataType per requested column, in request order: Order and OID are Integer, NominalBore
    // Real, and the two codes Enum.
    EXPECT_EQ(types,
              (Texts{"Integer", "String", "String", "String", "Integer", "Real", "Enum", "Enum"}));
    EXPECT_EQ(units.at(5), "mm") << "the nominal bore in the unit it is stored in";
}

TEST_F(PipesTest, TheOrderFollowsTheMembersAsTheyStandNow) {
    Oid pipe = OidOf(kPipe);
    // Removing the first flange and adding it back moves it to the end, so the Order column must
    // still read 1 to 6 while the OID and type columns shift by one.
    Oid firstFlange = Store().Folders().MemberOids(pipe).front();
    ASSERT_TRUE(Store().Folders().Remove(pipe, firstFlange));
    Store().Folders().Add(pipe, firstFlange);
    std::vector<Texts> rows = Rows(Contents(pipe));
    EXPECT_EQ(Column(rows, 0), (Texts{"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(Column(rows, 4).back(), std::to_string(firstFlange));
    EXPECT_EQ(Column(rows, 1).front(), "Gate Valve");
}

TEST_F(PipesTest, APipeWithoutComponentsAndARequestWithoutColumns) {
    // A new pipe filed under Lines with no members answers an empty Objects list; the second
    // request asks for no columns at all.
    Oid empty = Make("Pipe", "100-P-099-50-A1", {OidOf("Lines")});
    EXPECT_TRUE(Rows(Contents(empty)).empty());

    std::vector<Texts> rows = Rows(Contents(OidOf(kPipe), ""));
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_TRUE(rows.front().empty()) << "no columns asked for, no cells";
}

TEST_F(PipesTest, ThePipeContentsRefuseWhatIsNoPipe) {
    struct Case {
        const char* what;
        Oid pipe;
        const char* request;
        HRESULT expected;
        const char* message;
    };
    // The first member of the fixture pipe serves as a component, which is an object but not a
    // pipe.
    Oid component = Store().Folders().MemberOids(OidOf(kPipe)).front();
    // Missing OIDs, including 0, give DB_E_NOTFOUND, objects of the wrong class give E_INVALIDARG,
    // and column XML that does not parse to one root also gives E_INVALIDARG; an empty message
    // matches any error text because find of "" returns 0.
    const Case cases[] = {
        {"unknown OID", 999999, kDefaultPipeColumns, DB_E_NOTFOUND, "There is no object 999999"},
        {"no OID", 0, kDefaultPipeColumns, DB_E_NOTFOUND, "There is no object 0"},
        {"a pump", OidOf("P-101A"), kDefaultPipeColumns, E_INVALIDARG, "is not a pipe"},
        {"a pipe component", component, kDefaultPipeColumns, E_INVALIDARG, "is not a pipe"},
        {"a folder", OidOf("Lines"), kDefaultPipeColumns, E_INVALIDARG, "is not a pipe"},
        {"malformed columns", OidOf(kPipe), "<Columns><Column Type=\"Order\">", E_INVALIDARG, ""},
        {"two roots", OidOf(kPipe), "<Columns/><Columns/>", E_INVALIDARG, ""},
    };
    for (const Case& c : cases) {
        // Sentinel value: the check below proves a refused call writes nothing to the reply.
        std::string reply = "untouched";
        EXPECT_EQ(services->GetPipeFolderContents(workspace, 0, c.request, c.pipe, reply),
                  c.expected)
            << c.what;
        EXPECT_NE(LastError().find(c.message), std::string::npos) << c.what;
        EXPECT_EQ(reply, "untouched") << c.what;
    }
}

// --- LocatePipe -----------------------------------------------------------------------------

TEST_F(PipesTest, LocateAnswersTheDiagramsThatShowThePipe) {
    // The pipe's own ShownOn references, in stored order, are the expected list.
    Oid pipe = OidOf(kPipe);
    std::vector<Oid> shownOn;
    for (const AttributeValue& value :
         Store().Attributes().GetVector(pipe, "ShownOn", Store().Cases().Default().id)) {
        shownOn.push_back(value.reference);
    }
    ASSERT_EQ(shownOn.size(), 2u);

    pugi::xml_document document;
    pugi::xml_node root = Locate(pipe, document);
    EXPECT_STREQ(root.name(), "Diagrams");
    EXPECT_EQ(root.attribute("PipeOID").as_int(), pipe);
    std::vector<Oid> listed;
    for (pugi::xml_node diagram : root.children()) {
        EXPECT_STREQ(diagram.name(), "Diagram");
        Oid oid = diagram.attribute("OID").as_int();
        listed.push_back(oid);
        // Status 1 marks a diagram the pipe names in ShownOn; each Diagram also carries the name,
        // set, case and OID as its server reference.
        EXPECT_STREQ(diagram.attribute("Status").value(), "1");
        EXPECT_EQ(diagram.attribute("Name").value(), Store().Objects().Get(oid).name);
        EXPECT_STREQ(diagram.attribute("DocumentSetName").value(), "Documents");
        EXPECT_STREQ(diagram.attribute("CaseName").value(), "Design");
        EXPECT_EQ(diagram.attribute("ServerReference").value(), std::to_string(oid));
    }
    EXPECT_EQ(listed, shownOn) << "in the order the pipe names them";
    EXPECT_EQ(Store().Objects().Get(listed.front()).name, "PFD-100 Process Flow Diagram");
}

TEST_F(PipesTest, APipeOnNoDiagramGivesAnEmptyList) {
    Oid loose = Make("Pipe", "100-P-098-50-A1", {OidOf("Lines")});
    pugi::xml_document document;
    pugi::xml_node root = Locate(loose, document);
    EXPECT_STREQ(root.name(), "Diagrams");
    EXPECT_FALSE(root.first_child()) << "the client says \"Not found on any diagrams\"";
}

// Three diagrams. The PFD is in ShownOn. "former" has a stored schematic containing a group with
// id oid-N, where N is the pipe's OID. "lookalike" has only id oid-N0 and the text oid-N. The
// first must be listed with status 1 and the second with status 0, and the third must not be
// listed at all.
TEST_F(PipesTest, ADiagramThatDrewThePipeInAStoredVersionOnlyHasStatusZero) {
    Oid pipe = OidOf(kPipe);
    Oid pfd = OidOf("PFD-100 Process Flow Diagram");
    Oid former = Make("PPID", "PID-100-09", {OidOf("Documents")});
    Oid lookalike = Make("PPID", "PID-100-10", {});
    // Replaces ShownOn with the PFD alone, so every other listed diagram can only come from a
    // stored schematic.
    ShowOn(pipe, {pfd});
    StoreSubmittedSchematic(former, Svg("<g id=\"oid-" + std::to_string(pipe) +
                                        "\" class=\"pipe\"><text>" + kPipe + "</text></g>"));
    // Another object whose OID begins with the pipe's, and the OID only as text.
    StoreSubmittedSchematic(lookalike,
                            Svg("<g id=\"oid-" + std::to_string(pipe) + "0\" class=\"pipe\"/>" +
                                "<text>oid-" + std::to_string(pipe) + "</text>"));

    pugi::xml_document document;
    pugi::xml_node root = Locate(pipe, document);
    std::vector<std::pair<Oid, int>> listed;
    for (pugi::xml_node diagram : root.children("Diagram")) {
        listed.emplace_back(diagram.attribute("OID").as_int(),
                            diagram.attribute("Status").as_int());
    }
    ASSERT_FALSE(listed.empty());
    EXPECT_EQ(listed.front(), std::make_pair(pfd, 1));
    // The schematic match is found by the exact element id, so former appears with status 0
    // somewhere after the ShownOn entries.
    EXPECT_NE(std::find(listed.begin(), listed.end(), std::make_pair(former, 0)), listed.end());
    for (const auto& [oid, status] : listed) {
        EXPECT_NE(oid, lookalike);
        // Every diagram not named in ShownOn must report status 0.
        if (oid != pfd) {
            EXPECT_EQ(status, 0) << oid;
        }
    }
}

TEST_F(PipesTest, NamesTypedByUsersStayVerbatimInTheLocateReply) {
    Oid pipe = Make("Pipe", "100-P-097-50-A1", {OidOf("Lines")});
    // The name holds a double quote, angle brackets, an ampersand, an apostrophe and non-ASCII
    // UTF-8 bytes; reading it back equal after parsing shows the reply escapes them and keeps the
    // bytes.
    const std::string name = "PID \"<&>' \xC3\xA9";
    Oid diagram = Make("PPID", name, {});
    // DocumentSetName comes from the folder holding the diagram, so the diagram goes into a new
    // folder whose name also needs escaping.
    Oid set = Make("DocumentFolder", "Set <&>", {Root()});
    Store().Folders().Add(set, diagram);
    ShowOn(pipe, {diagram});
    pugi::xml_document document;
    pugi::xml_node element = Locate(pipe, document).child("Diagram");
    EXPECT_EQ(element.attribute("Name").value(), name);
    EXPECT_STREQ(element.attribute("DocumentSetName").value(), "Set <&>");
    EXPECT_EQ(element.attribute("ServerReference").value(), std::to_string(diagram));
}

TEST_F(PipesTest, LocateRefusesWhatIsNoPipe) {
    struct Case {
        const char* what;
        Oid oid;
        HRESULT expected;
    };
    // Unknown OIDs give DB_E_NOTFOUND; a component, an instrument that is itself shown on a
    // diagram, and a diagram all give E_INVALIDARG because none is a pipe.
    const Case cases[] = {
        {"unknown OID", 999999, DB_E_NOTFOUND},
        {"a pipe component", Store().Folders().MemberOids(OidOf(kPipe)).front(), E_INVALIDARG},
        {"an instrument shown on a diagram", OidOf("FIC-101"), E_INVALIDARG},
        {"a diagram", OidOf("PFD-100 Process Flow Diagram"), E_INVALIDARG},
    };
    for (const Case& c : cases) {
        std::string reply = "untouched";
        EXPECT_EQ(services->LocatePipe(workspace, c.oid, reply), c.expected) << c.what;
        // Only a non-empty error is required here, not its wording.
        EXPECT_FALSE(LastError().empty()) << c.what;
        EXPECT_EQ(reply, "untouched") << c.what;
    }
}

TEST_F(PipesTest, BothOperationsNeedAnOpenWorkspace) {
    Oid pipe = OidOf(kPipe);
    // Closing the embedded workspace makes both calls fail with E_FAIL and an error mentioning
    // "not open", whatever the OID.
    ASSERT_EQ(embedded->Close(), S_OK);
    std::string reply;
    EXPECT_EQ(services->GetPipeFolderContents(workspace, 0, kDefaultPipeColumns, pipe, reply),
              E_FAIL);
    EXPECT_NE(LastError().find("not open"), std::string::npos);
    EXPECT_EQ(services->LocatePipe(workspace, pipe, reply), E_FAIL);
    EXPECT_NE(LastError().find("not open"), std::string::npos);
}

} // namespace
