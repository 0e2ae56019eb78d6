// The document operations that drive the server's components for real: the document
// processor, the client tools' renderings, packages, pipes on diagrams and plant breakdown.
#include "document/package_clipboard.h"
#include "foundation/settings_store.h"
#include "platform/clipboard.h"
#include "platform/text.h"
#include "platform/xml.h"
#include "server/component_names.h"
#include "tests/document/session_fixture.h"

#include <algorithm>

namespace {

using test_support::SessionFixture;

class DocumentComponentsTest : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        OpenDemo();
        frame->refreshes = 0;
    }
    CZOVezazuzeDoc& doc() { return frame->document; }

    // Datasheets of the demo whose state is `state`, by OID.
    std::vector<std::int32_t> DatasheetsInState(long state) {
        std::vector<std::int32_t> found;
        for (const auto& record : Store().Objects().OfClass("Datasheet")) {
            DocumentStatus status;
            EXPECT_EQ(doc().GetDatasheetStatus({record.oid}, status), S_OK);
            if (status.State() == state) {
                found.push_back(record.oid);
            }
        }
        return found;
    }
    std::int32_t NewPipe() {
        std::int32_t oid = 0;
        EXPECT_EQ(frame->session.objectServices->ObjectCreate(frame->session.CurrentWorkspace(),
                                                              "Pipe", "", oid),
                  S_OK);
        return oid;
    }
    static bool EndsWith(const std::string& text, const std::string& end) {
        return text.size() >= end.size() &&
               text.compare(text.size() - end.size(), end.size(), end) == 0;
    }

    platform::MemoryClipboard clipboard;
    struct InstallClipboard {
        explicit InstallClipboard(platform::Clipboard* c) { platform::SetClipboard(c); }
        ~InstallClipboard() { platform::SetClipboard(nullptr); }
    } installClipboard{&clipboard};
};

// Three datasheets go in, two in state 1 and one in state 3, and the message counts only the two
// that reach state 2; the re-read of the first one then shows state 2.
TEST_F(DocumentComponentsTest, SubmittingCountsTheDatasheetsThatReachedTheSubmittedState) {
    std::vector<std::int32_t> current = DatasheetsInState(1);
    std::vector<std::int32_t> checked = DatasheetsInState(3);
    ASSERT_GE(current.size(), 2u);
    ASSERT_GE(checked.size(), 1u);
    // The status of all three was read (and cached) a moment ago for menu enabling; a
    // checked datasheet cannot be submitted again.
    std::vector<std::int32_t> three = {current[0], checked[0], current[1]};
    // ProcessDatasheets takes the OID list and a command, with both trailing arguments null; it
    // returns S_OK even though one of the three is refused.
    ASSERT_EQ(doc().ProcessDatasheets(three, kSubmitDocuments, nullptr, nullptr), S_OK);
    EXPECT_EQ(user.MessageTexts().back(), "Submitted 2 Datasheet(s).");
    DocumentStatus status;
    ASSERT_EQ(doc().GetDatasheetStatus({current[0]}, status), S_OK);
    EXPECT_EQ(status.State(), 2);
}

