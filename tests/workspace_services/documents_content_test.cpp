/*
 * Tests what DocumentContent renders on the demo workspace: XML datasheet pages and SVG diagram
 * schematics for a given document and version. It also tests which stored versions each demo
 * document keeps, and the error codes of calls on the wrong object or version. The helpers read a
 * Status attribute in the default case, parse content with platform::LoadXml, and turn a thrown
 * StorageError into its code. Others find a datasheet row by its Name or an SVG node by its id.
 * Where possible, expectations are taken from the store itself (folder members, references,
 * statuses) rather than from fixed lists.
 */
#include "platform/xml.h"
#include "tests/support/workspace_fixture.h"
#include "workspace_server/documents/document_content.h"
#include "workspace_server/storage/storage_error.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <pugixml.hpp>
#include <set>
#include <string>
#include <vector>

namespace {

using test_support::DemoWorkspaceFixture;
using workspace_server::DocumentContent;
using workspace_server::DocumentKind;
using workspace_server::DocumentVersion;
using workspace_server::Oid;
using workspace_server::StorageError;

class DocumentContentTest : public DemoWorkspaceFixture {
protected:
    // Builds a fresh DocumentContent over the fixture's store at each call.
    DocumentContent Content() { return DocumentContent(Store()); }

    std::string StatusOf(Oid document) {
        // A missing value gives an empty string, and a document with no Status compares equal to
        // "".
        auto value = Store().Attributes().Get({document, "Status", Store().Cases().Default().id});
        return value ? value->data : std::string();
    }

    // A parse failure is reported without stopping the test. The returned document is then
    // whatever pugixml kept, so later checks fail on it instead.
    static pugi::xml_document Load(const std::string& text) {
        pugi::xml_document document;
        platform::XmlLoadResult loaded = platform::LoadXml(text, document);
        EXPECT_TRUE(loaded) << loaded.error << "\n" << text;
        return document;
    }

    // The code a failing call throws; S_OK when it does not throw.
    template <typename Call>
    static HRESULT CodeOf(Call call) {
        // Only StorageError is caught. Any other exception leaves CodeOf and fails the test.
        try {
            call();
        } catch (const StorageError& error) {
            return error.Code();
        }
        return S_OK;
    }

    // Finds the first Row child of the page root whose Name matches. When there is none it gives a
    // null node, which tests as false.
    static pugi::xml_node Row(const pugi::xml_document& page, const char* name) {
        return page.document_element().find_child_by_attribute("Row", "Name", name);
    }

