#pragma once

#include "platform/variant.h"
#include "platform/variant_array.h"

#include <cstdint>
#include <string>

namespace workspace_server {

// What an export puts into a package: the six settings of the package dialog, in the
// positions of PackageExportSetting (server/package_components.h).
struct PackageExportSettings {
    bool governingCaseOnly = false; // else every case the objects have values in
    bool includeHistory = false;
    bool includeFiles = true;
    bool folderStructure = true; // else the objects inside exported folders, without folders
    std::string packageFile;     // where to write the package; empty: nowhere
    std::string description;

    // From the values in the positions of PackageExportSetting, counted from the array's
    // lower bound; missing and empty values keep their defaults. A value of the wrong
    // kind is E_INVALIDARG (thrown as a service error).
    static PackageExportSettings FromOptions(const platform::VariantArray& options);
    // The setting at a position from 1 as the dialog answers it; E_INVALIDARG outside.
    platform::Variant Setting(std::int32_t position) const;
    platform::VariantArray ToOptions() const;
};

} // namespace workspace_server
