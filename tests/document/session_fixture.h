/*
 * Builds the test world for the document and session tests. It provides a temporary workspaces
 * folder holding the demo workspace, the embedded server's components and environment settings
 * that point the program into that folder. It also puts in a client-tools component that records
 * shown errors, and a frame that stands in for the main window. RecordingFrame owns the
 * CWorkspaceSession and the CZOVezazuzeDoc and records every call they make on the window and
 * dialog interfaces in public fields. Tests script the dialog answers through those fields and
 * then assert on the recorded calls.
 */
#pragma once

#include "document/vx_explorer_doc.h"
#include "foundation/reply_cache.h"
#include "platform/component_registry.h"
#include "platform/error_display.h"
#include "platform/scripted_ui_host.h"
#include "platform/settings_backend.h"
#include "server/component_names.h"
#include "server/exchange_services.h"
#include "server/workspace_session.h"
#include "tests/support/demo_workspace_test.h"
#include "tests/support/recording_error_display.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"
#include "tests/support/workspace_fixture.h"
#include "workspace_server/client_tools/client_tools_documents.h"
#include "workspace_server/packages/package_registration.h"
#include "workspace_server/services/core/embedded_connector.h"
#include "workspace_server/services/documents/embedded_document_processor.h"
#include "workspace_server/services/embedded_server.h"

#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

namespace test_support {

// The client tools component as the program has it, but with an error display that records
// the documents it is asked to show instead of opening a window.
class RecordingClientTools : public RecordingErrorDisplay,
                             public workspace_server::ClientToolsDocuments,
                             public workspace_server::EmbeddedDocumentProcessorFactory {};

// The connect dialog answered by the test: a workspace name, or cancel when empty.
class ScriptedConnectDialog : public workspace_server::IVXConnectDialog {
public:
    // An empty choice stands for a cancel.
    explicit ScriptedConnectDialog(std::string choice) : choice_(std::move(choice)) {}
    HRESULT Choose(workspace_server::WorkspaceCatalog&, std::int32_t, std::string& chosen,
                   bool& ok) override {
        // The dialog call itself always succeeds; only `ok` tells a choice from a cancel, and
        // `chosen` is copied either way.
        ok = !choice_.empty();
        chosen = choice_;
        return S_OK;
    }

private:
    std::string choice_;
};

// The main frame as the session and the documents see it, recording every update.
class RecordingFrame : public ISessionWindow, public IDocumentHost, public IDocumentDialogs {
public:
    // One recorded tree update, with its hint, whether sub-folder XML came with it, and that XML's
    // root name ("" when there was none).
    struct TreeUpdate {
        std::int32_t hint;
        bool withReply;
        std::string rootName;
    };

    // Members are built in declaration order, so `session` is built before `document`; both get
    // this frame as their window.
    RecordingFrame() : session(*this), document(*this) {}

    // ISessionWindow
    std::int32_t OwnerWindow() override { return 1; }
    void UpdateTrees(std::int32_t hint, const pugi::xml_document* subFolders) override {
        treeUpdates.push_back(
            {hint, subFolders != nullptr, subFolders ? subFolders->document_element().name() : ""});
    }
    void UpdateAllViews(std::int32_t hint, const std::string& text) override {
        viewUpdates.emplace_back(hint, text);
    }
    void RefreshAllViews() override { ++refreshes; }
    void DeliverServerEvent(const pugi::xml_document& event) override {
        serverEvents.push_back(event.document_element().name());
    }
    void SetStatusText(const std::string& text) override { statusTexts.push_back(text); }
    void RemoveMenu(const std::string& text) override { removedMenus.push_back(text); }
    void ShowFrameworkMenu() override { ++frameworkMenuShown; }
    void PostCommand(std::int32_t commandId, std::int32_t delayMilliseconds) override {
        postedCommands.emplace_back(commandId, delayMilliseconds);
    }
    HRESULT ReadSubFolders(std::int32_t parentOid, std::int32_t levels,
                           std::string& reply) override {
        // Sub-folder reads go back through the real document, so tree refreshes exercise its code.
        return document.GetSubFolders(parentOid, levels, reply);
    }