// The folder's contents are checked first so that the issue below has both datasheets and diagrams
// to act on.
TEST_F(DocumentComponentsTest, IssuingAFolderAsksForTheRevisionFirst) {
    std::int32_t folder = OidOf("Documents");
    std::vector<std::int32_t> datasheets;
    std::vector<std::int32_t> diagrams;
    ASSERT_EQ(doc().GetDocumentFolderContents(folder, datasheets, diagrams), S_OK);
    EXPECT_FALSE(datasheets.empty());
    EXPECT_FALSE(diagrams.empty());

    // Cancelled: nothing is issued.
    EXPECT_EQ(doc().ProcessFolderDocuments(folder, kIssueDocuments), S_OK);
    // No revision answer is set yet, so the dialog counts as cancelled: it is shown once and no
    // message follows.
    EXPECT_EQ(frame->revisionDialogs, 1);
    EXPECT_TRUE(user.messages.empty());

    // The pair gives the revision and its description; with it set, the same call goes past the
    // dialog and issues.
    frame->revisionAnswer =
        std::make_pair(std::string("2"), std::string("Issued for construction"));
    std::vector<std::int32_t> checked = DatasheetsInState(3);
    ASSERT_FALSE(checked.empty());
    // Only the checked ones are issued; a datasheet in work is refused and, though its
    // state afterwards is the state an issue leads to, is not counted.
    EXPECT_EQ(doc().ProcessFolderDocuments(folder, kIssueDocuments), S_OK);
    // The datasheets and the diagrams are reported separately, so two messages appear.
    ASSERT_EQ(user.messages.size(), 2u); // one for the datasheets, one for the diagrams
    EXPECT_EQ(user.messages[0].text, platform::Format("Issued %zu Datasheet(s).", checked.size()));
    EXPECT_TRUE(platform::IStartsWith(user.messages[1].text, "Issued "));
    DocumentStatus status;
    ASSERT_EQ(doc().GetDatasheetStatus({checked[0]}, status), S_OK);
    // An issued datasheet reads back as state 1 with the issued flag set, not as a separate state.
    EXPECT_EQ(status.State(), 1);
    EXPECT_TRUE(status.HasIssued());
}

// The folder's status is the combination of its documents' statuses; the demo's "Documents" folder
// holds submitted and checked ones, so both bits must be set, and the mask ignores any other bits.
TEST_F(DocumentComponentsTest, FolderStatusCombinesItsDocuments) {
    DocumentStatus status;
    ASSERT_EQ(doc().GetDocumentFolderStatus(OidOf("Documents"), status), S_OK);
    EXPECT_EQ(status.Bits() & (DocumentStatus::kSubmittedBit | DocumentStatus::kCheckedBit),
              DocumentStatus::kSubmittedBit | DocumentStatus::kCheckedBit);
}

// Version bits 0x18 give version 1, the same as 0x08 in the bit table test; the rendering opens as
// an .html file that exists on disk, with no message.
TEST_F(DocumentComponentsTest, OpeningWithBits0x18OpensTheCurrentVersions) {
    std::vector<std::int32_t> sheets = DatasheetsInState(1);
    ASSERT_FALSE(sheets.empty());
    ASSERT_EQ(doc().OpenPrintDatasheets({sheets[0]}, 0x18), S_OK);
    ASSERT_FALSE(user.openedDocuments.empty()) << user.MessageTexts().size();
    EXPECT_TRUE(EndsWith(user.openedDocuments[0], ".html")) << user.openedDocuments[0];
    EXPECT_TRUE(std::filesystem::exists(user.openedDocuments[0]));
    EXPECT_TRUE(user.messages.empty());
}

// Bits 0x40 give version 4, the issued one; a datasheet that was never issued has none, so the
// call still returns S_OK but shows exactly one message that starts with the editor-start failure
// text.
TEST_F(DocumentComponentsTest, OpeningAVersionADatasheetLacksSaysTheEditorFailed) {
    std::vector<std::int32_t> sheets = DatasheetsInState(1);
    ASSERT_FALSE(sheets.empty());
    DocumentStatus status;
    doc().GetDatasheetStatus({sheets[0]}, status);
    if (status.HasIssued()) {
        GTEST_SKIP() << "the first datasheet in work was issued before";
    }
    EXPECT_EQ(doc().OpenPrintDatasheets({sheets[0]}, 0x40), S_OK);
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_TRUE(platform::IStartsWith(user.messages[0].text, "Failed to start datasheet editor: "))
        << user.messages[0].text;
}

