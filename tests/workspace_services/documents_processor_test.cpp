/*
 * Tests EmbeddedDocumentProcessor's workflow on demo documents: submit, check, issue, withdraw,
 * and the revise question over a list of OIDs. Each step writes a DocumentProcessing reply. Read
 * turns that reply and the step's HRESULT into an Answer with the OID, ErrorCode and numeric
 * Status. The tests also check the stored Status text, which stored versions exist through
 * DocumentContent, and the history records with their author. Refused steps must leave the history
 * count unchanged. A fixed store clock makes every IssueDate the same known day.
 */
#include "platform/error_info.h"
#include "platform/xml.h"
#include "tests/support/workspace_fixture.h"
#include "workspace_server/documents/document_content.h"
#include "workspace_server/services/documents/embedded_document_processor.h"
#include "workspace_server/storage/storage_error.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <string>
#include <vector>

namespace {

using test_support::DemoWorkspaceFixture;
using workspace_server::DB_E_NOTFOUND;
using workspace_server::DocumentContent;
using workspace_server::DocumentVersion;
using workspace_server::Oid;

// Read sets every field. The status starts at -1 only until then.
struct Answer {
    HRESULT code = S_OK;
    long errorCode = 0;
    int status = -1;
    std::string root;
    Oid oid = 0;
};

class DocumentProcessorTest : public DemoWorkspaceFixture {
protected:
    void SetUp() override {
        DemoWorkspaceFixture::SetUp();
        // Issue dates come from the store's clock.
        Store().SetClock([] {
            using namespace std::chrono;
            return sys_days{year{2025} / 11 / 28} + hours{9};
        });
    }

    static Answer Read(HRESULT code, const std::string& text) {
        Answer answer;
        answer.code = code;
        pugi::xml_document document;
        platform::XmlLoadResult loaded = platform::LoadXml(text, document);
        EXPECT_TRUE(loaded) << loaded.error << "\n" << text;
        pugi::xml_node root = document.document_element();
        answer.root = root.name();
        answer.oid = root.attribute("OID").as_int();
        // std::stol and std::stoi throw when ErrorCode or Status is missing or not a number.
        answer.errorCode = std::stol(root.child_value("ErrorCode"));
        answer.status = std::stoi(root.child_value("Status"));
        return answer;
    }

    Answer Submit(Oid oid) {
        std::string text;
        // The processor writes a reply even when a step fails, since failing cases are also parsed
        // through Read.
        HRESULT hr = processor.Submit(workspace, oid, text);
        return Read(hr, text);
    }
    Answer Check(Oid oid) {
        std::string text;
        HRESULT hr = processor.Check(workspace, oid, text);
        return Read(hr, text);
    }
    Answer Issue(Oid oid, const std::string& revision = "B",
                 const std::string& reason = "Issued for construction") {
        std::string text;
        HRESULT hr = processor.Issue(workspace, oid, revision, reason, text);
        return Read(hr, text);
    }
    Answer Withdraw(Oid oid) {
        std::string text;
        HRESULT hr = processor.Withdraw(workspace, oid, text);
        return Read(hr, text);
    }

    std::string Value(Oid oid, const char* attribute) {
        auto value = Store().Attributes().Get({oid, attribute, Store().Cases().Default().id});
        return value ? value->data : std::string();
    }

    // Which of the submitted, checked and issued versions exist.
    std::vector<bool> Versions(Oid oid) {
        // Gives the versions in the order submitted, checked, issued.
        DocumentContent content(Store());
        return {content.HasVersion(oid, DocumentVersion::Submitted),
                content.HasVersion(oid, DocumentVersion::Checked),
                content.HasVersion(oid, DocumentVersion::Issued)};
    }

    // The first document of the class in the "Documents" folder whose Status is the one asked.
    Oid DocumentIn(const char* status, const char* className) {
        for (const auto& document : Store().Folders().Members(OidOf("Documents"), className)) {
            if (Value(document.oid, "Status") == status) {
                return document.oid;
            }
        }
        // The failure does not stop the test. The 0 that is returned then fails the calls that use
        // it.
        ADD_FAILURE() << "no " << className << " in state " << status;
        return 0;
    }

    // Sums the history entries of every document in the Documents folder, so refused steps can be
    // shown to record nothing.
    std::size_t HistoryCount() {
        std::size_t count = 0;
        for (const auto& document : Store().Folders().Members(OidOf("Documents"), "Document")) {
            count += Store().History().ForObject(document.oid).size();
        }
        return count;
    }

