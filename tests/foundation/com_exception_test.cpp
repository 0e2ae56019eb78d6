/*
 * Tests VXComException, a scope that turns a failed operation into an error document of one or
 * more <VXError .../> elements joined by CRLF, newest first, and posts it as the thread's error
 * info. A scope is named after its operation and may carry an activity. Code in a try block calls
 * Raise or SetError, VX_CATCH_ALL(scope) catches what is thrown, Complete returns the code, and
 * Display hands the document to the registered error display. The fixture captures the shared call
 * trace and empties the thread's error around each test.
 */
#include "foundation/com_exception.h"
#include "platform/component_registry.h"
#include "platform/error_display.h"
#include "platform/text.h"

#include <gtest/gtest.h>
#include <stdexcept>

using platform::ErrorObject;

namespace {

// Collects every trace write into one string so a test can search it for the markers the scope
// writes.
class StringSink : public TraceSink {
public:
    void Write(std::string_view text) override { written += text; }
    std::string written;
};

// Attaches a capturing sink and starts every test with no error on the thread.
class ErrorScopeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The result is discarded: reading the thread's error also removes it, so this read is
        // what leaves the test starting with none.
        platform::GetErrorInfo();
        // CallTrace is one instance shared by every test, so its sink and threshold are saved here
        // and put back in TearDown.
        savedSink = CallTrace::Instance().Sink();
        savedThreshold = CallTrace::Instance().Threshold();
        CallTrace::Instance().SetSink(sink);
    }
    void TearDown() override {
        CallTrace::Instance().SetSink(savedSink);
        CallTrace::Instance().SetThreshold(savedThreshold);
        platform::GetErrorInfo();
    }

    std::shared_ptr<StringSink> sink = std::make_shared<StringSink>();
    std::shared_ptr<TraceSink> savedSink;
    int savedThreshold = 1;
};

std::string ThreadErrorText() {
    auto info = platform::GetErrorInfo();
    return info ? info->Description() : "<none>";
}

// Desc comes first, then HR, which gives the code's name rather than its number.
const std::string kClosed =
    "<VXError Desc=\"Workspace connection is not currently open\" HR=\"E_FAIL\" />";

// A document operation that finds the workspace closed.
HRESULT ClosedWorkspaceOperation() {
    VXComException scope("CZOVezazuzeDoc::GetSubFolders");
    try {
        // Raise throws the scope itself. VX_CATCH_ALL below catches it, and Complete then returns
        // E_FAIL.
        scope.Raise(VX_HERE, E_FAIL, "Workspace connection is not currently open");
    }
    VX_CATCH_ALL(scope)
    return scope.Complete();
}

// A document operation whose server call fails; `throwing` chooses whether the
// interface wrapper throws the standard error or the caller raises the code itself.
HRESULT FailingServerOperation(HRESULT code, const std::string& description, bool throwing) {
    VXComException scope("CZOVezazuzeDoc::GetFolderContents");
    try {
        // Fail posts an error with source "FolderServices" and the given description, then returns
        // the code, as a failing server call would.
        HRESULT callResult = platform::Fail(code, "FolderServices", description);
        if (throwing) {
            // When throwing, the standard error raised here skips the three lines below and
            // reaches VX_CATCH_ALL instead.
            platform::ThrowIfFailed(callResult);
        }
        scope.hr = callResult;
        // Taking the thread's error into the scope lets the argument-less Raise reuse its code and
        // description and keep the posted text beneath the new element.
        scope.errorInfo = platform::GetErrorInfo();
        scope.Raise(VX_HERE);
    }
    VX_CATCH_ALL(scope)
    return scope.Complete();
}

} // namespace

TEST_F(ErrorScopeTest, ClosedWorkspaceLeavesOneElementWithOperationAsSource) {
    EXPECT_EQ(ClosedWorkspaceOperation(), E_FAIL);
    auto info = platform::GetErrorInfo();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->Description(), kClosed);
    EXPECT_EQ(info->Source(), "CZOVezazuzeDoc::GetSubFolders");
    // The scope caught its own raise: recognised, not wrapped twice.
    EXPECT_NE(sink->written.find("~~~~ Caught VXComException ~~~~"), std::string::npos);
}

