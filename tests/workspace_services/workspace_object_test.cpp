/*
 * Tests the embedded workspace object and the code around it. It checks the states the workspace
 * takes from unbound through closed to open, and how its events connection point delivers status,
 * warning and error messages to advised sinks. It also checks RunServiceOperation, which checks
 * the workspace, runs a body in a read or write transaction, rolls back on failure, and turns the
 * exceptions tried here into an HRESULT. That result comes with error info whose description is a
 * VXError element carrying Desc, Src and HR. ConnectorTest drives EmbeddedConnector over a
 * WorkspaceCatalog kept in a temporary directory and seeded with the demo plant, with a scripted
 * connect dialog. Another test covers product settings kept in files named by environment
 * variables.
 */
#include "platform/component_registry.h"
#include "platform/error_info.h"
#include "platform/scripted_ui_host.h"
#include "platform/settings_backend.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"
#include "tests/support/workspace_fixture.h"
#include "workspace_server/sample/demo_plant.h"
#include "workspace_server/services/core/embedded_connector.h"
#include "workspace_server/services/core/embedded_product_locator.h"
#include "workspace_server/services/core/embedded_workspace.h"
#include "workspace_server/services/core/service_operation.h"
#include "workspace_server/storage/storage_error.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <new>
#include <stdexcept>

using namespace workspace_server;

namespace {

// Returns the description of the pending error info, or an empty string if there is none. Tests
// call it to take the error after an expected failure.
std::string TakeError() {
    auto info = platform::GetErrorInfo();
    return info ? info->Description() : std::string();
}

// Answers -1 if GetState leaves the value unset; the code GetState returns is checked as well.
std::int32_t StateOf(IVXWorkspace& workspace) {
    std::int32_t state = -1;
    EXPECT_EQ(workspace.GetState(state), S_OK);
    return state;
}

// Records only the first argument of each event, as text, or an empty string when there are no
// arguments.
class RecordingSink : public platform::IDispatchObject {
public:
    HRESULT GetIDOfName(const std::string&, std::int32_t&) override { return E_NOTIMPL; }
    HRESULT Invoke(std::int32_t id, const std::vector<platform::Variant>& arguments,
                   platform::Variant*) override {
        events.emplace_back(id, arguments.empty() ? "" : arguments[0].Text());
        return S_OK;
    }
    std::vector<std::pair<std::int32_t, std::string>> events;
};

} // namespace

class WorkspaceObjectTest : public test_support::DemoWorkspaceFixture {};

TEST_F(WorkspaceObjectTest, StatesFollowBindOpenAndClose) {
    auto fresh = std::make_shared<EmbeddedWorkspace>();
    // A new workspace is unbound, so Open fails with E_FAIL and says why in the error info.
    EXPECT_EQ(StateOf(*fresh), EmbeddedWorkspace::kStateUnbound);
    EXPECT_EQ(fresh->Open(), E_FAIL);
    EXPECT_NE(TakeError().find("No workspace is connected"), std::string::npos);

    EXPECT_EQ(StateOf(*embedded), kWorkspaceStateOpen);
    std::string text;
    embedded->GetName(text);
    EXPECT_EQ(text, "Demo Plant");
    embedded->GetUserName(text);
    // The user name is checked against CurrentLoginName().
    EXPECT_EQ(text, CurrentLoginName());
    embedded->GetProtocol(text);
    EXPECT_EQ(text, "LOCAL");

    // Close keeps the binding, so Open works again without another Bind.
    EXPECT_EQ(embedded->Close(), S_OK);
    EXPECT_EQ(StateOf(*embedded), EmbeddedWorkspace::kStateClosed);
    EXPECT_EQ(embedded->Open(), S_OK);
    EXPECT_EQ(StateOf(*embedded), kWorkspaceStateOpen);
}