    workspace_server::EmbeddedDocumentProcessor processor;
};

// The parameter is the class of document taken through the cycle.
class DocumentCycleTest : public DocumentProcessorTest,
                          public ::testing::WithParamInterface<const char*> {};

// A current document through the whole cycle, then revised and withdrawn again.
TEST_P(DocumentCycleTest, RunsThroughEveryState) {
    Oid document = DocumentIn("Current", GetParam());
    struct Step {
        const char* what;
        std::function<Answer()> run;
        int status;
        const char* statusText;
        std::vector<bool> versions;
    };
    // Status 2 is Submitted, 3 is Checked and 1 is either Current or Issued. Issuing drops the
    // submitted and checked versions. Submitting again adds a submitted version beside the issued
    // one, and withdrawing removes it and goes back to Issued.
    const Step steps[] = {
        {"submit", [&] { return Submit(document); }, 2, "Submitted", {true, false, false}},
        {"check", [&] { return Check(document); }, 3, "Checked", {true, true, false}},
        {"issue", [&] { return Issue(document); }, 1, "Issued", {false, false, true}},
        {"submit again", [&] { return Submit(document); }, 2, "Submitted", {true, false, true}},
        {"withdraw", [&] { return Withdraw(document); }, 1, "Issued", {false, false, true}},
    };
    for (const Step& step : steps) {
        Answer answer = step.run();
        EXPECT_EQ(answer.code, S_OK) << step.what << ": " << LastError();
        EXPECT_EQ(answer.root, "DocumentProcessing");
        EXPECT_EQ(answer.oid, document);
        EXPECT_EQ(answer.errorCode, 0) << step.what;
        EXPECT_EQ(answer.status, step.status) << step.what;
        EXPECT_EQ(Value(document, "Status"), step.statusText) << step.what;
        EXPECT_EQ(Versions(document), step.versions) << step.what;
    }
    // After the cycle, the revision and reason from Issue's defaults are still in place.
    EXPECT_EQ(Value(document, "Revision"), "B");
    EXPECT_EQ(Value(document, "IssueReason"), "Issued for construction");
    EXPECT_EQ(Value(document, "IssueDate"), "2025-11-28");
}

INSTANTIATE_TEST_SUITE_P(BothKinds, DocumentCycleTest, ::testing::Values("Datasheet", "Diagram"));

TEST_F(DocumentProcessorTest, WithdrawingANeverIssuedDocumentMakesItCurrent) {
    Oid sheet = DocumentIn("Checked", "Datasheet");
    // Withdrawing a checked document that was never issued brings it back to Current and drops
    // every stored version.
    Answer answer = Withdraw(sheet);
    EXPECT_EQ(answer.code, S_OK) << LastError();
    EXPECT_EQ(answer.status, 1);
    EXPECT_EQ(Value(sheet, "Status"), "Current");
    EXPECT_EQ(Versions(sheet), (std::vector<bool>{false, false, false}));
}

TEST_F(DocumentProcessorTest, SnapshotsAreTheContentOfTheirMoment) {
    Oid sheet = DocumentIn("Current", "Datasheet");
    DocumentContent content(Store());
    ASSERT_EQ(Submit(sheet).code, S_OK);
    std::vector<std::string> submitted = content.DatasheetPages(sheet, DocumentVersion::Submitted);
    // A later change of the described object changes the current version only.
    Oid described = Store()
                        .Attributes()
                        .GetVector(sheet, "Describes", Store().Cases().Default().id)[0]
                        .reference;
    Store().Attributes().Set({described, "Service", Store().Cases().Default().id},
                             workspace_server::AttributeValue::Text("Changed service"), Author());
    // The submitted snapshot is unchanged, while the current rendering picks up the new service.
    EXPECT_EQ(content.DatasheetPages(sheet, DocumentVersion::Submitted), submitted);
    EXPECT_NE(content.DatasheetPages(sheet, DocumentVersion::Current)[0], submitted[0]);
    ASSERT_EQ(Check(sheet).code, S_OK);
    ASSERT_EQ(Issue(sheet, "C").code, S_OK);
    pugi::xml_document page;
    ASSERT_TRUE(platform::LoadXml(content.DatasheetPages(sheet, DocumentVersion::Issued)[0], page));
    EXPECT_STREQ(page.document_element().attribute("Status").value(), "Issued");
    EXPECT_STREQ(page.document_element().attribute("Revision").value(), "C");
    // The issued version was made after the change, yet it lacks the new text, so it comes from
    // the stored snapshot rather than the current content.
    EXPECT_EQ(std::string(content.DatasheetPages(sheet, DocumentVersion::Issued)[0])
                  .find("Changed service"),
              std::string::npos);
}

TEST_F(DocumentProcessorTest, EveryChangeIsRecordedWithItsAuthor) {
    Oid diagram = DocumentIn("Current", "Diagram");
    ASSERT_EQ(Submit(diagram).code, S_OK);
    for (const char* attribute : {"Status", "SubmittedSchematic"}) {
        // Submitting records both the new Status and the stored schematic under the fixture's
        // author.
        auto latest = Store().History().Latest({diagram, attribute});
        ASSERT_TRUE(latest) << attribute;
        EXPECT_EQ(latest->user, Author().user) << attribute;
    }
    EXPECT_EQ(Store().History().Latest({diagram, "Status"})->newValue, "Submitted");
    ASSERT_EQ(Check(diagram).code, S_OK);
    ASSERT_EQ(Issue(diagram, "1", "Issued for design").code, S_OK);
    EXPECT_EQ(Store().History().Latest({diagram, "Revision"})->newValue, "1");
    EXPECT_EQ(Store().History().Latest({diagram, "SubmittedSchematic"})->newValue, "")
        << "cleared on issue";
}

TEST_F(DocumentProcessorTest, StepsInTheWrongStateAreRefusedAndChangeNothing) {
    Oid current = DocumentIn("Current", "Datasheet");
    Oid submitted = DocumentIn("Submitted", "Datasheet");
    Oid checked = DocumentIn("Checked", "Diagram");
    Oid issued = DocumentIn("Issued", "Datasheet");
    struct Case {
        const char* what;
        std::function<Answer()> run;
        int status;
    };
    // Each refused step returns E_FAIL as both the HRESULT and the ErrorCode. It leaves the Status
    // number at the document's existing state and records no history.
    const Case cases[] = {
        {"check a current one", [&] { return Check(current); }, 1},
        {"issue a current one", [&] { return Issue(current); }, 1},
        {"withdraw a current one", [&] { return Withdraw(current); }, 1},
        {"submit a submitted one", [&] { return Submit(submitted); }, 2},
        {"issue a submitted one", [&] { return Issue(submitted); }, 2},
        {"check a checked one", [&] { return Check(checked); }, 3},
        {"submit a checked one", [&] { return Submit(checked); }, 3},
        {"check an issued one", [&] { return Check(issued); }, 1},
        {"withdraw an issued one", [&] { return Withdraw(issued); }, 1},
    };
    for (const Case& c : cases) {
        std::size_t history = HistoryCount();
        Answer answer = c.run();
        EXPECT_EQ(answer.code, E_FAIL) << c.what;
        EXPECT_EQ(answer.errorCode, E_FAIL) << c.what;
        EXPECT_EQ(answer.status, c.status) << c.what;
        std::string message = LastError();
        // The last error text must contain "VXError".
        EXPECT_NE(message.find("VXError"), std::string::npos) << c.what << ": " << message;
        EXPECT_EQ(HistoryCount(), history) << c.what;
    }
}

TEST_F(DocumentProcessorTest, BadArgumentsFailClearly) {
    Oid checked = DocumentIn("Checked", "Datasheet");
    struct Case {
        const char* what;
        std::function<Answer()> run;
        HRESULT code;
        int status;
    };
    // For a bad OID the reply carries status 0 and the same code as the HRESULT.
    const Case cases[] = {
        {"unknown OID", [&] { return Submit(999999); }, DB_E_NOTFOUND, 0},
        {"not a document", [&] { return Submit(OidOf("P-101A")); }, E_INVALIDARG, 0},
        {"a folder", [&] { return Withdraw(OidOf("Documents")); }, E_INVALIDARG, 0},
    };
    for (const Case& c : cases) {
        Answer answer = c.run();
        EXPECT_EQ(answer.code, c.code) << c.what;
        EXPECT_EQ(answer.errorCode, c.code) << c.what;
        EXPECT_EQ(answer.status, c.status) << c.what;
        EXPECT_FALSE(LastError().empty()) << c.what;
    }
    // The bad calls left the checked datasheet in its Checked state.
    EXPECT_EQ(Value(checked, "Status"), "Checked");

    ASSERT_EQ(embedded->Close(), S_OK);
    EXPECT_EQ(Submit(checked).code, E_FAIL);
    bool revise = true;
    // Once the workspace is closed, Revise fails and sets revise to false.
    EXPECT_EQ(processor.Revise(workspace, std::to_string(checked), revise), E_FAIL);
    EXPECT_FALSE(revise);
}

TEST_F(DocumentProcessorTest, ReviseAsksWhenAnyDocumentWasIssuedBefore) {
    std::string current = std::to_string(DocumentIn("Current", "Datasheet"));
    std::string checked = std::to_string(DocumentIn("Checked", "Datasheet"));
    std::string issued = std::to_string(DocumentIn("Issued", "Diagram"));
    struct Case {
        std::string oids;
        HRESULT code;
        bool revise;
    };
    // The OIDs are comma separated and may have spaces around them, while an empty list gives
    // false. A stray token, a trailing comma or a semicolon gives E_INVALIDARG. revise is true
    // when any listed document is issued, and false on every failure.
    const Case cases[] = {
        {current + "," + checked, S_OK, false},
        {current + "," + issued, S_OK, true},
        {issued, S_OK, true},
        {" " + checked + " , " + issued + " ", S_OK, true},
        {"", S_OK, false},
        {current + ",x", E_INVALIDARG, false},
        {current + ",", E_INVALIDARG, false},
        {current + ";" + issued, E_INVALIDARG, false},
        {"999999", DB_E_NOTFOUND, false},
        {std::to_string(OidOf("P-101A")), E_INVALIDARG, false},
    };
    for (const Case& c : cases) {
        // revise starts as the opposite of the expected value, so a matching result proves that
        // Revise wrote it.
        bool revise = !c.revise;
        EXPECT_EQ(processor.Revise(workspace, c.oids, revise), c.code) << c.oids;
        EXPECT_EQ(revise, c.revise) << c.oids;
        platform::GetErrorInfo();
    }
}

// The client asks for a revision level only for documents issued before: without one the
// document keeps its revision and reason.
TEST_F(DocumentProcessorTest, IssuingWithoutRevisionTextsKeepsTheDocumentsOwn) {
    Oid checked = DocumentIn("Checked", "Datasheet");
    const std::string revision = Value(checked, "Revision");
    const std::string reason = Value(checked, "IssueReason");
    ASSERT_FALSE(revision.empty());
    // An empty revision and a reason of only spaces both count as absent, so the document's own
    // values stay.
    Answer answer = Issue(checked, "", " ");
    EXPECT_EQ(answer.code, S_OK) << LastError();
    EXPECT_EQ(answer.status, 1);
    EXPECT_EQ(Value(checked, "Status"), "Issued");
    EXPECT_EQ(Value(checked, "Revision"), revision);
    EXPECT_EQ(Value(checked, "IssueReason"), reason);
    EXPECT_EQ(Value(checked, "IssueDate"), "2025-11-28");
    pugi::xml_document page;
    ASSERT_TRUE(platform::LoadXml(
        DocumentContent(Store()).DatasheetPages(checked, DocumentVersion::Issued)[0], page));
    EXPECT_EQ(page.document_element().attribute("Revision").value(), revision);
}

TEST_F(DocumentProcessorTest, RevisionTextsAreStoredVerbatim) {
    Oid checked = DocumentIn("Checked", "Datasheet");
    const std::string revision = "<R1 & \"x\">";
    // Markup and statement-like text must come back exactly as given. The last check shows that
    // the demo pump still exists afterwards.
    const std::string reason = "'); DROP TABLE objects; -- <Issued/>";
    ASSERT_EQ(Issue(checked, revision, reason).code, S_OK) << LastError();
    EXPECT_EQ(Value(checked, "Revision"), revision);
    EXPECT_EQ(Value(checked, "IssueReason"), reason);
    pugi::xml_document page;
    ASSERT_TRUE(platform::LoadXml(
        DocumentContent(Store()).DatasheetPages(checked, DocumentVersion::Issued)[1], page));
    EXPECT_EQ(page.document_element().attribute("Revision").value(), revision);
    EXPECT_TRUE(Store().Objects().Exists(OidOf("P-101A")));
}

TEST_F(DocumentProcessorTest, TheFactoryGivesAProcessor) {
    workspace_server::EmbeddedDocumentProcessorFactory factory;
    std::shared_ptr<IVXDocumentProcessor> created;
    // The processor made by the factory works like the direct one: a current diagram submits to
    // status 2.
    ASSERT_EQ(factory.CreateDocumentProcessor(0, created), S_OK);
    ASSERT_TRUE(created);
    std::string text;
    EXPECT_EQ(created->Submit(workspace, DocumentIn("Current", "Diagram"), text), S_OK);
    EXPECT_EQ(Read(S_OK, text).status, 2);
}

} // namespace