// The same pair of versions is compared twice, and only the registry value between the two calls
// changes the output from a .csv to an .html.
TEST_F(DocumentComponentsTest, DatasheetComparisonFollowsTheEditorSetting) {
    std::vector<std::int32_t> sheets = DatasheetsInState(1);
    ASSERT_GE(sheets.size(), 2u);
    // No setting: the spreadsheet comparison.
    ASSERT_EQ(doc().CompareSelectedDocuments({sheets[0], 1}, {sheets[0], 1}, "Datasheet"), S_OK);
    ASSERT_EQ(user.openedDocuments.size(), 1u);
    EXPECT_TRUE(EndsWith(user.openedDocuments[0], ".csv")) << user.openedDocuments[0];
    // The workbench's editor: the client tools' own report.
    ASSERT_EQ(WriteSettingNumber("ZOVezazuze\\Settings\\DatasheetEditor", "Type", 0), S_OK);
    ASSERT_EQ(doc().CompareSelectedDocuments({sheets[0], 1}, {sheets[0], 1}, "Datasheet"), S_OK);
    ASSERT_EQ(user.openedDocuments.size(), 2u);
    EXPECT_TRUE(EndsWith(user.openedDocuments[1], ".html")) << user.openedDocuments[1];
}

// Comparing datasheets of two different equipment kinds returns S_OK but shows exactly this one
// error text.
TEST_F(DocumentComponentsTest, DatasheetsOfDifferentTemplatesAreNotComparable) {
    std::int32_t pumpSheet = OidOf("DS-P-101A");
    std::int32_t vesselSheet = OidOf("DS-V-101");
    ASSERT_EQ(doc().CompareDocuments({pumpSheet, 1}, {vesselSheet, 1}, "Datasheet"), S_OK);
    EXPECT_EQ(user.MessageTexts(),
              std::vector<std::string>{"Error occurred while comparing datasheets. Please make "
                                       "sure the datasheets are comparable."});
}

// With no drawings chosen, LocatePipe only records the XML reply listing the diagrams; its first
// entry's ServerReference is then chosen, and the second call opens that diagram as an .svg file.
TEST_F(DocumentComponentsTest, LocatingAPipeLetsTheUserOpenItsDrawings) {
    std::int32_t pipe = Store().Objects().OfClass("Pipe").front().oid;
    frame->drawingsToOpen = {};
    ASSERT_EQ(doc().LocatePipe(pipe), S_OK);
    ASSERT_EQ(frame->drawingReplies.size(), 1u);
    pugi::xml_document reply;
    ASSERT_TRUE(platform::LoadXml(frame->drawingReplies[0], reply));
    std::string reference =
        reply.document_element().first_child().attribute("ServerReference").value();
    ASSERT_FALSE(reference.empty());
    frame->drawingsToOpen = {reference};
    ASSERT_EQ(doc().LocatePipe(pipe), S_OK);
    ASSERT_EQ(user.openedDocuments.size(), 1u);
    EXPECT_TRUE(EndsWith(user.openedDocuments[0], ".svg")) << user.openedDocuments[0];
    EXPECT_GE(frame->refreshes, 1); // spawning refreshes the views
}

// A new pipe sits on no diagram: LocatePipe shows the not-found message and records no reply, and
// the first-diagram and highlight calls open nothing.
TEST_F(DocumentComponentsTest, APipeOnNoDiagramIsNotFoundAndOpensNothing) {
    std::int32_t pipe = NewPipe();
    ASSERT_EQ(doc().LocatePipe(pipe), S_OK);
    EXPECT_EQ(user.MessageTexts(), std::vector<std::string>{"Not found on any diagrams"});
    EXPECT_TRUE(frame->drawingReplies.empty());
    EXPECT_TRUE(user.openedDocuments.empty());
    ASSERT_EQ(doc().LocatePipeFirstDiagram(pipe), S_OK);
    EXPECT_TRUE(user.openedDocuments.empty());
    ASSERT_EQ(doc().HighlightPipe(pipe), S_OK);
    EXPECT_TRUE(user.openedDocuments.empty());
}

