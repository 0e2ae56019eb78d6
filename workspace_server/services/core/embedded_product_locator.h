#pragma once

#include "server/product_locator.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace workspace_server {

// The product's settings: keys below the product and version keys of the user's
// settings tree (the same tree the client's own settings live in).
class EmbeddedProductSettings : public IVXProductSettings {
public:
    // One tool the product offers when it is installed.
    struct DefaultTool {
        std::string menuName;
        std::string pathName;
        std::string arguments;
        std::string directory;
    };

    // `workspacesFolder` is where the default tools start.
    explicit EmbeddedProductSettings(std::filesystem::path workspacesFolder);

    // The install date of this build of the product; seeding follows a change of it.
    static constexpr const char* kInstallDateTime = "2026-12-13 00:00:00";

    HRESULT GetValue(const std::string& key, const std::string& name, std::string& value) override;
    HRESULT SetValue(const std::string& key, const std::string& name,
                     const std::string& value) override;
    HRESULT GetSubkeys(const std::string& key, std::vector<std::string>& names) override;
    HRESULT DeleteKey(const std::string& key) override;
    HRESULT Transact(const std::function<HRESULT()>& work) override;
    HRESULT GetInstallDateTime(std::string& dateTime) override;
    // Seeding "Tools" replaces its entries with the default tools; no other key has defaults.
    HRESULT SeedDefaults(const std::string& key) override;

    // The default tools whose programs this machine has (found on $PATH): a terminal and
    // the file manager in the workspaces folder, and a read-only database browser on the
    // open workspace.
    std::vector<DefaultTool> DefaultTools() const;

    // The full settings path of a product key.
    static std::string FullPath(const std::string& key);
    // A text value of a product key: the user's own, else the machine-wide one.
    static HRESULT ReadUserThenMachine(const std::string& key, std::string_view name,
                                       std::string& value);

private:
    std::filesystem::path workspacesFolder_;
};

class EmbeddedProductLocator : public IVXProductLocator {
public:
    explicit EmbeddedProductLocator(std::filesystem::path workspacesFolder);

    HRESULT GetProductKey(std::string& productKey) override;
    HRESULT GetSettings(std::shared_ptr<IVXProductSettings>& settings) override;

private:
    std::filesystem::path workspacesFolder_;
};

} // namespace workspace_server
