/*
 * Drives ClientToolsGlobals against the demo workspace to produce datasheet pages and
 * spreadsheets, comparisons, diagram drawings, highlighted pipes, PDFs and saved copies. The
 * fixture points the documents root at a folder under the test directory and turns on PDF printing
 * through environment variables. A scripted UI host records each document the tools ask the
 * desktop to open. Helpers pick objects from the store by class, template, stored version or
 * diagram membership. Failure tests check the HRESULT and the error info, and that nothing was
 * opened.
 */
#include "platform/component_registry.h"
#include "platform/error_info.h"
#include "platform/scripted_ui_host.h"
#include "platform/text.h"
#include "platform/variant_array.h"
#include "tests/client_tools_headless/file_contents.h"
#include "tests/support/scoped_env.h"
#include "tests/support/workspace_fixture.h"
#include "workspace_server/client_tools/client_tools_globals.h"
#include "workspace_server/client_tools/document_folder.h"
#include "workspace_server/client_tools/document_printer.h"
#include "workspace_server/client_tools/svg_drawing.h"
#include "workspace_server/documents/document_content.h"
#include "workspace_server/services/documents/file_system_error.h"
#include "workspace_server/storage/storage_error.h"

#include <fstream>
#include <map>

namespace workspace_server {
namespace {

using test_support::FileNames;
using test_support::ReadFile;

// Packs the OIDs as 32-bit variants, the form PrintDatasheets and SaveDatasheets take; an empty
// list gives an empty array.
platform::VariantArray OidArray(const std::vector<Oid>& oids) {
    platform::VariantArray array;
    for (Oid oid : oids) {
        array.Append(platform::Variant(static_cast<std::int32_t>(oid)));
    }
    return array;
}

class ClientToolsDocumentsTest : public test_support::DemoWorkspaceFixture {
protected:
    // Reads off any error info still pending after the fixture closes, so it does not carry over
    // to the next test.
    void TearDown() override {
        DemoWorkspaceFixture::TearDown();
        platform::GetErrorInfo();
    }

    // Documents of the demo workspace land in docs/Demo Plant under the test directory, below the
    // root that documentsRoot sets.
    std::filesystem::path Documents() const { return dir / "docs" / "Demo Plant"; }

    std::vector<Oid> OfClass(const char* className) {
        std::vector<Oid> oids;
        for (const ObjectRecord& record : Store().Objects().OfClass(className)) {
            oids.push_back(record.oid);
        }
        return oids;
    }

    // Gives the attribute's value in the default case, or an empty string when there is no value.
    std::string Text(Oid oid, const char* attribute) {
        auto value =
            Store().Attributes().Get(ValueKey{oid, attribute, Store().Cases().Default().id});
        return value ? value->data : std::string();
    }

    // The datasheets grouped by their datasheet template.
    std::map<std::string, std::vector<Oid>> ByTemplate() {
        std::map<std::string, std::vector<Oid>> groups;
        for (Oid oid : OfClass("Datasheet")) {
            // A datasheet without a template attribute groups under the empty name.
            groups[Text(oid, "DatasheetTemplate")].push_back(oid);
        }
        return groups;
    }

    // Returns the first two datasheets of the first template, in map key order, that has at least
    // two.
    std::pair<Oid, Oid> SameTemplate() {
        for (const auto& [name, oids] : ByTemplate()) {
            if (oids.size() >= 2) {
                return {oids[0], oids[1]};
            }
        }
        ADD_FAILURE() << "no two datasheets of one template";
        return {};
    }

    std::pair<Oid, Oid> OtherTemplates() {
        auto groups = ByTemplate();
        EXPECT_GE(groups.size(), 2u);
        // Takes the first datasheet of each of the two lowest-keyed templates, so the pair never
        // shares a template.
        return {groups.begin()->second.front(), std::next(groups.begin())->second.front()};
    }

