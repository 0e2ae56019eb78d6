/*
 * Keeps the product's settings in the user's settings tree under a path made of the product key
 * and version key. Reads may fall back to the machine-wide tree, while all writes go to the user
 * tree. SeedDefaults rebuilds the Tools entries from the default tools that DefaultTools finds on
 * PATH, inside one transaction of the user tree. The locator hands out a fresh settings object on
 * each GetSettings call; the objects share only the workspaces folder.
 */
#include "workspace_server/services/core/embedded_product_locator.h"

#include "platform/settings_backend.h"
#include "platform/text.h"
#include "workspace_server/services/core/embedded_connector.h"

#include <cstdlib>
#include <string_view>
#include <unistd.h>

namespace workspace_server {
namespace {

constexpr const char* kToolsKey = "Tools";

// Each call asks the default backend for its user tree.
platform::SettingsTree& UserTree() {
    return platform::SettingsBackend::Default().User();
}

// Fails when the key or the value is missing or the value is not text, and leaves value unchanged
// in every failing case.
HRESULT ReadText(platform::SettingsTree& tree, const std::string& path, std::string_view name,
                 std::string& value) {
    platform::SettingsTree::KeyId id = 0;
    platform::SettingValue stored;
    if (Failed(tree.OpenKey(platform::SettingsTree::kRootKey, path, id)) ||
        Failed(tree.QueryValue(id, name, stored)) || !stored.IsText()) {
        return E_FAIL;
    }
    value = std::move(stored.bytes);
    return S_OK;
}

// Whether a program of this bare name can be started through $PATH.
bool IsOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    // An unset PATH is treated as empty, so no program is found.
    std::string_view folders = path ? path : "";
    while (!folders.empty()) {
        std::size_t colon = folders.find(':');
        std::string_view folder = folders.substr(0, colon);
        // Splits on colons one entry at a time; "/usr/bin::/bin" yields "/usr/bin", an empty
        // entry, then "/bin".
        folders = colon == std::string_view::npos ? std::string_view() : folders.substr(colon + 1);
        if (folder.empty()) {
            continue; // an empty entry would mean the current folder: never trusted here
        }
        std::filesystem::path candidate = std::filesystem::path(folder) / program;
        std::error_code error;
        // The error_code overload makes an unreadable folder count as no match instead of
        // throwing; access checks that the file is executable.
        if (std::filesystem::is_regular_file(candidate, error) &&
            access(candidate.c_str(), X_OK) == 0) {
            return true;
        }
    }
    return false;
}

} // namespace

EmbeddedProductSettings::EmbeddedProductSettings(std::filesystem::path workspacesFolder)
    : workspacesFolder_(std::move(workspacesFolder)) {}

// "Tools" becomes "<product key>\<version key>\Tools", and an empty key gives the base path alone.
std::string EmbeddedProductSettings::FullPath(const std::string& key) {
    std::string path = std::string(kProductKey) + "\\" + kVersionKey;
    return key.empty() ? path : path + "\\" + key;
}

HRESULT EmbeddedProductSettings::GetValue(const std::string& key, const std::string& name,
                                          std::string& value) {
    return ReadText(UserTree(), FullPath(key), name, value);
}

HRESULT EmbeddedProductSettings::ReadUserThenMachine(const std::string& key, std::string_view name,
                                                     std::string& value) {
    const platform::SettingsBackend& store = platform::SettingsBackend::Default();
    const std::string path = FullPath(key);
    // The user's value wins; when it is absent, the machine lookup's result is returned, including
    // its failure.
    if (Succeeded(ReadText(store.User(), path, name, value))) {
        return S_OK;
    }
    return ReadText(store.Machine(), path, name, value);
}

HRESULT EmbeddedProductSettings::SetValue(const std::string& key, const std::string& name,
                                          const std::string& value) {
    platform::SettingsTree::KeyId id = 0;
    // CreateKey is used so that setting a value under a key that does not exist yet creates the
    // key.
    HRESULT hr = UserTree().CreateKey(platform::SettingsTree::kRootKey, FullPath(key), id);
    return Failed(hr) ? hr : UserTree().SetValue(id, name, platform::SettingValue::Text(value));
}