    // Searches the whole tree, not just the root's children, and returns the first node whose id
    // equals the one asked.
    pugi::xml_node ById(const pugi::xml_document& svg, const std::string& id) {
        return svg.find_node(
            [&id](pugi::xml_node node) { return std::string(node.attribute("id").value()) == id; });
    }
};

TEST_F(DocumentContentTest, CurrentDatasheetPagesShowTheDescribedObject) {
    Oid sheet = OidOf("DS-P-101A");
    // A datasheet always renders as two pages here, with general and process data on the first and
    // mechanical data on the second.
    std::vector<std::string> pages = Content().DatasheetPages(sheet, DocumentVersion::Current);
    ASSERT_EQ(pages.size(), 2u);

    pugi::xml_document first = Load(pages[0]);
    pugi::xml_node root = first.document_element();
    EXPECT_STREQ(root.name(), "DatasheetPage");
    EXPECT_STREQ(root.attribute("Datasheet").value(), "DS-P-101A");
    EXPECT_STREQ(root.attribute("Template").value(), "Centrifugal Pump Datasheet");
    // An rfind at position 0 that returns 0 means the number starts with "NF-DS-0".
    EXPECT_EQ(std::string(root.attribute("DocumentNumber").value()).rfind("NF-DS-0", 0), 0u);
    EXPECT_STREQ(root.attribute("Page").value(), "1");
    EXPECT_STREQ(root.attribute("Pages").value(), "2");
    EXPECT_STREQ(root.attribute("Object").value(), "P-101A");
    EXPECT_EQ(root.attribute("ObjectOid").as_int(), OidOf("P-101A"));
    EXPECT_STREQ(root.attribute("Class").value(), "Centrifugal Pump");
    EXPECT_STREQ(root.attribute("Case").value(), "Design");
    // The page's Status is compared with the stored attribute rather than with a fixed word.
    EXPECT_EQ(root.attribute("Status").value(), StatusOf(sheet));

    pugi::xml_node pressure = Row(first, "DesignPressure");
    EXPECT_STREQ(pressure.attribute("Section").value(), "Process");
    EXPECT_STREQ(pressure.attribute("Label").value(), "Design Pressure");
    EXPECT_STREQ(pressure.attribute("Value").value(), "2400");
    EXPECT_STREQ(pressure.attribute("Unit").value(), "kPa g");
    EXPECT_STREQ(Row(first, "Service").attribute("Value").value(), "Feed Pump");
    EXPECT_STREQ(Row(first, "Service").attribute("Section").value(), "General");
    // Descriptive words stay with the number; references show the held object's name.
    EXPECT_NE(std::string(Row(first, "FlowRate").attribute("Value").value()).find(" max"),
              std::string::npos);
    EXPECT_EQ(std::string(Row(first, "DrivenBy").attribute("Value").value()), "M-101A");
    EXPECT_FALSE(Row(first, "Material")) << "mechanical data is on page 2";

    pugi::xml_document second = Load(pages[1]);
    EXPECT_STREQ(second.document_element().attribute("Page").value(), "2");
    EXPECT_STREQ(Row(second, "Material").attribute("Value").value(), "CS");
    EXPECT_STREQ(Row(second, "Material").attribute("Section").value(), "Mechanical");
    EXPECT_STREQ(Row(second, "Weight").attribute("Unit").value(), "kg");
    EXPECT_FALSE(Row(second, "DesignPressure"));
    // Vector values are joined with ", " in their stored order.
    EXPECT_STREQ(Row(second, "NozzleSizes").attribute("Value").value(), "150, 80");
    // Values not set still have their row, empty.
    EXPECT_TRUE(Row(first, "HydraulicPower"));
    EXPECT_STREQ(Row(first, "HydraulicPower").attribute("Value").value(), "");
    // Association, system and binary attributes are not datasheet rows.
    for (const char* hidden : {"ShownOn", "Released", "DisplayName", "OldTagNumber"}) {
        EXPECT_FALSE(Row(first, hidden)) << hidden;
        EXPECT_FALSE(Row(second, hidden)) << hidden;
    }
}

TEST_F(DocumentContentTest, VectorsAreListedInOrder) {
    // V-201 is not described by a datasheet of its own name only: find its datasheet.
    Oid sheet = OidOf("DS-V-201");
    // Index 1 is the second, mechanical page.
    pugi::xml_document mechanical =
        Load(Content().DatasheetPages(sheet, DocumentVersion::Current)[1]);
    EXPECT_STREQ(Row(mechanical, "NozzleSizes").attribute("Value").value(), "150, 100, 50, 25");
    EXPECT_STREQ(Row(mechanical, "NozzleSizes").attribute("Unit").value(), "mm");
    // A reference attribute renders as the name of the object it holds.
    EXPECT_STREQ(Row(mechanical, "NozzleSchedule").attribute("Value").value(),
                 "V-201 Nozzle Schedule");
}

// Every demo document keeps exactly the versions its status implies.
TEST_F(DocumentContentTest, DemoDocumentsKeepTheVersionsOfTheirState) {
    struct Expected {
        bool submitted, checked, issued;
    };
    // Maps each status to the versions that must exist. An issued document keeps only its issued
    // version, because the submitted and checked ones are gone by then.
    const std::map<std::string, Expected> byStatus = {{"Current", {false, false, false}},
                                                      {"Submitted", {true, false, false}},
                                                      {"Checked", {true, true, false}},
                                                      {"Issued", {false, false, true}}};
    std::set<std::string> seen;
    // Lists the Documents folder's members of class Document.
    for (const auto& document : Store().Folders().Members(OidOf("Documents"), "Document")) {
        std::string status = StatusOf(document.oid);
        // An unexpected status stops the test at once, since byStatus.at below would throw for it.
        ASSERT_TRUE(byStatus.count(status)) << document.name << " " << status;
        seen.insert(status);
        const Expected& expected = byStatus.at(status);
        // The current version exists for every document, whatever its status.
        EXPECT_TRUE(Content().HasVersion(document.oid, DocumentVersion::Current));
        EXPECT_EQ(Content().HasVersion(document.oid, DocumentVersion::Submitted),
                  expected.submitted)
            << document.name;
        EXPECT_EQ(Content().HasVersion(document.oid, DocumentVersion::Checked), expected.checked)
            << document.name;
        EXPECT_EQ(Content().HasVersion(document.oid, DocumentVersion::Issued), expected.issued)
            << document.name;
        // An issued document must have a non-empty Revision, IssueReason and IssueDate in the
        // default case.
        if (status == "Issued") {
            for (const char* attribute : {"Revision", "IssueReason", "IssueDate"}) {
                auto value = Store().Attributes().Get(
                    {document.oid, attribute, Store().Cases().Default().id});
                EXPECT_TRUE(value && !value->data.empty()) << document.name << " " << attribute;
            }
        }
    }
    // All four statuses must appear, so every row of the table was exercised.
    EXPECT_EQ(seen.size(), 4u);
}

TEST_F(DocumentContentTest, StoredVersionsAreStampedWithTheirState) {
    for (const auto& document : Store().Folders().Members(OidOf("Documents"), "Datasheet")) {
        std::string status = StatusOf(document.oid);
        // Only checked and issued datasheets are examined. Current and submitted ones are skipped.
        if (status != "Checked" && status != "Issued") {
            continue;
        }
        // An issued datasheet is read at its Issued version, and a checked one at its Checked
        // version.
        DocumentVersion version =
            status == "Issued" ? DocumentVersion::Issued : DocumentVersion::Checked;
        std::vector<std::string> pages = Content().DatasheetPages(document.oid, version);
        ASSERT_EQ(pages.size(), 2u) << document.name;
        for (const std::string& page : pages) {
            // Every stored page carries the status of the document when that version was stored.
            EXPECT_EQ(Load(page).document_element().attribute("Status").value(), status);
        }
        if (status == "Checked") {
            // A checked datasheet still keeps its submitted version, stamped "Submitted" rather
            // than with the current status.
            auto submitted = Content().DatasheetPages(document.oid, DocumentVersion::Submitted);
            EXPECT_STREQ(Load(submitted[0]).document_element().attribute("Status").value(),
                         "Submitted");
        }
    }
}

TEST_F(DocumentContentTest, CurrentSchematicDrawsWhatIsShownOnTheDiagram) {
    Oid pfd = OidOf("PFD-100 Process Flow Diagram");
    pugi::xml_document svg = Load(Content().DiagramSchematic(pfd, DocumentVersion::Current));
    pugi::xml_node root = svg.document_element();
    ASSERT_STREQ(root.name(), "svg");
    EXPECT_STREQ(root.attribute("xmlns").value(), "http://www.w3.org/2000/svg");
    // Only a non-empty viewBox is required, not particular numbers.
    EXPECT_NE(std::string(root.attribute("viewBox").value()), "");

    Oid pipe = OidOf("100-P-001-150-A1");
    // Objects drawn on a schematic are found by an id made of "oid-" and their OID.
    pugi::xml_node line = ById(svg, "oid-" + std::to_string(pipe));
    ASSERT_TRUE(line);
    EXPECT_STREQ(line.attribute("class").value(), "pipe");
    EXPECT_STREQ(line.child("text").child_value(), "100-P-001-150-A1");
    // Its components are marks inside it, in member order.
    std::vector<std::string> components;
    // Only the line's g children are components. Its text child is the label.
    for (pugi::xml_node child : line.children("g")) {
        EXPECT_STREQ(child.attribute("class").value(), "component");
        components.push_back(child.child("text").child_value());
    }
    std::vector<std::string> members;
    for (const auto& member : Store().Folders().Members(pipe)) {
        members.push_back(member.name);
    }
    // The component marks must match the pipe's folder members in both names and order.
    EXPECT_EQ(components, members);
    // Both ends are drawn as equipment.
    for (const char* tag : {"T-101", "P-101A"}) {
        pugi::xml_node box = ById(svg, "oid-" + std::to_string(OidOf(tag)));
        ASSERT_TRUE(box) << tag;
        EXPECT_STREQ(box.attribute("class").value(), "equipment");
        EXPECT_STREQ(box.child("text").child_value(), tag);
    }
    // Lines of another area are not.
    EXPECT_FALSE(ById(svg, "oid-" + std::to_string(OidOf("200-HC-001-100-A2"))));

    // The title block parts are found by their fixed ids.
    EXPECT_STREQ(ById(svg, "title-number").child_value(), "NF-100-PFD-001");
    EXPECT_EQ(ById(svg, "title-status").child_value(), StatusOf(pfd));
    EXPECT_STREQ(ById(svg, "title-name").child_value(), "PFD-100 Process Flow Diagram");
}

TEST_F(DocumentContentTest, InstrumentsShownOnAPidAreDrawn) {
    Oid pid = OidOf("PID-100-02");
    pugi::xml_document svg = Load(Content().DiagramSchematic(pid, DocumentVersion::Current));
    int instruments = 0;
    // Every record that refers to the P&ID through ShownOn and whose class derives from Instrument
    // must appear as a drawn node.
    for (const auto& record : Store().Attributes().ReferencesTo(pid)) {
        if (record.attribute == "ShownOn" &&
            Store().Classes().IsDerived(Store().Objects().ClassName(record.oid), "Instrument")) {
            ++instruments;
            EXPECT_TRUE(ById(svg, "oid-" + std::to_string(record.oid))) << record.oid;
        }
    }
    // Guards against the loop passing because it found no instruments at all.
    EXPECT_GT(instruments, 0);
}

TEST_F(DocumentContentTest, IssuedSchematicCarriesItsRevision) {
    Oid pid = OidOf("PID-200-01");
    // The precondition is asserted, so an Issued version is known to exist before it is read.
    ASSERT_EQ(StatusOf(pid), "Issued");
    pugi::xml_document svg = Load(Content().DiagramSchematic(pid, DocumentVersion::Issued));
    EXPECT_STREQ(ById(svg, "title-status").child_value(), "Issued");
    // The demo's issued P&ID carries revision "0" in its title block.
    EXPECT_STREQ(ById(svg, "title-revision").child_value(), "0");
}

TEST_F(DocumentContentTest, EmptyDocumentsStillHaveContent) {
    // A new PFD has nothing shown on it. It must still render as an svg with a title block and no
    // object nodes.
    Oid diagram = Store().Objects().Create({"PFD", "PFD-empty"}, Author());
    pugi::xml_document svg = Load(Content().DiagramSchematic(diagram, DocumentVersion::Current));
    EXPECT_STREQ(svg.document_element().name(), "svg");
    EXPECT_TRUE(ById(svg, "title-block"));
    // Looks for any node whose id starts with "oid-".
    EXPECT_FALSE(svg.find_node([](pugi::xml_node node) {
        return std::string(node.attribute("id").value()).rfind("oid-", 0) == 0;
    }));

    // A datasheet that describes no object still gets two pages. The first has ObjectOid "0" and
    // no rows, and no Submitted version exists yet.
    Oid sheet = Store().Objects().Create({"Datasheet", "DS-nothing"}, Author());
    std::vector<std::string> pages = Content().DatasheetPages(sheet, DocumentVersion::Current);
    ASSERT_EQ(pages.size(), 2u);
    pugi::xml_document page = Load(pages[0]);
    EXPECT_STREQ(page.document_element().attribute("ObjectOid").value(), "0");
    EXPECT_FALSE(page.document_element().child("Row"));
    EXPECT_FALSE(Content().HasVersion(sheet, DocumentVersion::Submitted));
}

TEST_F(DocumentContentTest, FailuresHaveClearCodes) {
    Oid sheet = OidOf("DS-P-101A");
    Oid pfd = OidOf("PFD-100 Process Flow Diagram");
    struct Case {
        const char* what;
        std::function<void()> call;
        HRESULT code;
    };
    DocumentContent content = Content();
    // Finds a datasheet still in the Current state, so asking for its Issued version must report a
    // missing version.
    Oid current = 0;
    for (const auto& document : Store().Folders().Members(OidOf("Documents"), "Datasheet")) {
        if (StatusOf(document.oid) == "Current") {
            current = document.oid;
            break;
        }
    }
    ASSERT_NE(current, 0);
    // Each case pairs a call with the code its StorageError must carry. An unknown OID or a
    // missing version gives DB_E_NOTFOUND, and a wrong kind or argument gives E_INVALIDARG.
    const Case cases[] = {
        {"unknown OID", [&] { content.Kind(999999); }, workspace_server::DB_E_NOTFOUND},
        {"not a document", [&] { content.Kind(OidOf("P-101A")); }, E_INVALIDARG},
        {"folder", [&] { content.DatasheetPages(OidOf("Documents"), DocumentVersion::Current); },
         E_INVALIDARG},
        {"diagram as datasheet", [&] { content.DatasheetPages(pfd, DocumentVersion::Current); },
         E_INVALIDARG},
        {"datasheet as diagram", [&] { content.DiagramSchematic(sheet, DocumentVersion::Current); },
         E_INVALIDARG},
        {"missing version", [&] { content.DatasheetPages(current, DocumentVersion::Issued); },
         workspace_server::DB_E_NOTFOUND},
        {"version 0", [&] { DocumentContent::VersionFromNumber(0); }, E_INVALIDARG},
        {"version 5", [&] { DocumentContent::VersionFromNumber(5); }, E_INVALIDARG},
        {"store current", [&] { content.Store(sheet, DocumentVersion::Current, {}, Author()); },
         E_INVALIDARG},
        {"store a schematic in a datasheet",
         [&] {
             // A diagram kind of content cannot be stored as a datasheet's version.
             content.Store(sheet, DocumentVersion::Submitted, {DocumentKind::Diagram, {}, "<svg/>"},
                           Author());
         },
         E_INVALIDARG},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CodeOf(c.call), c.code) << c.what;
    }
    // Version number 3 maps to Checked, while 0 and 5 are refused in the table above.
    EXPECT_EQ(DocumentContent::VersionFromNumber(3), DocumentVersion::Checked);
}

