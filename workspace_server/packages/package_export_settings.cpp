/*
 * Converts the export settings to and from arrays of variants, one value per setting position.
 * FromOptions walks the items, counting positions from 1, and converts each non-empty value to the
 * kind its position needs. It throws E_INVALIDARG on a wrong kind, a cases value other than 0 or
 * 1, or a non-empty item past the last position. Setting answers one position, and ToOptions
 * appends every position in order.
 */
#include "workspace_server/packages/package_export_settings.h"

#include "platform/text.h"
#include "server/package_components.h"
#include "workspace_server/services/core/service_operation.h"

namespace workspace_server {

namespace {

// Wraps platform::ChangeType so that a failed conversion names the 1-based position, for example
// "Export setting 3 has a value of the wrong kind".
platform::Variant Converted(const platform::Variant& value, platform::VarType type,
                            std::int32_t position) {
    platform::Variant converted;
    if (Failed(platform::ChangeType(value, type, converted))) {
        ThrowServiceError(
            E_INVALIDARG,
            platform::Format("Export setting %d has a value of the wrong kind", position));
    }
    return converted;
}

} // namespace

PackageExportSettings PackageExportSettings::FromOptions(const platform::VariantArray& options) {
    PackageExportSettings settings;
    for (std::size_t i = 0; i < options.Items().size(); ++i) {
        const platform::Variant& value = options.Items()[i];
        // The position is the item's 1-based place among Items(), whatever bounds the array has.
        auto position = static_cast<std::int32_t>(i + 1);
        // Empty and null items leave the default in place, so a caller can set only some of the
        // settings.
        if (value.IsEmpty() || value.IsNull()) {
            continue;
        }
        switch (position) {
        case kPackageCases: {
            std::int32_t cases = Converted(value, platform::VarType::Int32, position).Int();
            // The value is converted to Int32 first, then only 0 (every case) and 1 (the governing
            // case only) are accepted.
            if (cases != 0 && cases != 1) {
                ThrowServiceError(E_INVALIDARG,
                                  "Export setting 1 (cases) must be 0 (every case) or 1 "
                                  "(the governing case only)");
            }
            settings.governingCaseOnly = cases == 1;
            break;
        }
        case kPackageHistory:
            settings.includeHistory = Converted(value, platform::VarType::Bool, position).Bool();
            break;
        case kPackageFiles:
            settings.includeFiles = Converted(value, platform::VarType::Bool, position).Bool();
            break;
        case kPackageFolderStructure:
            settings.folderStructure = Converted(value, platform::VarType::Bool, position).Bool();
            break;
        case kPackageFile:
            settings.packageFile = Converted(value, platform::VarType::Text, position).Text();
            break;
        case kPackageDescription:
            settings.description = Converted(value, platform::VarType::Text, position).Text();
            break;
        // Reached only for a non-empty item past the last setting; trailing empty or null items
        // are skipped before the switch and pass.
        default:
            ThrowServiceError(E_INVALIDARG,
                              platform::Format("There are %d export settings, not %zu",
                                               kPackageExportSettingCount, options.Count()));
        }
    }
    return settings;
}

platform::Variant PackageExportSettings::Setting(std::int32_t position) const {
    switch (position) {
    case kPackageCases:
        // The cases setting goes out as the Int32 that FromOptions takes: 1 for the governing case
        // only, otherwise 0.
        return std::int32_t{governingCaseOnly ? 1 : 0};
    case kPackageHistory:
        return includeHistory;
    case kPackageFiles:
        return includeFiles;
    case kPackageFolderStructure:
        return folderStructure;
    case kPackageFile:
        return packageFile;
    case kPackageDescription:
        return description;
    default:
        ThrowServiceError(E_INVALIDARG, platform::Format("There is no export setting %d (1 to %d)",
                                                         position, kPackageExportSettingCount));
    }
}

platform::VariantArray PackageExportSettings::ToOptions() const {
    platform::VariantArray options(1);
    // Positions are appended from 1 upward, so each item's order matches the position FromOptions
    // gives it.
    for (std::int32_t position = 1; position <= kPackageExportSettingCount; ++position) {
        options.Append(Setting(position));
    }
    return options;
}

} // namespace workspace_server