TEST_F(WorkspaceObjectTest, OpeningAFileThatIsNoWorkspaceFails) {
    // A file of plain text and an empty file must both be rejected as workspaces.
    const std::vector<std::pair<std::string, std::string>> files = {
        {"text.vxws", "this is not a database"},
        {"empty.vxws", ""},
    };
    for (const auto& [name, content] : files) {
        std::ofstream(dir / name) << content;
        auto other = std::make_shared<EmbeddedWorkspace>();
        other->Bind(dir / name, name);
        // Each failure is reported as a VXError. Because Bind succeeded, the workspace ends up
        // closed rather than unbound.
        EXPECT_TRUE(Failed(other->Open())) << name;
        EXPECT_NE(TakeError().find("<VXError Desc="), std::string::npos) << name;
        EXPECT_EQ(StateOf(*other), EmbeddedWorkspace::kStateClosed) << name;
    }
    // A path with no file behind it fails too.
    auto missing = std::make_shared<EmbeddedWorkspace>();
    missing->Bind(dir / "missing.vxws", "missing");
    EXPECT_TRUE(Failed(missing->Open()));
    EXPECT_FALSE(std::filesystem::exists(dir / "missing.vxws")) << "opening never creates";
}

TEST_F(WorkspaceObjectTest, EventsReachConnectedSinks) {
    std::shared_ptr<platform::IConnectionPoint> point;
    // Only the workspace events interface is offered; any other name answers E_NOINTERFACE.
    EXPECT_EQ(embedded->FindConnectionPoint("SomethingElse", point), E_NOINTERFACE);
    ASSERT_EQ(embedded->FindConnectionPoint(kWorkspaceEventsInterface, point), S_OK);
    auto sink = std::make_shared<RecordingSink>();
    std::uint32_t cookie = 0;
    ASSERT_EQ(point->Advise(sink, cookie), S_OK);
    embedded->RaiseStatusMessage("Copying 3 objects");
    embedded->RaiseWarningMessage("careful");
    embedded->RaiseErrorMessage("broken");
    // After Unadvise the sink hears nothing more, so the last status is not recorded.
    ASSERT_EQ(point->Unadvise(cookie), S_OK);
    embedded->RaiseStatusMessage("not heard");
    const std::vector<std::pair<std::int32_t, std::string>> expected = {
        {kOnStatusMessage, "Copying 3 objects"},
        {kOnWarningMessage, "careful"},
        {kOnErrorMessage, "broken"}};
    EXPECT_EQ(sink->events, expected);
}

TEST_F(WorkspaceObjectTest, ServiceFrameChecksTheWorkspaceAndRollsBackOnFailure) {
    auto noop = [](ServiceContext&) {};
    // A null workspace is refused before the body runs. The description names the operation as Src
    // and the code as HR.
    EXPECT_EQ(RunServiceOperation("Test::Op", nullptr, TransactionKind::Read, noop), E_INVALIDARG);
    EXPECT_EQ(TakeError(), "<VXError Desc=\"The workspace object does not belong to this "
                           "server\" Src=\"Test::Op\" HR=\"E_INVALIDARG\" />");

    const Oid pump = OidOf("P-101A");
    // The body renames a pump inside a write transaction and then throws, so the rename must be
    // rolled back.
    HRESULT hr = RunServiceOperation("Test::Rename", workspace, TransactionKind::Write,
                                     [&](ServiceContext& c) {
                                         c.store.Objects().Rename(pump, "renamed", c.author);
                                         ThrowServiceError(DISP_E_TYPEMISMATCH, "say \"no\"");
                                     });
    EXPECT_EQ(hr, DISP_E_TYPEMISMATCH);
    // Double quotes in the message come out as single quotes in the Desc attribute.
    EXPECT_EQ(TakeError(),
              "<VXError Desc=\"say 'no'\" Src=\"Test::Rename\" HR=\"DISP_E_TYPEMISMATCH\" />");
    EXPECT_EQ(Store().Objects().Get(pump).name, "P-101A");

    embedded->Close();
    // Once the workspace is closed, even a read operation fails with E_FAIL.
    EXPECT_EQ(RunServiceOperation("Test::Op", workspace, TransactionKind::Read, noop), E_FAIL);
    EXPECT_NE(TakeError().find("The workspace is not open"), std::string::npos);
}

