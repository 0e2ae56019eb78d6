#include "shell/explorer_app.h"

#include "dialogs/query/response_file.h"
#include "foundation/com_exception.h"
#include "foundation/settings_store.h"
#include "platform/component_registry.h"
#include "platform/text.h"
#include "platform/ui_host.h"
#include "platform/variant.h"
#include "server/component_names.h"
#include "server/product_locator.h"
#include "server/workspace_connector.h"
#include "shell/fixed_column_scrolling_setting.h"
#include "shell/help_path.h"
#include "shell/main_frame.h"

#include <stdexcept>

namespace {

constexpr const char* kApplicationTitle = "Corvane Halvorn Explorer";
constexpr const char* kHelpFileName = "PXWorkspExp.chm";

} // namespace

CZOVezazuzeApp::CZOVezazuzeApp(std::vector<std::string> arguments)
    : commandLine_(CommandLine::Parse(arguments)) {}

CZOVezazuzeApp::~CZOVezazuzeApp() = default;

std::string CZOVezazuzeApp::MakeRegistryKey(const std::string& productKey,
                                            const std::string& versionKey) {
    std::string key = productKey;
    if (!versionKey.empty()) {
        key += "\\" + versionKey;
    }
    constexpr std::string_view kSoftware = "Software\\";
    if (platform::IStartsWith(key, kSoftware)) {
        key.erase(0, kSoftware.size());
    }
    return key;
}

bool CZOVezazuzeApp::InitInstance() {
    try {
        helpFilePath_ = ::HelpFilePath(ExecutablePath(), kHelpFileName);
    } catch (const std::length_error& error) {
        platform::CurrentUiHost().ShowMessage(
            {error.what(), "", platform::MessageIcon::Error, platform::MessageButtons::Ok});
        return false;
    }
    if (commandLine_.EndsWithoutWindow()) {
        // The module publishes no component classes: there is nothing to register.
        return false;
    }
    // The query editors' replies shown in the browser are left behind for it to read; they
    // go a day later, so that the numbered names never run out.
    ResponseFile::RemoveExpired(ResponseFile::Folder());
    // The steps that reach the server run in one scope: the first failure ends them and is
    // shown once, and the window opens all the same, with no workspace.
    VXComException scope("CZOVezazuzeApp::InitInstance");
    RunServerStep(scope, [&] { ReadRegistryKey(scope); });
    frame_ = std::make_unique<CMainFrame>();
    RunServerStep(scope, [&] { RegisterWithConnector(); });
    frame_->OpenView(kFolderViewKind, 0);
    frame_->OpenView(kFilterViewKind, 0);
    frame_->ShowAtStartup();
    if (Failed(scope.hr)) {
        scope.Display(frame_->OwnerWindow());
    } else {
        frame_->Session().OpenAtStartup(commandLine_.workspaceName);
    }
    return true;
}

void CZOVezazuzeApp::RunServerStep(VXComException& scope, const std::function<void()>& step) {
    if (Failed(scope.hr)) {
        return;
    }
    try {
        step();
    }
    VX_CATCH_ALL(scope)
}

void CZOVezazuzeApp::ReadRegistryKey(VXComException& scope) {
    std::shared_ptr<IVXWorkspaceConnector> connector;
    platform::ThrowIfFailed(platform::ComponentRegistry::Instance().CreateInstance(
        component_names::kWorkspaceConnector, connector));
    std::string versionKey;
    platform::ThrowIfFailed(connector->GetVersionKey(versionKey));
    std::shared_ptr<IVXProductLocator> locator;
    HRESULT created = platform::ComponentRegistry::Instance().CreateInstance(
        component_names::kProductLocator, locator);
    if (created == E_NOINTERFACE) {
        platform::GetErrorInfo();
        scope.Raise(VX_HERE, E_POINTER);
    }
    platform::ThrowIfFailed(created);
    std::string productKey;
    platform::ThrowIfFailed(locator->GetProductKey(productKey));
    registryKey_ = MakeRegistryKey(productKey, versionKey);
    // The settings tree lives below the same key.
    SetSettingsRootKey("Software\\" + registryKey_);
}

void CZOVezazuzeApp::RegisterWithConnector() {
    std::shared_ptr<IVXWorkspaceConnector> connector;
    platform::ThrowIfFailed(platform::ComponentRegistry::Instance().CreateInstance(
        component_names::kWorkspaceConnector, connector));
    platform::ThrowIfFailed(connector->RegisterApplication(
        platform::Variant(std::string(kApplicationTitle)), platform::Variant(ExecutablePath())));
}

void CZOVezazuzeApp::ExitInstance() {
    if (frame_ && Failed(FixedColumnScrollingSetting::Save(frame_->fixedColumnScrolling ? 1 : 0))) {
        platform::GetErrorInfo(); // the next start uses the default
    }
    frame_.reset();
}