// Names typed by users reach the content verbatim and never change its shape.
TEST_F(DocumentContentTest, MarkupInNamesStaysText) {
    // The name mixes markup, an id that would collide with "oid-1", an ampersand, both quote
    // marks, a CDATA end and a non-ASCII letter.
    const std::string name = "P-101A <g id=\"oid-1\"> & \"quoted\" 'x' ]]> Ω";
    Store().Objects().Rename(OidOf("P-101A"), name, Author());
    Store().Objects().Rename(OidOf("100-P-001-150-A1"), name + " line", Author());

    pugi::xml_document page =
        Load(Content().DatasheetPages(OidOf("DS-P-101A"), DocumentVersion::Current)[0]);
    // The datasheet page attribute reads back exactly as the name was set.
    EXPECT_EQ(page.document_element().attribute("Object").value(), name);

    Oid pfd = OidOf("PFD-100 Process Flow Diagram");
    pugi::xml_document svg = Load(Content().DiagramSchematic(pfd, DocumentVersion::Current));
    // Finds the renamed pump through its exact name, then checks that its label is the same text.
    pugi::xml_node box =
        ById(svg, "oid-" + std::to_string(Store().Objects().FindByName(name)[0].oid));
    ASSERT_TRUE(box);
    EXPECT_EQ(box.child("text").child_value(), name);
    // No element with id "oid-1" exists, so the markup in the name did not become an element.
    EXPECT_FALSE(ById(svg, "oid-1"));
}

} // namespace