TEST(ServiceRequestTest, RequestsAndOidArraysAreChecked) {
    pugi::xml_document document;
    // Empty text, two roots, a bare ampersand, an unclosed tag and plain text all fail to parse as
    // a request.
    const std::vector<std::string> bad = {"", "<a/><b/>", "<a>&</a>", "<a", "text"};
    for (const std::string& text : bad) {
        EXPECT_EQ(RunServiceOperation("Test::Parse", [&] { ParseRequest(text, document); }),
                  E_INVALIDARG)
            << text;
        TakeError();
    }
    // The content alone is kMaxRequestBytes long, and the tags add 7 more bytes, so the size check
    // refuses the request.
    std::string huge = "<a>" + std::string(kMaxRequestBytes, 'x') + "</a>";
    EXPECT_EQ(RunServiceOperation("Test::Parse", [&] { ParseRequest(huge, document); }),
              E_INVALIDARG);
    EXPECT_NE(TakeError().find("too large"), std::string::npos);

    platform::VariantArray oids(1);
    // An integer and a numeric string both read as OIDs: 12 and "13" give {12, 13}.
    oids.Append(std::int32_t{12});
    oids.Append("13");
    std::vector<Oid> read;
    EXPECT_EQ(RunServiceOperation("Test::Oids", [&] { read = ReadOidArray(oids); }), S_OK);
    EXPECT_EQ(read, (std::vector<Oid>{12, 13}));
    // One non-numeric string makes the whole array invalid.
    oids.Append("P-101");
    EXPECT_EQ(RunServiceOperation("Test::Oids", [&] { read = ReadOidArray(oids); }), E_INVALIDARG);
    TakeError();
}