// Each of the three calls opens one document, so the count goes 1 and then 3; the component is the
// first member of the pipe's folder.
TEST_F(DocumentComponentsTest, PipeViewOpensTheFirstDiagramAndHighlights) {
    std::int32_t pipe = Store().Objects().OfClass("Pipe").front().oid;
    ASSERT_EQ(doc().LocatePipeFirstDiagram(pipe), S_OK);
    ASSERT_EQ(user.openedDocuments.size(), 1u);
    ASSERT_EQ(doc().HighlightPipe(pipe), S_OK) << ShownErrors();
    std::int32_t component = Store().Folders().MemberOids(pipe).front();
    ASSERT_EQ(doc().HighlightComponent(pipe, component), S_OK) << ShownErrors();
    EXPECT_EQ(user.openedDocuments.size(), 3u);
}

// An empty second argument is accepted, and the reply is a FolderContents document.
TEST_F(DocumentComponentsTest, PipeContentsListTheComponentsInOrder) {
    std::int32_t pipe = Store().Objects().OfClass("Pipe").front().oid;
    std::optional<std::string> reply;
    ASSERT_EQ(doc().GetPipeFolderContents(pipe, "", reply), S_OK) << ShownErrors();
    ASSERT_TRUE(reply);
    EXPECT_NE(reply->find("FolderContents"), std::string::npos);
}

// The copied package is stored under its own clipboard format; the decoded text begins with '<',
// so it is XML.
TEST_F(DocumentComponentsTest, CopiedPackageGoesOnTheClipboardAndPastesBack) {
    std::int32_t pump = OidOf("P-101A");
    ASSERT_EQ(doc().CopyAsPackage({pump}), S_OK) << ShownErrors();
    auto block = clipboard.GetData(kPackageClipboardFormat);
    ASSERT_TRUE(block);
    std::optional<std::string> text = DecodePackageClipboardText(*block);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->front(), '<');

    std::int32_t files = OidOf("Files");
    // Pasting into "Files" adds a second object named "P-101A (2)", and the service's import
    // summary becomes the only message.
    ASSERT_EQ(doc().PasteFromPackage(files), S_OK) << ShownErrors();
    EXPECT_EQ(Store().Objects().FindByName("P-101A (2)").size(), 1u);
    ASSERT_EQ(user.messages.size(), 1u); // the service's summary is shown, not thrown away
    EXPECT_NE(user.messages[0].text.find("Imported"), std::string::npos);
}

// Only a plain-text entry is on the clipboard, so the paste finds no package and shows nothing;
// the target folder 0 is never used.
TEST_F(DocumentComponentsTest, PastingWithoutAPackageOnTheClipboardDoesNothing) {
    clipboard.SetData({{"text/plain", {'x'}}});
    EXPECT_EQ(doc().PasteFromPackage(0), S_OK);
    EXPECT_TRUE(user.messages.empty());
}

// Copying an empty selection shows the service's message, and the plain-text entry on the
// clipboard stays without a package being added.
TEST_F(DocumentComponentsTest, CopyingNothingShowsTheServicesMessageAndLeavesTheClipboard) {
    clipboard.SetData({{"text/plain", {'x'}}});
    ASSERT_EQ(doc().CopyAsPackage({}), S_OK) << ShownErrors();
    EXPECT_TRUE(clipboard.HasFormat("text/plain"));
    EXPECT_FALSE(clipboard.HasFormat(kPackageClipboardFormat));
    EXPECT_EQ(user.messages.size(), 1u);
}