    // IDocumentHost
    CWorkspaceSession& Session() override { return session; }
    IDocumentDialogs& Dialogs() override { return *this; }
    std::int32_t MainWindow() override { return 1; }
    void NotifyObjectChanged(std::int32_t oid) override { changedObjects.push_back(oid); }
    void NotifyNewObject(std::int32_t oid, const std::string& notice) override {
        newObjects.emplace_back(oid, notice);
    }
    void ShowFolder(std::int32_t folderOid) override { shownFolders.push_back(folderOid); }
    void ShowFilter(const std::string& filterName) override { shownFilters.push_back(filterName); }
    bool FrameworkAsksRevise() override { return frameworkRevise; }
    // The real framework component, made once per session as the main window makes it.
    std::shared_ptr<IVXEngineeringFramework> Framework() override {
        // The framework is made lazily and kept on the session. When the session drops
        // `framework`, the next call makes a new one.
        if (!session.framework) {
            auto framework = platform::CreateComponent<IVXEngineeringFramework>(
                component_names::kEngineeringFramework);
            // A failed Initialize throws before anything is stored, so the session keeps no
            // half-made framework.
            platform::ThrowIfFailed(framework->Initialize(session.GetWorkspace(), nullptr));
            session.framework = framework;
        }
        return session.framework;
    }

    // IDocumentDialogs
    bool AskRevision(std::string& revisionLevel, std::string& issueReason) override {
        // Counted before the answer is checked, so a cancelled dialog is counted too.
        ++revisionDialogs;
        // Without a scripted answer the dialog acts as cancelled and the out-parameters are left
        // untouched.
        if (!revisionAnswer) {
            return false;
        }
        revisionLevel = revisionAnswer->first;
        issueReason = revisionAnswer->second;
        return true;
    }
    void SelectDrawings(const std::string& locateReply,
                        const std::function<void(const std::string&)>& open) override {
        // The locate reply is recorded, and then each scripted reference is opened in list order
        // through the document's callback.
        drawingReplies.push_back(locateReply);
        for (const std::string& reference : drawingsToOpen) {
            open(reference);
        }
    }
    void ShowAttributeProperties(CZOVezazuzeDoc&, const AttributeIdentity&,
                                 const std::string& propertiesReply,
                                 const std::string& historyReply) override {
        attributeProperties.emplace_back(propertiesReply, historyReply);
    }
    void ShowObjectProperties(const WorkspacePtr&, std::int32_t,
                              const std::string& propertiesReply) override {
        objectProperties.push_back(propertiesReply);
    }
    // The user's answer in the retrieve window, scripted; nothing scripted is a cancel.
    bool PlanRetrieve(const WorkspacePtr&, std::int32_t folderOid, bool automatic,
                      RetrievePlan& plan) override {
        // Each call is recorded with its folder and automatic flag, even when it is then
        // cancelled.
        retrievePlans.emplace_back(folderOid, automatic);
        if (!retrieveAnswer) {
            return false;
        }
        plan = *retrieveAnswer;
        return true;
    }