TEST(ServiceFrameTest, UnexpectedExceptionsBecomeCodesAndNeverLeave) {
    struct Case {
        const char* what;
        std::function<void()> body;
        HRESULT code;
        std::string message;
    };
    // bad_alloc becomes E_OUTOFMEMORY with a fixed text, and runtime_error becomes E_UNEXPECTED
    // with its what() text. A service error keeps its own code and message.
    const std::vector<Case> cases = {
        {"out of memory", [] { throw std::bad_alloc(); }, E_OUTOFMEMORY,
         "Not enough memory to complete the operation"},
        {"a library failure", [] { throw std::runtime_error("disk said \"no\""); }, E_UNEXPECTED,
         "disk said 'no'"},
        {"a service failure", [] { ThrowServiceError(E_ACCESSDENIED, "not yours"); },
         E_ACCESSDENIED, "not yours"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HRESULT hr = S_OK;
        // EXPECT_NO_THROW shows that RunServiceOperation catches the exception and does not let it
        // out.
        EXPECT_NO_THROW(hr = RunServiceOperation("Test::Body", c.body));
        EXPECT_EQ(hr, c.code);
        // Each case leaves error info behind, with the operation name as its source.
        auto info = platform::GetErrorInfo();
        ASSERT_TRUE(info);
        EXPECT_EQ(info->Source(), "Test::Body");
        EXPECT_NE(info->Description().find("Desc=\"" + c.message + "\""), std::string::npos)
            << info->Description();
    }
}

namespace {

// Connect dialog created through the component registry. It records the names the catalog offered
// and returns `answer`, setting ok only when the answer is not empty.
class ScriptedConnectDialog : public IVXConnectDialog {
public:
    HRESULT Choose(WorkspaceCatalog& catalog, std::int32_t, std::string& chosen,
                   bool& ok) override {
        offered = catalog.List();
        chosen = answer;
        ok = !answer.empty();
        return S_OK;
    }
    // Static, so the test can set the answer and read the offered names without holding the
    // instance the registry creates.
    static inline std::string answer;
    static inline std::vector<std::string> offered;
};

class ConnectorTest : public ::testing::Test {
protected:
    // The catalog lives in the temporary directory and seeds workspaces with the demo plant, under
    // the fixture's author.
    ConnectorTest()
        : catalog(std::make_shared<WorkspaceCatalog>(
              dir.Path(), test_support::DemoWorkspaceFixture::Author(),
              DemoPlantSeeder(test_support::DemoWorkspaceFixture::Author()))),
          connector(catalog) {}
    // Fetching the error info here drops any error a test left, so it cannot reach the next test.
    void TearDown() override { platform::GetErrorInfo(); }

    test_support::TempDir dir;
    std::shared_ptr<WorkspaceCatalog> catalog;
    EmbeddedConnector connector;
    std::shared_ptr<EmbeddedWorkspace> workspace = std::make_shared<EmbeddedWorkspace>();
};

} // namespace

TEST_F(ConnectorTest, OpenNamedCreatesTheDemoAndOpensIt) {
    // Opening the name Demo Plant creates its file in the catalog directory and opens it.
    ASSERT_EQ(connector.OpenNamed(workspace, "Demo Plant"), S_OK) << TakeError();
    EXPECT_EQ(StateOf(*workspace), kWorkspaceStateOpen);
    std::string moniker;
    EXPECT_EQ(connector.GetWorkspaceMoniker(workspace, moniker), S_OK);
    // The moniker is the absolute path of the workspace file: the name with .vxws added.
    EXPECT_EQ(moniker, std::filesystem::absolute(dir / "Demo Plant.vxws").string());
}

TEST_F(ConnectorTest, OpenNamedRefusesUnknownAndUnsafeNames) {
    // An unknown name, a relative path out of the directory, an absolute path and the empty name
    // are all refused, and the workspace stays unbound each time.
    for (const std::string name : {"Nowhere", "../Demo Plant", "/etc/passwd", ""}) {
        EXPECT_TRUE(Failed(connector.OpenNamed(workspace, name))) << name;
        EXPECT_NE(TakeError().find("<VXError"), std::string::npos) << name;
        EXPECT_EQ(StateOf(*workspace), EmbeddedWorkspace::kStateUnbound) << name;
    }
    // The relative name did not create a file in the parent directory.
    EXPECT_FALSE(std::filesystem::exists(dir.Path().parent_path() / "Demo Plant.vxws"));
}

TEST_F(ConnectorTest, MonikerNeedsABoundWorkspaceOfThisServer) {
    std::string moniker = "stale";
    // On failure the output is set to empty rather than keeping its old value.
    EXPECT_EQ(connector.GetWorkspaceMoniker(workspace, moniker), E_FAIL);
    EXPECT_EQ(moniker, "");
    EXPECT_NE(TakeError().find("No workspace is connected"), std::string::npos);
    EXPECT_EQ(connector.GetWorkspaceMoniker(nullptr, moniker), E_INVALIDARG);
    TakeError();
}

TEST_F(ConnectorTest, ConnectBindsTheChosenWorkspaceOnly) {
    bool connected = true;
    // With no dialog component registered, Connect fails and reports not connected.
    EXPECT_EQ(connector.Connect(workspace, 0, connected), E_FAIL);
    EXPECT_FALSE(connected);
    EXPECT_NE(TakeError().find("The connect dialog is not available"), std::string::npos);

    // The registration lasts as long as this object.
    platform::ScopedComponentRegistration dialog(
        kConnectDialogComponent, [] { return std::make_shared<ScriptedConnectDialog>(); });
    // An empty answer counts as a cancel: S_OK, not connected, and nothing bound.
    ScriptedConnectDialog::answer = "";
    EXPECT_EQ(connector.Connect(workspace, 0, connected), S_OK);
    EXPECT_FALSE(connected);
    EXPECT_EQ(StateOf(*workspace), EmbeddedWorkspace::kStateUnbound);
    // The catalog already lists the demo, although no workspace was opened in this test.
    EXPECT_EQ(ScriptedConnectDialog::offered, std::vector<std::string>{"Demo Plant"});

    ScriptedConnectDialog::answer = "Demo Plant";
    // Connect only binds the chosen workspace.
    EXPECT_EQ(connector.Connect(workspace, 0, connected), S_OK);
    EXPECT_TRUE(connected);
    EXPECT_EQ(StateOf(*workspace), EmbeddedWorkspace::kStateClosed) << "the caller opens it";
    EXPECT_EQ(workspace->Open(), S_OK);
}

TEST_F(ConnectorTest, AboutAndVersion) {
    // The scripted host records the message ShowAbout shows instead of showing it.
    platform::ScriptedUiHost host;
    EXPECT_EQ(connector.ShowAbout(0), S_OK);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].text.find("Corvane Halvorn"), std::string::npos);
    std::string version;
    connector.GetVersionKey(version);
    EXPECT_EQ(version, "38.0");
}