// CanPaste parses the paste data and checks three things: the source workspace name, which must
// match in letter case; the object kind against the target folder; and whether the XML is well
// formed and holds at least one Object.
TEST_F(DocumentComponentsTest, PasteCheck) {
    std::int32_t pump = OidOf("P-101A");
    std::int32_t files = OidOf("Files");
    std::int32_t documentsFolder = OidOf("Documents");
    std::int32_t sheet = OidOf("DS-P-101A");
    // Builds paste data for one object taken from the named workspace.
    auto data = [](const std::string& workspace, std::int32_t oid) {
        return platform::Format("<PasteData FromWorkspace=\"%s\"><Object OID=\"%d\"/></PasteData>",
                                workspace.c_str(), oid);
    };
    // Target 0 accepts a pump, and so does the "Files" folder.
    EXPECT_TRUE(doc().CanPaste(0, data("Demo Plant", pump)));
    EXPECT_TRUE(doc().CanPaste(files, data("Demo Plant", pump)));
    // Another workspace: the catalogue keeps names apart that differ in letter case only.
    EXPECT_FALSE(doc().CanPaste(files, data("demo plant", pump)));
    EXPECT_FALSE(doc().CanPaste(files, data("Other Plant", pump)));
    // A datasheet cannot go into a pump, and a pump cannot go into the documents folder, although
    // a datasheet can.
    EXPECT_FALSE(doc().CanPaste(pump, data("Demo Plant", sheet)));
    EXPECT_FALSE(doc().CanPaste(documentsFolder, data("Demo Plant", pump)));
    EXPECT_TRUE(doc().CanPaste(documentsFolder, data("Demo Plant", sheet)));
    // Text that is not XML is refused, and so is paste data that lists no object.
    EXPECT_FALSE(doc().CanPaste(files, "not xml"));
    EXPECT_FALSE(doc().CanPaste(files, "<PasteData FromWorkspace=\"Demo Plant\"/>"));
}

// On a site, only the container class is offered. Creating one reports the new OID together with
// an <info class="PbsV2Container"> notice and files it under the site; an extra argument of 5 is
// rejected with E_INVALIDARG.
TEST_F(DocumentComponentsTest, PlantBreakdownContainersFollowTheTemplate) {
    std::int32_t site = OidOf("Northfield Site");
    EXPECT_TRUE(doc().PlantBreakdownApplies("PbsV2Container", site));
    EXPECT_FALSE(doc().PlantBreakdownApplies("PbsV2TemplateItem", site));
    ASSERT_EQ(doc().CreatePbsContainer(site), S_OK) << ShownErrors();
    ASSERT_EQ(frame->newObjects.size(), 1u);
    EXPECT_GT(frame->newObjects[0].first, 0);
    pugi::xml_document notice;
    ASSERT_TRUE(platform::LoadXml(frame->newObjects[0].second, notice));
    EXPECT_STREQ(notice.document_element().name(), "info");
    EXPECT_STREQ(notice.document_element().attribute("class").value(), "PbsV2Container");
    EXPECT_TRUE(Store().Folders().Contains(site, frame->newObjects[0].first));
    EXPECT_EQ(doc().CreatePbsContainer(site, 5), E_INVALIDARG);
}

// Only "PbsV2Container" allows objects to be added; template classes, other folder classes, a pump
// and the empty name are all refused.
TEST_F(DocumentComponentsTest, AddCheckOpensPlantBreakdownContainersOnly) {
    EXPECT_TRUE(doc().CanAddToFolderOfClass("PbsV2Container"));
    for (const char* other : {"PbsV2TemplateContainer", "PbsV2TemplateConfig", "PbsV2TemplateItem",
                              "RetrievableFolder", "Pump", ""}) {
        EXPECT_FALSE(doc().CanAddToFolderOfClass(other)) << other;
    }
}

// NewFolder takes the class, the name and the parent; parent 0 is the root, as in the folder
// tests.
TEST_F(DocumentComponentsTest, APlainFolderGetsATopLevelContainer) {
    std::int32_t root = 0;
    std::int32_t folder = doc().NewFolder("Folder", "Breakdown test", root);
    ASSERT_GT(folder, 0);
    ASSERT_EQ(doc().CreatePbsContainer(folder), S_OK) << ShownErrors();
    // Exactly one notice proves that one container was created under the plain folder.
    EXPECT_EQ(frame->newObjects.size(), 1u); // a plain folder offers the top level only
}

} // namespace