    // A document that has (or lacks) the version.
    Oid Document(const char* className, DocumentVersion version, bool has) {
        // DocumentContent answers whether a stored version exists. The first object of the class
        // whose answer equals has is returned, or 0 after a recorded failure.
        DocumentContent content(Store());
        for (Oid oid : OfClass(className)) {
            if (content.HasVersion(oid, version) == has) {
                return oid;
            }
        }
        ADD_FAILURE() << className << " with that version";
        return 0;
    }

    // A pipe that some diagram shows, with its first component.
    std::pair<Oid, Oid> ShownPipe() {
        for (Oid pipe : OfClass("Pipe")) {
            // A pipe qualifies only when it is shown on some diagram in the default case and also
            // has at least one folder member; the first member is returned as the component.
            auto shownOn =
                Store().Attributes().GetVector(pipe, "ShownOn", Store().Cases().Default().id);
            auto members = Store().Folders().MemberOids(pipe);
            if (!shownOn.empty() && !members.empty()) {
                return {pipe, members.front()};
            }
        }
        ADD_FAILURE() << "no pipe on a diagram";
        return {};
    }

    std::string ErrorDescription() {
        // Reads the pending error info, or an empty string when there is none, to explain failed
        // assertions.
        platform::ErrorInfoPtr error = platform::GetErrorInfo();
        return error ? error->Description() : std::string();
    }

    // The opened documents, each checked to be a complete file in the documents folder.
    std::vector<std::string> OpenedFileNames() {
        std::vector<std::string> names;
        for (const std::string& opened : host.openedDocuments) {
            std::filesystem::path path(opened);
            EXPECT_EQ(path.parent_path(), Documents());
            // Each opened path must lie directly in the documents folder and hold at least one
            // byte.
            EXPECT_GT(std::filesystem::file_size(path), 0u) << opened;
            names.push_back(path.filename().string());
        }
        for (const std::string& name : FileNames(Documents())) {
            // Any dot-prefixed file left in the folder after the call fails the test, which
            // catches temporary files left behind while writing.
            EXPECT_FALSE(name.starts_with(".")) << "a temporary file was left: " << name;
        }
        return names;
    }

