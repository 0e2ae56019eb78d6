/*
 * Keeps the product's settings as text values under one branch of the user's settings tree, with
 * each key path built by FullPath, and hands out settings objects through the product locator. The
 * settings objects keep no state of their own: every call reopens its key in the shared user tree,
 * so several instances see the same values.
 */
#include "workspace_server/services/embedded_product_locator.h"

#include "platform/settings_backend.h"
#include "platform/text.h"
#include "workspace_server/services/embedded_connector.h"

namespace workspace_server {
namespace {

platform::SettingsTree& UserTree() {
    return platform::SettingsBackend::Default().User();
}

} // namespace

// Joins the product key, the version key and the optional subkey with backslashes, so "Tools"
// gives <product>\<version>\Tools, while an empty key gives the version branch itself.
std::string EmbeddedProductSettings::FullPath(const std::string& key) {
    std::string path = std::string(kProductKey) + "\\" + kVersionKey;
    return key.empty() ? path : path + "\\" + key;
}

HRESULT EmbeddedProductSettings::GetValue(const std::string& key, const std::string& name,
                                          std::string& value) {
    platform::SettingsTree::KeyId id = 0;
    platform::SettingValue stored;
    // A key that cannot be opened, a value that cannot be read and a value that is not text all
    // give E_FAIL, and value is left untouched in each case.
    if (Failed(UserTree().OpenKey(platform::SettingsTree::kRootKey, FullPath(key), id)) ||
        Failed(UserTree().QueryValue(id, name, stored)) || !stored.IsText()) {
        return E_FAIL;
    }
    value = stored.bytes;
    return S_OK;
}

HRESULT EmbeddedProductSettings::SetValue(const std::string& key, const std::string& name,
                                          const std::string& value) {
    platform::SettingsTree::KeyId id = 0;
    // Writing goes through CreateKey rather than OpenKey, and a failure from CreateKey is returned
    // as it is, without attempting the write.
    HRESULT hr = UserTree().CreateKey(platform::SettingsTree::kRootKey, FullPath(key), id);
    return Failed(hr) ? hr : UserTree().SetValue(id, name, platform::SettingValue::Text(value));
}

HRESULT EmbeddedProductSettings::GetSubkeys(const std::string& key,
                                            std::vector<std::string>& names) {
    names.clear();
    platform::SettingsTree::KeyId id = 0;
    if (Failed(UserTree().OpenKey(platform::SettingsTree::kRootKey, FullPath(key), id))) {
        // names was cleared above, so the caller gets an empty list together with S_OK.
        return S_OK; // a missing key has no subkeys
    }
    return UserTree().EnumSubkeys(id, names);
}

HRESULT EmbeddedProductSettings::DeleteKey(const std::string& key) {
    if (key.empty()) {
        return E_INVALIDARG; // never the product's whole branch
    }
    platform::SettingsTree::KeyId id = 0;
    // Opening the key first turns the deletion of a key that does not exist into a success, so
    // deleting twice does no harm.
    if (Failed(UserTree().OpenKey(platform::SettingsTree::kRootKey, FullPath(key), id))) {
        return S_OK;
    }
    return UserTree().DeleteTree(platform::SettingsTree::kRootKey, FullPath(key));
}

HRESULT EmbeddedProductSettings::GetInstallDateTime(std::string& dateTime) {
    dateTime = kInstallDateTime;
    return S_OK;
}

HRESULT EmbeddedProductSettings::SeedDefaults(const std::string& key) {
    // The comparison ignores letter case, so "tools" is accepted as well; any other key gives
    // E_INVALIDARG and nothing is changed.
    if (!platform::IEquals(key, "Tools")) {
        return E_INVALIDARG;
    }
    return DeleteKey(key);
}

HRESULT EmbeddedProductLocator::GetProductKey(std::string& productKey) {
    productKey = kProductKey;
    return S_OK;
}

HRESULT EmbeddedProductLocator::GetSettings(std::shared_ptr<IVXProductSettings>& settings) {
    // Each call makes a new settings object; since these objects keep no state, they need not be
    // shared.
    settings = std::make_shared<EmbeddedProductSettings>();
    return S_OK;
}

} // namespace workspace_server