// Records each document it is asked to show. The registry's factory creates the object, so results
// go into static members the test can read, and each test clears shown before use.
class ScriptedErrorDisplay : public IVXErrorDisplay {
public:
    HRESULT ErrorDisplay(const std::string& document, const platform::Variant& reserved1,
                         const platform::Variant& reserved2, std::int32_t owner) override {
        shown.push_back(document);
        lastOwner = owner;
        reservedEmpty = reserved1.IsEmpty() && reserved2.IsEmpty();
        return S_OK;
    }
    static inline std::vector<std::string> shown;
    static inline std::int32_t lastOwner = 0;
    static inline bool reservedEmpty = false;
};

TEST_F(ErrorScopeTest, CommandShowsTwoLinesForClosedWorkspace) {
    // Registers the display under the name Display looks up, for as long as this object lives;
    // with nothing registered Display shows no dialog.
    platform::ScopedComponentRegistration display(
        "VXClientTools.Globals.380", [] { return std::make_shared<ScriptedErrorDisplay>(); });
    ScriptedErrorDisplay::shown.clear();

    // The second argument is the activity, which appears as an Activity attribute on this scope's
    // element only.
    VXComException scope("CMainFrame::OnRefresh", "refreshing the workspace");
    try {
        HRESULT hr = ClosedWorkspaceOperation();
        if (Failed(hr)) {
            // Raising the operation's code and error with no new text makes the command's element
            // reuse the operation's Desc, add its Activity, and keep kClosed beneath it.
            scope.hr = hr;
            scope.errorInfo = platform::GetErrorInfo();
            scope.Raise(VX_HERE);
        }
    }
    VX_CATCH_ALL(scope)
    ASSERT_EQ(scope.hr, E_FAIL);
    scope.Display(42);

    ASSERT_EQ(ScriptedErrorDisplay::shown.size(), 1u);
    EXPECT_EQ(ScriptedErrorDisplay::shown[0],
              "<VXError Desc=\"Workspace connection is not currently open\" "
              "Activity=\"refreshing the workspace\" HR=\"E_FAIL\" />\r\n" +
                  kClosed);
    EXPECT_EQ(ScriptedErrorDisplay::lastOwner, 42);
    EXPECT_TRUE(ScriptedErrorDisplay::reservedEmpty);
}

// A document operation that shows its own failure, as the operations whose policy is
// to report do, and hands it on.
HRESULT ReportingOperation(const char* message) {
    VXComException scope("CZOVezazuzeDoc::RenameCase");
    try {
        // "%s" passes the message as an argument, so quotes or percent signs in it are not read as
        // a format. The quotes are written as apostrophes.
        scope.Raise(VX_HERE, E_FAIL, "%s", message);
    }
    VX_CATCH_ALL(scope)
    scope.Display(1);
    return scope.Complete();
}

// The first operation's failure stays on the thread and is never taken. The next operation still
// posts only its own element, so the stale failure is not chained into a later action.
TEST_F(ErrorScopeTest, AFailureNobodyReportedDoesNotTurnUpUnderTheNextAction) {
    // An earlier action whose failure was left on the thread and never shown.
    EXPECT_EQ(FailingServerOperation(E_ACCESSDENIED, "Only the owner may delete object 42", false),
              E_ACCESSDENIED);
    EXPECT_EQ(ClosedWorkspaceOperation(), E_FAIL);
    EXPECT_EQ(ThreadErrorText(), kClosed);

    // Within one action the hand-off from an operation to its caller still chains.
    VXComException command("CMainFrame::OnRefresh");
    try {
        if (HRESULT hr = ClosedWorkspaceOperation(); Failed(hr)) {
            // Raising with new text chains: the command's element goes on top of the kClosed
            // posted by the operation inside this same action.
            command.Raise(VX_HERE, hr, "Refresh failed");
        }
    }
    VX_CATCH_ALL(command)
    EXPECT_EQ(ThreadErrorText(), "<VXError Desc=\"Refresh failed\" HR=\"E_FAIL\" />\r\n" + kClosed);
}