    platform::ScriptedUiHost host;
    // These environment overrides live as long as the fixture: documents go under dir/docs, and
    // printing writes a PDF instead.
    test_support::ScopedEnv documentsRoot{DocumentFolder::kRootVariable, (dir / "docs").string()};
    test_support::ScopedEnv printToPdf{DocumentPrinter::kPdfVariable, "1"};
    // Members initialize in declaration order, so both variables are already set when tools is
    // constructed.
    ClientToolsGlobals tools;
};

TEST_F(ClientToolsDocumentsTest, OpenDatasheetWritesThePageAndTheSpreadsheet) {
    Oid sheet = OfClass("Datasheet").front();
    std::string name = Store().Objects().Get(sheet).name;
    struct Case {
        std::int32_t mode;
        std::vector<std::string> opened;
    };
    // Both modes write the page and the CSV, which the loop reads back each time; only edit mode
    // also opens the CSV.
    const Case cases[] = {
        {kOpenDatasheetToView, {name + " (Current).html"}},
        {kOpenDatasheetToEdit, {name + " (Current).html", name + " (Current).csv"}},
    };
    for (const Case& c : cases) {
        host.openedDocuments.clear();
        // Version 1 selects the current document, as the (Current) suffix in the file names shows.
        ASSERT_EQ(tools.OpenDatasheet(workspace, sheet, 1, c.mode), S_OK) << ErrorDescription();
        EXPECT_EQ(OpenedFileNames(), c.opened) << c.mode;
        std::string html = ReadFile(Documents() / (name + " (Current).html"));
        EXPECT_TRUE(html.starts_with("<!DOCTYPE html>")) << html;
        EXPECT_TRUE(html.ends_with("</html>\n"));
        EXPECT_NE(html.find("<title>Datasheet " + name + "</title>"), std::string::npos);
        std::string csv = ReadFile(Documents() / (name + " (Current).csv"));
        // The CSV starts with three fixed bytes before its first row, and its rows end with CRLF.
        EXPECT_TRUE(csv.starts_with("\xEF\xBB\xBF"
                                    "Datasheet," +
                                    name + "\r\n"))
            << csv;
    }
}

TEST_F(ClientToolsDocumentsTest, ANameWithPathsAndMarkupStaysTextInTheDocumentsFolder) {
    Oid sheet = OfClass("Datasheet").front();
    // Traced by the expected values: in the file name the leading dots are dropped, each /, <, >
    // and double quote becomes _, and & and inner dots stay, so the file lands in the documents
    // folder. In the title only <, > and & are escaped, so &amp; becomes &amp;amp;.
    Store().Objects().Rename(sheet, "../../evil <b>&amp;\"", Author());
    ASSERT_EQ(tools.OpenDatasheet(workspace, sheet, 1, kOpenDatasheetToView), S_OK)
        << ErrorDescription();
    EXPECT_EQ(OpenedFileNames(), (std::vector<std::string>{"_.._evil _b_&amp;_ (Current).html"}));
    std::string html = ReadFile(host.openedDocuments.front());
    EXPECT_NE(html.find("<title>Datasheet ../../evil &lt;b&gt;&amp;amp;\"</title>"),
              std::string::npos)
        << html;
}

TEST_F(ClientToolsDocumentsTest, OpenDatasheetOfAStoredVersion) {
    // Version 4 opens the issued document, which is named with the (Issued) suffix.
    Oid issued = Document("Datasheet", DocumentVersion::Issued, true);
    ASSERT_EQ(tools.OpenDatasheet(workspace, issued, 4, kOpenDatasheetToView), S_OK)
        << ErrorDescription();
    EXPECT_EQ(OpenedFileNames(),
              (std::vector<std::string>{Store().Objects().Get(issued).name + " (Issued).html"}));
}

TEST_F(ClientToolsDocumentsTest, OpenDatasheetFailuresOpenNothing) {
    Oid sheet = OfClass("Datasheet").front();
    struct Case {
        const char* what;
        Oid oid;
        std::int32_t version;
        std::int32_t mode;
        HRESULT code;
    };
    // Each row is one bad input with the code it must give. An unknown OID or a missing stored
    // version is DB_E_NOTFOUND. A diagram, a pipe, version 0 or 5, or mode 2 is E_INVALIDARG.
    const Case cases[] = {
        {"unknown OID", 999999, 1, 0, DB_E_NOTFOUND},
        {"a diagram", OfClass("Diagram").front(), 1, 0, E_INVALIDARG},
        {"a pipe", OfClass("Pipe").front(), 1, 0, E_INVALIDARG},
        {"version 0", sheet, 0, 0, E_INVALIDARG},
        {"version 5", sheet, 5, 0, E_INVALIDARG},
        {"a version not there", Document("Datasheet", DocumentVersion::Issued, false), 4, 0,
         DB_E_NOTFOUND},
        {"mode 2", sheet, 1, 2, E_INVALIDARG},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tools.OpenDatasheet(workspace, c.oid, c.version, c.mode), c.code) << c.what;
        platform::ErrorInfoPtr error = platform::GetErrorInfo();
        ASSERT_TRUE(error) << c.what;
        EXPECT_EQ(error->Source(), "ClientTools::OpenDatasheet");
        // Every failure leaves error info from the OpenDatasheet source whose description uses the
        // tagged VXError form.
        EXPECT_TRUE(error->Description().starts_with("<VXError Desc=")) << error->Description();
    }
    EXPECT_TRUE(host.openedDocuments.empty());
    // Either no documents folder was made or it is empty, so the failures wrote nothing.
    EXPECT_TRUE(!std::filesystem::exists(Documents()) || FileNames(Documents()).empty());
}

TEST_F(ClientToolsDocumentsTest, AClosedWorkspaceIsAFailure) {
    // With the embedded workspace closed, both calls give E_FAIL, and Spawn resets started to
    // false.
    embedded->Close();
    bool started = true;
    EXPECT_EQ(tools.OpenDatasheet(workspace, 1, 1, 0), E_FAIL);
    EXPECT_EQ(tools.Spawn(workspace, "Diagram", "1", started), E_FAIL);
    EXPECT_FALSE(started);
    EXPECT_TRUE(host.openedDocuments.empty());
}

TEST_F(ClientToolsDocumentsTest, CompareDatasheetsOfOneTemplate) {
    auto [a, b] = SameTemplate();
    std::string titleA = Store().Objects().Get(a).name + " (Current)";
    std::string titleB = Store().Objects().Get(b).name + " (Current)";
    ASSERT_EQ(tools.CompareDatasheets(workspace, a, 1, b, 1), S_OK) << ErrorDescription();
    EXPECT_EQ(OpenedFileNames(),
              (std::vector<std::string>{"Compare " + titleA + " with " + titleB + ".html"}));
    std::string html = ReadFile(host.openedDocuments.front());
    // Each side's column header is the object's name followed by its version suffix.
    EXPECT_NE(html.find("<th>" + titleA + "</th>"), std::string::npos) << html;
    // Two different objects' datasheets differ at least in the object they describe.
    EXPECT_NE(html.find("class=\"changed\""), std::string::npos);

    host.openedDocuments.clear();
    // The spreadsheet variant writes a CSV whose header puts the two titles between
    // Section,Attribute and Changed.
    ASSERT_EQ(tools.CompareDatasheetsInExcel(workspace, a, 1, b, 1), S_OK) << ErrorDescription();
    EXPECT_EQ(OpenedFileNames(),
              (std::vector<std::string>{"Compare " + titleA + " with " + titleB + ".csv"}));
    EXPECT_TRUE(ReadFile(host.openedDocuments.front())
                    .starts_with("\xEF\xBB\xBF"
                                 "Section,Attribute," +
                                 titleA + "," + titleB + ",Changed\r\n"));
}

TEST_F(ClientToolsDocumentsTest, DatasheetsOfDifferentTemplatesAreNotCompared) {
    // Datasheets of different templates fail with E_FAIL and a not comparable message; a diagram
    // as the second object gives E_INVALIDARG instead.
    auto [a, b] = OtherTemplates();
    EXPECT_EQ(tools.CompareDatasheets(workspace, a, 1, b, 1), E_FAIL);
    EXPECT_NE(ErrorDescription().find("are not comparable"), std::string::npos);
    EXPECT_EQ(tools.CompareDatasheetsInExcel(workspace, a, 1, b, 1), E_FAIL);
    EXPECT_EQ(tools.CompareDatasheets(workspace, a, 1, OfClass("Diagram").front(), 1),
              E_INVALIDARG);
    EXPECT_TRUE(host.openedDocuments.empty());
}

TEST_F(ClientToolsDocumentsTest, CompareDiagramsShowsBothDrawings) {
    Oid diagram = Document("Diagram", DocumentVersion::Issued, true);
    // Compares the current drawing, version 1, with the issued one, version 4, of the same
    // diagram; the page has Removed and Added sections.
    ASSERT_EQ(tools.CompareDiagrams(workspace, diagram, 1, diagram, 4), S_OK) << ErrorDescription();
    ASSERT_EQ(OpenedFileNames().size(), 1u);
    std::string html = ReadFile(host.openedDocuments.front());
    EXPECT_NE(html.find("<h2>Removed</h2>"), std::string::npos);
    EXPECT_NE(html.find("<h2>Added</h2>"), std::string::npos);
    EXPECT_EQ(tools.CompareDiagrams(workspace, diagram, 1, OfClass("Datasheet").front(), 1),
              E_INVALIDARG);
    // A diagram that lacks the checked version, asked for as version 3, is DB_E_NOTFOUND. Neither
    // failure adds to the one document already opened.
    EXPECT_EQ(tools.CompareDiagrams(workspace, diagram, 1,
                                    Document("Diagram", DocumentVersion::Checked, false), 3),
              DB_E_NOTFOUND);
    EXPECT_EQ(host.openedDocuments.size(), 1u);
}

TEST_F(ClientToolsDocumentsTest, SpawnOpensTheCurrentDrawingOfTheReferencedDiagram) {
    Oid diagram = OfClass("Diagram").front();
    std::string name = Store().Objects().Get(diagram).name;
    bool started = false;
    // The reference is the diagram's OID as decimal text; Spawn writes the current drawing as SVG
    // and reports that it started.
    ASSERT_EQ(tools.Spawn(workspace, "Diagram", std::to_string(diagram), started), S_OK)
        << ErrorDescription();
    EXPECT_TRUE(started);
    EXPECT_EQ(OpenedFileNames(), (std::vector<std::string>{name + " (Current).svg"}));
    SvgDrawing drawing(ReadFile(host.openedDocuments.front()));
    EXPECT_FALSE(drawing.Objects().empty());
}

TEST_F(ClientToolsDocumentsTest, ADesktopThatOpensNothingIsAFailure) {
    // The host reports that nothing opened the file, which Spawn turns into E_FAIL with started
    // false.
    host.openSucceeds = false;
    bool started = true;
    EXPECT_EQ(
        tools.Spawn(workspace, "Diagram", std::to_string(OfClass("Diagram").front()), started),
        E_FAIL);
    EXPECT_FALSE(started);
    EXPECT_NE(ErrorDescription().find("No program could be started to open"), std::string::npos);
}

TEST_F(ClientToolsDocumentsTest, SpawnRefusesWhatItCannotOpen) {
    Oid diagram = OfClass("Diagram").front();
    struct Case {
        const char* kind;
        platform::Variant reference;
        HRESULT code;
    };
    // Only kind Diagram (also lowercase diagram, as the last test shows) with the plain positive
    // decimal OID of a diagram passes. Other kinds and empty, non-digit, padded, suffixed,
    // negative, zero, too large or empty variant references are E_INVALIDARG. An unknown OID is
    // DB_E_NOTFOUND, and a datasheet's OID is E_INVALIDARG.
    const Case cases[] = {
        {"Drawing", std::to_string(diagram), E_INVALIDARG},
        {"", std::to_string(diagram), E_INVALIDARG},
        {"Diagram", "", E_INVALIDARG},
        {"Diagram", "abc", E_INVALIDARG},
        {"Diagram", std::to_string(diagram) + "x", E_INVALIDARG},
        {"Diagram", " " + std::to_string(diagram), E_INVALIDARG},
        {"Diagram", "-5", E_INVALIDARG},
        {"Diagram", "0", E_INVALIDARG},
        {"Diagram", "99999999999", E_INVALIDARG},
        {"Diagram", platform::Variant(), E_INVALIDARG},
        {"Diagram", "999999", DB_E_NOTFOUND},
        {"Diagram", std::to_string(OfClass("Datasheet").front()), E_INVALIDARG},
    };
    for (const Case& c : cases) {
        bool started = true;
        EXPECT_EQ(tools.Spawn(workspace, c.kind, c.reference, started), c.code) << c.kind;
        EXPECT_FALSE(started);
        // Reads off the error info that each failing call leaves.
        platform::GetErrorInfo();
    }
    EXPECT_TRUE(host.openedDocuments.empty());
}

TEST_F(ClientToolsDocumentsTest, HighlightMarksThePipeOrItsComponentOnItsFirstDiagram) {
    auto [pipe, component] = ShownPipe();
    struct Case {
        Oid marked;
        Oid component;
    };
    // A component of 0 selects HighlightPipe on the pipe; otherwise HighlightComponent marks the
    // component. Either way the file name ends with the marked object's name.
    for (const Case& c : {Case{pipe, 0}, Case{component, component}}) {
        host.openedDocuments.clear();
        bool shown = false;
        HRESULT result = c.component ? tools.HighlightComponent(workspace, pipe, c.component, shown)
                                     : tools.HighlightPipe(workspace, pipe, shown);
        ASSERT_EQ(result, S_OK) << ErrorDescription();
        EXPECT_TRUE(shown);
        ASSERT_EQ(OpenedFileNames().size(), 1u);
        EXPECT_TRUE(OpenedFileNames().front().ends_with(
            " - " + Store().Objects().Get(c.marked).name + ".svg"));
        SvgDrawing drawing(ReadFile(host.openedDocuments.front()));
        // The marked element's id is oid- followed by the OID, and exactly one element in the
        // whole drawing carries the highlight class.
        pugi::xml_node element = drawing.Find("oid-" + std::to_string(c.marked));
        ASSERT_TRUE(element);
        EXPECT_TRUE(std::string(element.attribute("class").value()).ends_with(" highlight"));
        EXPECT_EQ(drawing.Root().select_nodes("//*[contains(@class, 'highlight')]").size(), 1u);
    }
}

TEST_F(ClientToolsDocumentsTest, APipeOnNoDiagramIsNotFound) {
    // A new pipe shown on no diagram is not a failure: HighlightPipe answers S_FALSE with shown
    // false and no error info.
    Oid lonely = Store().Objects().Create({"Pipe", "999-X-001"}, Author());
    bool shown = true;
    EXPECT_EQ(tools.HighlightPipe(workspace, lonely, shown), S_FALSE);
    EXPECT_FALSE(shown);
    EXPECT_FALSE(platform::GetErrorInfo());
    EXPECT_TRUE(host.openedDocuments.empty());
}

TEST_F(ClientToolsDocumentsTest, HighlightFailures) {
    auto [pipe, component] = ShownPipe();
    Oid otherPipe = 0;
    // Picks any pipe other than the shown one, so the component found above does not belong to it.
    for (Oid oid : OfClass("Pipe")) {
        if (oid != pipe) {
            otherPipe = oid;
            break;
        }
    }
    Oid sheet = OfClass("Datasheet").front();
    bool shown = true;
    // An unknown OID is DB_E_NOTFOUND. A datasheet given as the pipe, OID 0 as the component, or
    // another pipe's component is E_INVALIDARG, each with its own message.
    EXPECT_EQ(tools.HighlightPipe(workspace, 999999, shown), DB_E_NOTFOUND);
    EXPECT_EQ(tools.HighlightPipe(workspace, sheet, shown), E_INVALIDARG);
    EXPECT_NE(ErrorDescription().find("is not a pipe"), std::string::npos);
    EXPECT_EQ(tools.HighlightComponent(workspace, pipe, 999999, shown), DB_E_NOTFOUND);
    EXPECT_EQ(tools.HighlightComponent(workspace, pipe, 0, shown), E_INVALIDARG);
    EXPECT_EQ(tools.HighlightComponent(workspace, otherPipe, component, shown), E_INVALIDARG);
    EXPECT_NE(ErrorDescription().find("is not a component of the pipe"), std::string::npos);
    EXPECT_FALSE(shown);
    EXPECT_TRUE(host.openedDocuments.empty());
}

TEST_F(ClientToolsDocumentsTest, PrintDatasheetsToAPdfWithoutAPrinter) {
    std::vector<Oid> sheets = OfClass("Datasheet");
    ASSERT_GE(sheets.size(), 2u);
    // PrintDatasheets takes no workspace argument, so before SetWorkspace it fails with E_FAIL and
    // a message naming SetWorkspace.
    EXPECT_EQ(tools.PrintDatasheets(OidArray({sheets[0], sheets[1]}), 1), E_FAIL);
    EXPECT_NE(ErrorDescription().find("SetWorkspace"), std::string::npos);

    ASSERT_EQ(tools.SetWorkspace(workspace), S_OK);
    ASSERT_EQ(tools.PrintDatasheets(OidArray({sheets[0], sheets[1]}), 1), S_OK)
        << ErrorDescription();
    // Two sheets go into one PDF named Datasheets with the version suffix; a single sheet, below,
    // gives a PDF named after that sheet.
    EXPECT_EQ(OpenedFileNames(), (std::vector<std::string>{"Datasheets (Current).pdf"}));
    std::string pdf = ReadFile(host.openedDocuments.front());
    EXPECT_TRUE(pdf.starts_with("%PDF-"));
    EXPECT_NE(pdf.find("%%EOF"), std::string::npos);

    host.openedDocuments.clear();
    ASSERT_EQ(tools.PrintDatasheets(OidArray({sheets[0]}), 1), S_OK);
    EXPECT_EQ(OpenedFileNames(),
              (std::vector<std::string>{Store().Objects().Get(sheets[0]).name + " (Current).pdf"}));
    host.openedDocuments.clear();
    // An empty list succeeds and opens nothing. One unknown OID among valid ones is DB_E_NOTFOUND,
    // and version 9 is E_INVALIDARG; none of these calls opens a file.
    EXPECT_EQ(tools.PrintDatasheets(OidArray({}), 1), S_OK);
    EXPECT_EQ(tools.PrintDatasheets(OidArray({sheets[0], 999999}), 1), DB_E_NOTFOUND);
    EXPECT_EQ(tools.PrintDatasheets(OidArray({sheets[0]}), 9), E_INVALIDARG);
    EXPECT_TRUE(host.openedDocuments.empty());
}

TEST_F(ClientToolsDocumentsTest, SaveDatasheetsNeverReplacesAFile) {
    std::vector<Oid> sheets = OfClass("Datasheet");
    std::string name = Store().Objects().Get(sheets[0]).name;
    std::filesystem::path target = dir / "saved";
    std::filesystem::create_directory(target);
    // Creates a file the user already has, under the name the first sheet's CSV would take.
    std::ofstream(target / (name + " (Current).csv")) << "the user's own";
    ASSERT_EQ(tools.SetWorkspace(workspace), S_OK);

    ASSERT_EQ(tools.SaveDatasheets(OidArray({sheets[0], sheets[1]}), 1, target.string()), S_OK)
        << ErrorDescription();
    ASSERT_EQ(tools.SaveDatasheets(OidArray({sheets[0]}), 1, target.string()), S_OK);
    std::string other = Store().Objects().Get(sheets[1]).name;
    // Worked from the two calls. The first call writes the second sheet under plain names, but
    // both files of the first sheet take (2) because its CSV name was already taken. The second
    // call finds the plain and (2) names taken and writes (3).
    EXPECT_EQ(FileNames(target),
              (std::vector<std::string>{name + " (Current) (2).csv", name + " (Current) (2).html",
                                        name + " (Current) (3).csv", name + " (Current) (3).html",
                                        name + " (Current).csv", other + " (Current).csv",
                                        other + " (Current).html"}));
    EXPECT_EQ(ReadFile(target / (name + " (Current).csv")), "the user's own");
    EXPECT_TRUE(ReadFile(target / (name + " (Current) (2).html")).ends_with("</html>\n"));
    // Saving never asks the host to open anything.
    EXPECT_TRUE(host.openedDocuments.empty());
}

TEST_F(ClientToolsDocumentsTest, SaveDatasheetsFailuresWriteNothing) {
    std::vector<Oid> sheets = OfClass("Datasheet");
    std::filesystem::path target = dir / "saved";
    std::filesystem::create_directory(target);
    std::ofstream(dir / "plain-file") << "x";
    ASSERT_EQ(tools.SetWorkspace(workspace), S_OK);
    struct Case {
        const char* what;
        std::vector<Oid> oids;
        std::string folder;
        HRESULT code;
    };
    // A missing folder is STG_E_PATHNOTFOUND; a relative, empty or file path is E_INVALIDARG. A
    // bad OID after a valid one also fails, and the final check shows that not even the valid
    // first sheet was written.
    const Case cases[] = {
        {"missing folder", {sheets[0]}, (dir / "missing").string(), STG_E_PATHNOTFOUND},
        {"relative folder", {sheets[0]}, "saved", E_INVALIDARG},
        {"empty folder", {sheets[0]}, "", E_INVALIDARG},
        {"a file", {sheets[0]}, (dir / "plain-file").string(), E_INVALIDARG},
        {"unknown OID last", {sheets[0], 999999}, target.string(), DB_E_NOTFOUND},
        {"a diagram", {sheets[0], OfClass("Diagram").front()}, target.string(), E_INVALIDARG},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tools.SaveDatasheets(OidArray(c.oids), 1, c.folder), c.code) << c.what;
        platform::GetErrorInfo();
    }
    EXPECT_TRUE(FileNames(target).empty());
}