    // Records of calls from the session and document, in call order; tests read them after acting.
    std::vector<TreeUpdate> treeUpdates;
    std::vector<std::pair<std::int32_t, std::string>> viewUpdates;
    int refreshes = 0;
    std::vector<std::string> serverEvents;
    std::vector<std::string> statusTexts;
    std::vector<std::string> removedMenus;
    int frameworkMenuShown = 0;
    std::vector<std::pair<std::int32_t, std::int32_t>> postedCommands;
    std::vector<std::int32_t> changedObjects;
    std::vector<std::pair<std::int32_t, std::string>> newObjects;
    std::vector<std::int32_t> shownFolders;
    std::vector<std::string> shownFilters;
    // Scripted answers: what FrameworkAsksRevise reports, the revision dialog's answer (empty
    // means cancel) and the retrieve plan (empty means cancel).
    bool frameworkRevise = false;
    int revisionDialogs = 0;
    std::optional<std::pair<std::string, std::string>> revisionAnswer;
    std::vector<std::string> drawingReplies;
    std::vector<std::string> drawingsToOpen;
    std::vector<std::pair<std::string, std::string>> attributeProperties;
    std::vector<std::string> objectProperties;
    std::vector<std::pair<std::int32_t, bool>> retrievePlans;
    std::optional<RetrievePlan> retrieveAnswer;

    CWorkspaceSession session;
    // Declared after `session`, so it is destroyed before the session it works with.
    CZOVezazuzeDoc document;
};

// A workspaces folder holding a copy of the demo workspace, the embedded server registered
// over it, temporary settings, a scripted user and a recording frame. `OpenDemo` opens the
// demo as the start-up opening does.
class SessionFixture : public DemoWorkspaceTest {
protected:
    void SetUp() override {
        DemoWorkspaceTest::SetUp();
        // Package components are registered before the frame exists, so the session they serve can
        // find them from its first call.
        workspace_server::RegisterPackageComponents();
        frame = std::make_unique<RecordingFrame>();
    }

    void TearDown() override {
        // The frame goes first, so the session lets go of its workspace before the base fixture's
        // teardown runs.
        frame.reset();
        DemoWorkspaceTest::TearDown();
    }

    void OpenDemo() {
        // Opens the demo by name, the way the start-up opening does.
        frame->session.OpenAtStartup(std::string("Demo Plant"));
        // ASSERT in a void helper ends only this helper; a calling test goes on unless it checks
        // for fatal failures.
        ASSERT_EQ(frame->session.workspaceName, "Demo Plant") << ShownErrors();
    }

    // The one workspace store behind the open session, for checking what changed.
    workspace_server::WorkspaceStore& Store() {
        // The open session's workspace is cast to the embedded one to reach its store directly.
        auto embedded = std::dynamic_pointer_cast<workspace_server::EmbeddedWorkspace>(
            frame->session.CurrentWorkspace());
        return embedded->Store();
    }
    workspace_server::Oid OidOf(const std::string& name) {
        auto found = Store().Objects().FindByName(name);
        // The name must match exactly one object. With none the helper returns 0, and with several
        // it returns the first but the test fails.
        EXPECT_EQ(found.size(), 1u) << name;
        return found.empty() ? 0 : found.front().oid;
    }
    std::string ShownErrors() const { return errorDisplay->Joined(); }
    std::size_t ErrorsShown() const { return errorDisplay->shown->size(); }

    // `dir` comes from the base fixture, which is fully built before these members are
    // initialised. Each ScopedEnv points one setting into that folder for the fixture's lifetime.
    ScopedEnv machineSettings{"EXPLORER_MACHINE_SETTINGS_FILE",
                              (dir / "machine-settings.db").string()};
    ScopedEnv checkout{"EXPLORER_CHECKOUT_DIR", (dir / "checkout").string()};
    ScopedEnv documents{"EXPLORER_DOCUMENTS_DIR", (dir / "documents").string()};
    ScopedEnv printToPdf{"EXPLORER_PRINT_TO_PDF", "1"};
    // The recorder for shown errors, shared with the registration below.
    std::shared_ptr<RecordingClientTools> errorDisplay = std::make_shared<RecordingClientTools>();
    // Each lookup of this component name gets the same recorder, so ShownErrors and ErrorsShown
    // see every error the program showed.
    platform::ScopedComponentRegistration errorDisplayRegistration{
        "VXClientTools.Globals.380", [display = errorDisplay] { return display; }};
    std::unique_ptr<RecordingFrame> frame;
};

} // namespace test_support