// In each case the operation shows its failure once and the command then displays twice. Passing
// the code on unchanged adds no dialog. Adding a message shows the caller's element in a second
// dialog, and the repeated Display adds nothing.
TEST_F(ErrorScopeTest, AFailureIsShownOnce) {
    platform::ScopedComponentRegistration display(
        "VXClientTools.Globals.380", [] { return std::make_shared<ScriptedErrorDisplay>(); });
    struct Case {
        const char* name;
        const char* callerMessage; // null: the caller raises the operation's failure as it is
        std::size_t dialogs;
    };
    const Case cases[] = {
        {"the caller passes the shown failure on", nullptr, 1},
        {"the caller adds a message of its own", "The case list could not be updated", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedErrorDisplay::shown.clear();
        VXComException command("CMainFrame::OnCaseRename");
        try {
            if (HRESULT hr = ReportingOperation("A case named \"Design\" exists already");
                Failed(hr)) {
                if (c.callerMessage) {
                    // Raise throws, so when a message is given the plain Raise below is never
                    // reached.
                    command.Raise(VX_HERE, hr, "%s", c.callerMessage);
                }
                command.Raise(VX_HERE, hr);
            }
        }
        VX_CATCH_ALL(command)
        command.Display(1);
        command.Display(1); // a second display of the same failure shows nothing either
        ASSERT_EQ(ScriptedErrorDisplay::shown.size(), c.dialogs);
        // ExtractDescription reads the first element's Desc of the last dialog; the operation's
        // double quotes come back as apostrophes.
        EXPECT_EQ(VXComException::ExtractDescription(ScriptedErrorDisplay::shown.back()),
                  c.callerMessage ? c.callerMessage : "A case named 'Design' exists already");
    }
}

// Guards the precondition that no earlier test left the display registered. Display then writes
// the missing component's name to the trace and returns.
TEST_F(ErrorScopeTest, DisplayWithoutClientToolsShowsNothing) {
    ASSERT_FALSE(platform::ComponentRegistry::Instance().IsRegistered("VXClientTools.Globals.380"));
    VXComException scope("CMainFrame::OnRefresh");
    scope.SetError(VX_HERE, E_FAIL, "boom");
    scope.Display(0); // must neither throw nor crash
    EXPECT_NE(sink->written.find("VXClientTools.Globals.380"), std::string::npos);
}

TEST_F(ErrorScopeTest, ServerErrorDocumentIsChained) {
    // d is already an error document whose first element carries Src. New elements copy its Desc
    // but not its Src, and d is kept verbatim beneath them.
    const std::string d = "<VXError Desc=\"Object 17 does not exist\" Src=\"Server\" HR=\"E_FAIL\" "
                          "/>\r\n<VXError Desc=\"lower\" HR=\"E_FAIL\" />";
    const std::string element = "<VXError Desc=\"Object 17 does not exist\" HR=\"E_FAIL\" />";

    // Through the wrapper's thrown standard error: one element from the catch, one from the scope.
    EXPECT_EQ(FailingServerOperation(E_FAIL, d, true), E_FAIL);
    EXPECT_EQ(ThreadErrorText(), element + "\r\n" + element + "\r\n" + d);

    // Through the code kept by the caller: the scope adds its one element.
    EXPECT_EQ(FailingServerOperation(E_FAIL, d, false), E_FAIL);
    EXPECT_EQ(ThreadErrorText(), element + "\r\n" + d);
}

// Text starting with the element tag in any letter case is kept as it is. Plain text of eight
// characters or fewer stays as a trailing line. Longer plain text becomes an element with Src
// "FolderServices", unless it arrives in a thrown standard error, where it is dropped for the
// system message. Empty text also gives the system message.
TEST_F(ErrorScopeTest, DescriptionsAndHowTheySurvive) {
    struct Case {
        const char* name;
        std::string description;
        bool throwing;
        std::string expected;
    };
    const std::string failed = " HR=\"E_FAIL\" />";
    const std::vector<Case> cases = {
        {"error document in any letter case is not wrapped again",
         "<vXeRrOr Desc=\"Mixed\" HR=\"E_FAIL\" />", false,
         "<VXError Desc=\"Mixed\"" + failed + "\r\n<vXeRrOr Desc=\"Mixed\" HR=\"E_FAIL\" />"},
        {"short text stays behind the new elements", "Oops", true,
         "<VXError Desc=\"Oops\"" + failed + "\r\n<VXError Desc=\"Oops\"" + failed + "\r\nOops"},
        {"eight characters is still short", "12345678", false,
         "<VXError Desc=\"12345678\"" + failed + "\r\n12345678"},
        {"long text becomes an element of its own", "Folder 12 is read-only", false,
         "<VXError Desc=\"Folder 12 is read-only\"" + failed +
             "\r\n<VXError Desc=\"Folder 12 is read-only\" Src=\"FolderServices\"" + failed},
        {"long plain text caught as a standard error is dropped", "Folder 12 is read-only", true,
         "<VXError Desc=\"Unspecified error\"" + failed +
             "\r\n<VXError Desc=\"Unspecified error\"" + failed},
        {"no description gives the system message", "", false,
         "<VXError Desc=\"Unspecified error\"" + failed +
             "\r\n<VXError Desc=\"Unspecified error\" Src=\"FolderServices\"" + failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FailingServerOperation(E_FAIL, c.description, c.throwing), E_FAIL);
        EXPECT_EQ(ThreadErrorText(), c.expected);
    }
}

TEST_F(ErrorScopeTest, QuotesInValuesBecomeApostrophes) {
    // Double quotes in both the formatted description and the activity are changed to apostrophes
    // when written as attribute values.
    VXComException scope("CZOVezazuzeDoc::RenameObject", "renaming \"P-101\"");
    scope.SetError(VX_HERE, E_INVALIDARG, "Name \"%s\" already exists", "P-101");
    EXPECT_EQ(ThreadErrorText(), "<VXError Desc=\"Name 'P-101' already exists\" "
                                 "Activity=\"renaming 'P-101'\" HR=\"E_INVALIDARG\" />");
    EXPECT_EQ(scope.hr, E_INVALIDARG);
}

TEST_F(ErrorScopeTest, ActivityWrapsTheSystemMessage) {
    VXComException scope("CMainFrame::OnOpen", "opening the workspace");
    scope.SetError(VX_HERE, E_ACCESSDENIED);
    EXPECT_EQ(ThreadErrorText(),
              "<VXError Desc=\"Error while opening the workspace (Access is denied.)\" "
              "Activity=\"opening the workspace\" HR=\"E_ACCESSDENIED\" />");
}

TEST_F(ErrorScopeTest, SetErrorWithoutFailureKeepsTheScopeClean) {
    VXComException scope("CZOVezazuzeDoc::GetSubFolders");
    scope.SetError(VX_HERE, S_OK);
    EXPECT_EQ(scope.hr, S_OK);
    EXPECT_FALSE(scope.errorInfo);
    EXPECT_FALSE(platform::GetErrorInfo());
}

TEST_F(ErrorScopeTest, RaiseWithLocationWritesSourceFileAndLine) {
    VXComException scope("VariantUtil::FormatForXML", nullptr, 0);
    int line = 0;
    try {
        // Records the line of the next statement so the expected Line attribute can be built.
        line = __LINE__ + 1;
        scope.RaiseWithLocation(VX_HERE, E_INVALIDARG, "No defined XML format for variant type");
    } catch (VXComException& caught) {
        EXPECT_EQ(caught.hr, E_INVALIDARG);
        EXPECT_EQ(caught.errorInfo, scope.errorInfo);
    }
    // RaiseWithLocation adds Src from the scope name, plus File and Line taken from VX_HERE.
    EXPECT_EQ(ThreadErrorText(), "<VXError Desc=\"No defined XML format for variant type\" "
                                 "Src=\"VariantUtil::FormatForXML\" HR=\"E_INVALIDARG\" "
                                 "File=\"foundation/com_exception_test.cpp\" Line=\"" +
                                     std::to_string(line) + "\" />");
}

TEST_F(ErrorScopeTest, RaiseWithLocationDoesNotChainThePrevious) {
    // An older document is left on the thread first. RaiseWithLocation ignores it and, given no
    // text, uses the system message for E_FAIL.
    platform::Fail(E_FAIL, "x", "<VXError Desc=\"older\" HR=\"E_FAIL\" />");
    VXComException scope("VariantUtil::FormatForXML", nullptr, 0);
    EXPECT_THROW(scope.RaiseWithLocation(VX_HERE, E_FAIL), VXComException);
    std::string text = ThreadErrorText();
    EXPECT_EQ(text.find("older"), std::string::npos);
    EXPECT_TRUE(text.starts_with("<VXError Desc=\"Unspecified error\" Src="));
}

TEST_F(ErrorScopeTest, CaughtScopeFromAnotherOperationIsAbsorbed) {
    VXComException outer("CVXFolderView::OnObjectDelete", "deleting objects");
    try {
        VXComException inner("CZOVezazuzeDoc::DeleteObjects");
        // inner is not caught in its own scope. outer's VX_CATCH_ALL takes its code and puts an
        // element with outer's activity above inner's element.
        inner.Raise(VX_HERE, E_ACCESSDENIED, "Only the owner may delete P-101");
    }
    VX_CATCH_ALL(outer)
    EXPECT_EQ(outer.hr, E_ACCESSDENIED);
    EXPECT_EQ(ThreadErrorText(),
              "<VXError Desc=\"Only the owner may delete P-101\" Activity=\"deleting objects\" "
              "HR=\"E_ACCESSDENIED\" />\r\n<VXError Desc=\"Only the owner may delete P-101\" "
              "HR=\"E_ACCESSDENIED\" />");
}

TEST_F(ErrorScopeTest, UnhandledExceptionContinuesUnchanged) {
    // A std::runtime_error is not a scope error: VX_CATCH_ALL writes the unhandled marker to the
    // trace and lets the exception leave run unchanged.
    auto run = [] {
        VXComException scope("CZOVezazuzeDoc::GetSubFolders");
        try {
            throw std::runtime_error("not ours");
        }
        VX_CATCH_ALL(scope)
    };
    EXPECT_THROW(run(), std::runtime_error);
    EXPECT_NE(sink->written.find("!!!! Unhandled Exception !!!!"), std::string::npos);
}

TEST_F(ErrorScopeTest, DataProviderRecordsBecomeOneElementEach) {
    // The provider's own description is ignored because records exist; each record becomes one
    // element, in record order.
    auto info = ErrorObject::Create("Provider", "ignored when records exist");
    info->AddRecord({ErrorObject::Create("SQL engine", "Syntax error near 'FROM'"),
                     MakeHResult(0x80040E14), "{0c733a63-2a1c-11ce-ade5-00aa0044773d}"});
    info->AddRecord({ErrorObject::Create("", "Second record"), E_FAIL,
                     "{0c733a63-2a1c-11ce-ade5-00aa0044773d}"});
    VXComException scope("CQueryDlg::OnRun");
    scope.hr = MakeHResult(0x80040E14);
    scope.errorInfo = info;
    std::string document;
    // The document is written to the argument, replaces the description of the scope's error info
    // while its source stays, and is posted to the thread. An empty record source becomes "OLEDB
    // Interface::" plus the identifier in upper case, and unnamed codes are written in lower-case
    // hex.
    scope.BuildErrorDocument(document);
    EXPECT_EQ(document, "<VXError Desc=\"Syntax error near 'FROM'\" Src=\"SQL engine\" "
                        "HR=\"0x80040e14\" />\r\n<VXError Desc=\"Second record\" Src=\"OLEDB "
                        "Interface::{0C733A63-2A1C-11CE-ADE5-00AA0044773D}\" HR=\"0x80004005\" />");
    EXPECT_EQ(scope.errorInfo->Description(), document);
    EXPECT_EQ(scope.errorInfo->Source(), "Provider");
    EXPECT_EQ(ThreadErrorText(), document);
}

TEST_F(ErrorScopeTest, BuildErrorDocumentLeavesExistingDocumentsAlone) {
    VXComException scope("X::Y");
    scope.hr = E_FAIL;
    // A description that is already a document, here with the tag in capitals, is left alone: the
    // output is cleared and errorInfo keeps the same object.
    scope.errorInfo = ErrorObject::Create("S", "<VXERROR Desc=\"kept\" HR=\"E_FAIL\" />");
    auto before = scope.errorInfo;
    std::string document = "stale";
    scope.BuildErrorDocument(document);
    EXPECT_EQ(document, "");
    EXPECT_EQ(scope.errorInfo, before);

    VXComException clean("X::Y");
    clean.BuildErrorDocument(document);
    EXPECT_EQ(document, "");
    EXPECT_FALSE(clean.errorInfo);
}

TEST_F(ErrorScopeTest, DescribeFallsBackToTheSystemMessage) {
    VXComException scope("X::Y");
    // Describe prefers the thread's error, taking it off the thread, then the system message for
    // hr. A fresh scope gives empty text.
    EXPECT_EQ(scope.Describe(), "");
    scope.hr = E_OUTOFMEMORY;
    EXPECT_EQ(scope.Describe(),
              "Not enough memory resources are available to complete this operation.");
    platform::Fail(E_FAIL, "S", "from the thread");
    EXPECT_EQ(scope.Describe(), "from the thread");
    EXPECT_FALSE(platform::GetErrorInfo()) << "Describe takes the thread's error";
}

TEST(HResultNameTest, NamesAndHexText) {
    // Eight common codes print by name. Any other code, S_OK included, prints as 0x followed by
    // lower-case hex without leading zeros.
    const std::vector<std::pair<HRESULT, std::string>> cases = {
        {E_UNEXPECTED, "E_UNEXPECTED"},
        {E_NOTIMPL, "E_NOTIMPL"},
        {E_NOINTERFACE, "E_NOINTERFACE"},
        {E_POINTER, "E_POINTER"},
        {E_FAIL, "E_FAIL"},
        {E_ACCESSDENIED, "E_ACCESSDENIED"},
        {E_OUTOFMEMORY, "E_OUTOFMEMORY"},
        {E_INVALIDARG, "E_INVALIDARG"},
        {E_ABORT, "0x80004004"},
        {MakeHResult(0x80040E14), "0x80040e14"},
        {DISP_E_TYPEMISMATCH, "0x80020005"},
        {S_OK, "0x0"},
        {7, "0x7"},
    };
    for (const auto& [code, name] : cases) {
        EXPECT_EQ(VXComException::HResultName(code), name);
    }
}

TEST(SystemMessageTest, KnownCodesLoseTheirLineEndAndUnknownOnesAreNamed) {
    // Unknown codes give "Unknown error 0x" with upper-case hex, unlike HResultName's lower case.
    EXPECT_EQ(VXComException::SystemMessage(E_FAIL), "Unspecified error");
    EXPECT_EQ(VXComException::SystemMessage(E_INVALIDARG), "The parameter is incorrect.");
    EXPECT_EQ(VXComException::SystemMessage(MakeHResult(0x80040E14)), "Unknown error 0x80040E14");
    EXPECT_EQ(VXComException::SystemMessage(0x1234), "Unknown error 0x1234");
}

TEST(ExtractDescriptionTest, Cases) {
    // Non-element text, even a prefix of the tag, comes back unchanged. Attribute names match in
    // any case. A missing Desc in the first element sends the search to the next element, and none
    // at all gives empty text. An = inside another quoted value is skipped, and an unterminated
    // value runs to the end.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""},
        {"plain text", "plain text"},
        {"<VXErr", "<VXErr"},
        {"<VXError Desc=\"first\" HR=\"E_FAIL\" />\r\n<VXError Desc=\"second\" />", "first"},
        {"<vxerror desc=\"lower\" hr=\"E_FAIL\" />", "lower"},
        {"<VXError Src=\"s\" HR=\"E_FAIL\" />\r\n<VXError Desc=\"from the second\" />",
         "from the second"},
        {"<VXError Src=\"s\" HR=\"E_FAIL\" />", ""},
        {"<VXError Activity=\"a = b\" Desc=\"after an equals sign\" />", "after an equals sign"},
        {"<VXError Desc=\"unterminated", "unterminated"},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(VXComException::ExtractDescription(text), expected) << text;
    }
}

TEST_F(ErrorScopeTest, PostErrorInfoSourcePrecedence) {
    // The posted source is the one passed in, else the scope's operation name, else the source of
    // the error info already held. Empty text still replaces the description, copy receives the
    // text, and the new object is what the thread holds.
    VXComException scope("Op::Name");
    std::string copy;
    scope.PostErrorInfo("text", "Given", &copy);
    EXPECT_EQ(scope.errorInfo->Source(), "Given");
    EXPECT_EQ(copy, "text");
    scope.PostErrorInfo("text", nullptr, nullptr);
    EXPECT_EQ(scope.errorInfo->Source(), "Op::Name");

    VXComException anonymous;
    anonymous.errorInfo = ErrorObject::Create("Older", "x");
    anonymous.PostErrorInfo("", nullptr, &copy);
    EXPECT_EQ(anonymous.errorInfo->Source(), "Older");
    EXPECT_EQ(anonymous.errorInfo->Description(), "");
    EXPECT_EQ(platform::GetErrorInfo(), anonymous.errorInfo);
}