HRESULT EmbeddedProductSettings::GetSubkeys(const std::string& key,
                                            std::vector<std::string>& names) {
    names.clear();
    platform::SettingsTree::KeyId id = 0;
    // A missing key yields an empty list and success.
    if (Failed(UserTree().OpenKey(platform::SettingsTree::kRootKey, FullPath(key), id))) {
        return S_OK; // a missing key has no subkeys
    }
    return UserTree().EnumSubkeys(id, names);
}

HRESULT EmbeddedProductSettings::DeleteKey(const std::string& key) {
    if (key.empty()) {
        return E_INVALIDARG; // never the product's whole branch
    }
    platform::SettingsTree::KeyId id = 0;
    // A key that is already missing counts as deleted, so the first seeding does not fail.
    if (Failed(UserTree().OpenKey(platform::SettingsTree::kRootKey, FullPath(key), id))) {
        return S_OK;
    }
    return UserTree().DeleteTree(platform::SettingsTree::kRootKey, FullPath(key));
}

HRESULT EmbeddedProductSettings::Transact(const std::function<HRESULT()>& work) {
    return UserTree().Transact(work);
}

HRESULT EmbeddedProductSettings::GetInstallDateTime(std::string& dateTime) {
    dateTime = kInstallDateTime;
    return S_OK;
}

HRESULT EmbeddedProductSettings::SeedDefaults(const std::string& key) {
    // The key is compared ignoring case, so "tools" is accepted too.
    if (!platform::IEquals(key, kToolsKey)) {
        return E_INVALIDARG;
    }
    // The tools are probed on PATH before the transaction starts.
    std::vector<DefaultTool> tools = DefaultTools();
    return Transact([&]() -> HRESULT {
        // Old entries are removed first, so a tool no longer on PATH leaves no numbered entry
        // behind.
        HRESULT hr = DeleteKey(kToolsKey);
        // The first failure stops all further writes and is the result given to Transact.
        for (std::size_t index = 0; Succeeded(hr) && index < tools.size(); ++index) {
            const DefaultTool& tool = tools[index];
            // Entries are numbered by position in the found list; with no terminal found, the file
            // manager entry becomes "Tools\0".
            std::string entry = std::string(kToolsKey) + "\\" + std::to_string(index);
            for (const auto& [name, value] :
                 {std::pair{"MenuName", tool.menuName}, std::pair{"PathName", tool.pathName},
                  std::pair{"Arguments", tool.arguments}, std::pair{"Directory", tool.directory},
                  std::pair{"Enabled", std::string("True")}}) {
                if (Succeeded(hr)) {
                    hr = SetValue(entry, name, value);
                }
            }
        }
        return hr;
    });
}

// Keeps the offered order and drops each tool whose program is not an executable file in a PATH
// folder.
std::vector<EmbeddedProductSettings::DefaultTool> EmbeddedProductSettings::DefaultTools() const {
    const std::string folder = workspacesFolder_.string();
    // "x-terminal-emulator" is Debian's name for the user's chosen terminal.
    const std::vector<DefaultTool> offered = {
        {"Terminal", "x-terminal-emulator", "", folder},
        {"Workspaces Folder", "xdg-open", ".", folder},
        {"Browse Workspace Database", "sqlitebrowser", "-R $(Moniker)", ""},
    };
    std::vector<DefaultTool> found;
    for (const DefaultTool& tool : offered) {
        if (IsOnPath(tool.pathName)) {
            found.push_back(tool);
        }
    }
    return found;
}

EmbeddedProductLocator::EmbeddedProductLocator(std::filesystem::path workspacesFolder)
    : workspacesFolder_(std::move(workspacesFolder)) {}

HRESULT EmbeddedProductLocator::GetProductKey(std::string& productKey) {
    productKey = kProductKey;
    return S_OK;
}

HRESULT EmbeddedProductLocator::GetSettings(std::shared_ptr<IVXProductSettings>& settings) {
    // A new settings object on each call, built with the same workspaces folder.
    settings = std::make_shared<EmbeddedProductSettings>(workspacesFolder_);
    return S_OK;
}

} // namespace workspace_server
