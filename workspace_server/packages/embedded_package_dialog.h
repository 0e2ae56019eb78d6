#pragma once

#include "server/package_components.h"
#include "workspace_server/packages/package_export_settings.h"

#include <optional>
#include <string>

namespace workspace_server {

// The package dialog of the embedded server. A value set before Show makes it the
// export dialog, else it is the import dialog; the settings chosen stay for the reads
// that follow (an export remembers nothing between uses: it is created for one).
class EmbeddedPackageDialog : public IVXPackageDialog {
public:
    HRESULT SetValue(const platform::Variant& value) override;
    HRESULT Show(const WorkspacePtr& workspace, std::int32_t ownerWindow, std::int32_t flag,
                 bool& ok) override;
    HRESULT GetExportSetting(std::int32_t position, platform::Variant& value) override;
    HRESULT GetPackageFileName(std::string& path) override;
    HRESULT GetImportOption(platform::Variant& value) override;
    HRESULT GetEntryCount(std::int32_t& count) override;
    HRESULT GetEntry(std::int32_t index, std::string& entry) override;

private:
    void ShowExport(std::int32_t ownerWindow, bool& ok);
    void ShowImport(std::int32_t ownerWindow, bool& ok);

    bool isExport_ = false;
    std::string exportedName_; // what the caller's value names
    PackageExportSettings settings_;
    std::string importFile_;
    PackageNameClash nameClash_ = kPackageRenameClashes;
};

} // namespace workspace_server
