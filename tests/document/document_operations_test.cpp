/*
 * Checks how document version numbers are read from command bits and how document statuses
 * combine, then drives the document's case-copy, comparison, save and method commands through a
 * session on the demo plant. The case and method selectors are scripted components registered
 * under their component names: each records its calls as strings and answers from a list, and an
 * exhausted list counts as a cancel. Tests assert the user messages, the selector call logs, the
 * refresh counter and the number of errors shown.
 */
#include "server/component_names.h"
#include "tests/document/session_fixture.h"
#include "tests/support/scripted_selectors.h"

namespace {

using test_support::SessionFixture;

// Each pair is a bit mask and the version it must yield. For example, 0x60 holds 0x20 (version 3)
// and 0x40 (version 4) and yields 3, so the lower bit wins; masks with none of the bits in the
// table, such as 0 and 0x01, yield 0.
TEST(DocumentCommandBits, VersionIsTheFirstOfCurrentSubmittedCheckedIssued) {
    struct Case {
        long bits;
        std::int32_t version;
    };
    for (const Case& c : {Case{0x18, 1}, Case{0x08, 1}, Case{0x10, 2}, Case{0x20, 3}, Case{0x40, 4},
                          Case{0x60, 3}, Case{0x80, 1}, Case{0x400, 4}, Case{0x1000, 2},
                          Case{0x6000, 3}, Case{0x4000, 4}, Case{0, 0}, Case{0x01, 0}}) {
        EXPECT_EQ(DocumentVersionFromBits(c.bits), c.version) << std::hex << c.bits;
    }
}

// A fresh status has no bits and state 1. Merging a status with submitted pages adds the submitted
// bit and raises the state to 2; merging a checked schematic then adds the checked bit and raises
// it to 3, and the earlier bit is kept.
TEST(DocumentStatusBits, CombinedStatusSetsTheBitsTheFolderTreeReads) {
    DocumentStatus status;
    EXPECT_EQ(status.Bits(), 0);
    EXPECT_EQ(status.State(), 1);
    DocumentStatus submitted;
    submitted.submittedPages = 2;
    DocumentStatus checked;
    checked.checkedSchematic = true;
    status.Combine(submitted);
    EXPECT_EQ(status.Bits(), DocumentStatus::kSubmittedBit);
    EXPECT_EQ(status.State(), 2);
    status.Combine(checked);
    EXPECT_EQ(status.Bits(), DocumentStatus::kSubmittedBit | DocumentStatus::kCheckedBit);
    EXPECT_EQ(status.State(), 3);
}

// Beyond the session setup, every test gets a scripted case selector registered for its whole run.
class DocumentOperationsTest : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        OpenDemo();
        frame->refreshes = 0;
    }
    CZOVezazuzeDoc& doc() { return frame->document; }

    test_support::Scripted<test_support::ScriptedCaseSelector> cases{
        component_names::kCaseSelector};
};

// Version 1 is the current one here. Two equal refs, two non-current versions, and two different
// diagrams that are not both current each stop with their own message in an OK/Cancel box, and
// none counts as an error.
TEST_F(DocumentOperationsTest, DiagramComparisonsThatCannotRunSayWhy) {
    struct Case {
        DocumentVersionRef first, second;
        const char* message;
    };
    for (const Case& c :
         {Case{{40, 2}, {40, 2}, "You have chosen to compare same versions of the diagram"},
          Case{{40, 2},
               {40, 3},
               "A comparison should include a current version as one of the selected documents"},
          Case{{40, 1}, {41, 2}, "You can only compare the current schematics of the two diagrams"},
          Case{{40, 3},
               {41, 1},
               "You can only compare the current schematics of the two diagrams"}}) {
        // Cleared on every pass, so each case sees only its own message.
        user.messages.clear();
        EXPECT_EQ(doc().CompareDocuments(c.first, c.second, "Diagram"), S_OK);
        ASSERT_EQ(user.MessageTexts(), std::vector<std::string>{c.message});
        EXPECT_EQ(user.messages[0].buttons, platform::MessageButtons::OkCancel);
    }
    EXPECT_EQ(ErrorsShown(), 0u);
}

// An empty list returns before the folder prompt.
TEST_F(DocumentOperationsTest, SavingNothingAsksForNoFolder) {
    EXPECT_EQ(doc().SaveDatasheets({}, 0x800), S_OK);
    EXPECT_TRUE(user.fileRequests.empty());
}

