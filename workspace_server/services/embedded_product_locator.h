#pragma once

#include "server/product_locator.h"

#include <string>

namespace workspace_server {

// The product's settings: keys below the product and version keys of the user's
// settings tree (the same tree the client's own settings live in).
class EmbeddedProductSettings : public IVXProductSettings {
public:
    // The install date of this build of the product; seeding follows a change of it.
    static constexpr const char* kInstallDateTime = "2026-12-12 00:00:00";

    HRESULT GetValue(const std::string& key, const std::string& name, std::string& value) override;
    HRESULT SetValue(const std::string& key, const std::string& name,
                     const std::string& value) override;
    HRESULT GetSubkeys(const std::string& key, std::vector<std::string>& names) override;
    HRESULT DeleteKey(const std::string& key) override;
    HRESULT GetInstallDateTime(std::string& dateTime) override;
    // The product ships no default tools: seeding "Tools" empties it.
    HRESULT SeedDefaults(const std::string& key) override;

    // The full settings path of a product key.
    static std::string FullPath(const std::string& key);
};

class EmbeddedProductLocator : public IVXProductLocator {
public:
    HRESULT GetProductKey(std::string& productKey) override;
    HRESULT GetSettings(std::shared_ptr<IVXProductSettings>& settings) override;
};

} // namespace workspace_server