TEST_F(ClientToolsDocumentsTest, OpenAndPrintDiagramAnswerTheSheet) {
    Oid diagram = OfClass("Diagram").front();
    std::string name = Store().Objects().Get(diagram).name;
    platform::ComponentPtr opened;
    ASSERT_EQ(tools.OpenDiagram(workspace, diagram, 1, opened), S_OK) << ErrorDescription();
    // The answered component is queried for the diagram sheet interface, which reports one page
    // and the sheet size.
    auto sheet = platform::QueryInterface<IVXDiagramSheet>(opened);
    ASSERT_TRUE(sheet);
    std::int32_t pages = 0, width = 0, height = 0;
    sheet->GetPageCount(pages);
    sheet->GetSheetWidth(width);
    sheet->GetSheetHeight(height);
    EXPECT_EQ(pages, 1);
    EXPECT_GT(width, 0);
    EXPECT_GT(height, 0);
    // ZoomToFit takes the width and height as space-separated text; fitting to the sheet's own
    // size rewrites the current SVG with that width in mm.
    EXPECT_EQ(sheet->ZoomToFit(
                  platform::Format("%ld %ld", static_cast<long>(width), static_cast<long>(height))),
              S_OK);
    SvgDrawing zoomed(ReadFile(Documents() / (name + " (Current).svg")));
    EXPECT_EQ(std::string(zoomed.Root().attribute("width").value()), std::to_string(width) + "mm");

    platform::ComponentPtr printed;
    ASSERT_EQ(tools.PrintDiagram(workspace, diagram, 1, printed), S_OK) << ErrorDescription();
    // PrintDiagram adds the PDF after the SVG that OpenDiagram wrote, and its sheet answers
    // S_FALSE to ZoomToFit.
    EXPECT_EQ(OpenedFileNames(),
              (std::vector<std::string>{name + " (Current).svg", name + " (Current).pdf"}));
    EXPECT_TRUE(ReadFile(Documents() / (name + " (Current).pdf")).starts_with("%PDF-"));
    auto printedSheet = platform::QueryInterface<IVXDiagramSheet>(printed);
    ASSERT_TRUE(printedSheet);
    EXPECT_EQ(printedSheet->ZoomToFit("420 297"), S_FALSE);

    platform::ComponentPtr none;
    // A datasheet is refused with E_INVALIDARG, and the out pointer stays empty.
    EXPECT_EQ(tools.OpenDiagram(workspace, OfClass("Datasheet").front(), 1, none), E_INVALIDARG);
    EXPECT_FALSE(none);
}

TEST_F(ClientToolsDocumentsTest, TheRegisteredComponentOffersTheDocumentTools) {
    // Created through the registry under the formatted progid, the component also serves the
    // document tools and accepts the lowercase kind diagram. This fixture's TearDown does not
    // unregister the progid, so the test unregisters it itself at the end.
    RegisterClientTools();
    std::shared_ptr<IVXClientTools> created;
    ASSERT_EQ(platform::ComponentRegistry::Instance().CreateInstance(
                  platform::Format(kClientToolsProgIdFormat, kClientToolsVersion), created),
              S_OK);
    ASSERT_TRUE(created);
    bool started = false;
    EXPECT_EQ(
        created->Spawn(workspace, "diagram", std::to_string(OfClass("Diagram").front()), started),
        S_OK);
    EXPECT_TRUE(started);
    platform::ComponentRegistry::Instance().Unregister(
        platform::Format(kClientToolsProgIdFormat, kClientToolsVersion));
}

} // namespace
} // namespace workspace_server