// The folder prompt is raised once with this caption; no folder is chosen, so saving stops without
// an error.
TEST_F(DocumentOperationsTest, SavingAsksForAFolderAndStopsWhenCancelled) {
    EXPECT_EQ(doc().SaveDatasheets({OidOf("DS-P-101A")}, 0x800), S_OK);
    ASSERT_EQ(user.fileRequests.size(), 1u);
    EXPECT_EQ(user.fileRequests[0].caption, "Select a folder for saving files");
    EXPECT_EQ(ErrorsShown(), 0u);
}

// With only one case, the command warns and never shows a selector.
TEST_F(DocumentOperationsTest, CaseCopyWithOneCaseCopiesNothing) {
    cases->caseCount = 1;
    EXPECT_EQ(doc().ObjectCaseCopy({OidOf("P-101A")}), S_OK);
    EXPECT_EQ(user.MessageTexts(),
              std::vector<std::string>{"Cannot copy case. Only one case defined."});
    EXPECT_EQ(std::count(cases->calls.begin(), cases->calls.end(), "show"), 0);
}

// The selector is cleared, loaded with the object and flagged single before it is shown twice,
// once for the source case and once for the target, and each show uses up one answer.
TEST_F(DocumentOperationsTest, CaseCopyOfOneObjectSetsTheSingleFlag) {
    std::int32_t pump = OidOf("P-101A");
    cases->answers = {"Design", "Operating"};
    ASSERT_EQ(doc().ObjectCaseCopy({pump}), S_OK) << ShownErrors();
    EXPECT_EQ(cases->calls, (std::vector<std::string>{"clear", "add " + std::to_string(pump),
                                                      "single yes", "load", "title Copy From Case",
                                                      "show", "title Copy To Case", "show"}));
}

TEST_F(DocumentOperationsTest, CaseCopyOfThreeObjectsCopiesEachInOrder) {
    std::vector<std::int32_t> pumps = {OidOf("P-101A"), OidOf("P-101B"), OidOf("P-102A")};
    cases->answers = {"Design", "Start-up"};
    ASSERT_EQ(doc().ObjectCaseCopy(pumps), S_OK) << ShownErrors();
    // Index 4 follows "clear" and three "add" calls, so it holds the single flag, which is "no"
    // for three objects.
    EXPECT_EQ(cases->calls[4], "single no");
    auto startup = Store().Cases().Find("Start-up");
    ASSERT_TRUE(startup);
    // Each pump must now have attribute values in the target case.
    for (std::int32_t pump : pumps) {
        EXPECT_FALSE(Store()
                         .Attributes()
                         .Read(pump, std::vector<workspace_server::CaseId>{startup->id})
                         .empty())
            << pump;
    }
}

TEST_F(DocumentOperationsTest, CancelledCaseSelectorsCopyNothing) {
    // Only one answer is scripted, so the target selector cancels; the later removal has no
    // answers at all, so its first selector cancels too, and neither shows an error.
    cases->answers = {"Design"}; // the second selector is cancelled
    std::int32_t pump = OidOf("P-101A");
    EXPECT_EQ(doc().ObjectCaseCopy({pump}), S_OK);
    EXPECT_EQ(ErrorsShown(), 0u);
    cases->answers.clear();
    EXPECT_EQ(doc().ObjectCaseRemove(pump), S_OK);
    EXPECT_EQ(ErrorsShown(), 0u);
}

// With no answers scripted, the selector is given the object, shown and cancelled; the view is
// still refreshed once and no status text is set.
TEST_F(DocumentOperationsTest, CancelledMethodSelectionStillRefreshes) {
    test_support::Scripted<test_support::ScriptedMethodSelector> selector{
        component_names::kMethodSelector};
    EXPECT_EQ(doc().RunLocalMethod(OidOf("V-101")), S_OK);
    EXPECT_EQ(selector->calls,
              (std::vector<std::string>{"object " + std::to_string(OidOf("V-101")), "show"}));
    EXPECT_EQ(frame->refreshes, 1);
    EXPECT_TRUE(frame->statusTexts.empty());
}

// With the method selector unregistered, the failure shows up as an error-icon message with this
// text.
TEST_F(DocumentOperationsTest, MissingMethodSelectorIsReportedAsAnErrorMessage) {
    platform::ComponentRegistry::Instance().Unregister(component_names::kMethodSelector);
    doc().RunLocalMethod(OidOf("V-101"));
    ASSERT_EQ(user.MessageTexts(),
              std::vector<std::string>{"Failed to generate the Select KB Dialog"});
    EXPECT_EQ(user.messages[0].icon, platform::MessageIcon::Error);
}

} // namespace