TEST(ProductLocatorTest, SettingsLiveBelowTheProductKey) {
    test_support::TempDir dir;
    // User and machine settings go to files in the temporary directory. ResetDefault makes the
    // backend read these variables.
    test_support::ScopedEnv user(platform::SettingsBackend::kUserFileVariable,
                                 (dir / "settings.db").string());
    test_support::ScopedEnv machine(platform::SettingsBackend::kMachineFileVariable,
                                    (dir / "machine.db").string());
    // No program of the default tools on $PATH: seeding leaves the key without tools.
    test_support::ScopedEnv path("PATH", (dir / "no-programs").string());
    platform::SettingsBackend::ResetDefault();

    EmbeddedProductLocator locator(dir.Path());
    std::string key;
    locator.GetProductKey(key);
    EXPECT_EQ(key, "Software\\CorvaneTech\\Corvane Halvorn");
    std::shared_ptr<IVXProductSettings> settings;
    ASSERT_EQ(locator.GetSettings(settings), S_OK);

    // Key and value names match without regard to case: Tools\0/MenuName is written and read back
    // as tools\0/menuname.
    EXPECT_EQ(settings->SetValue("Tools\\0", "MenuName", "Editor"), S_OK);
    std::string value;
    EXPECT_EQ(settings->GetValue("tools\\0", "menuname", value), S_OK);
    EXPECT_EQ(value, "Editor");
    std::vector<std::string> names;
    settings->GetSubkeys("Tools", names);
    EXPECT_EQ(names, std::vector<std::string>{"0"});
    // A value that does not exist answers E_FAIL.
    EXPECT_EQ(settings->GetValue("Tools\\0", "Missing", value), E_FAIL);

    // Deleting the empty key is refused with E_INVALIDARG.
    EXPECT_EQ(settings->DeleteKey(""), E_INVALIDARG);
    // After seeding with no tool programs on PATH, Tools has no subkeys, so the entry written
    // above does not survive.
    EXPECT_EQ(settings->SeedDefaults("Tools"), S_OK);
    settings->GetSubkeys("Tools", names);
    EXPECT_TRUE(names.empty());

    // Resetting again keeps later tests away from this test's settings files.
    platform::SettingsBackend::ResetDefault();
}

TEST_F(ConnectorTest, RegisteredApplicationsAreListedWithTheirPath) {
    // Each application is listed as its name followed by its path in parentheses.
    EXPECT_EQ(connector.RegisterApplication(platform::Variant(std::string("Explorer")),
                                            platform::Variant(std::string("/opt/explorer"))),
              S_OK);
    EXPECT_EQ(connector.RegisteredApplications(),
              std::vector<std::string>{"Explorer (/opt/explorer)"});
}
