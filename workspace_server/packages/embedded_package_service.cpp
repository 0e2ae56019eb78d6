/*
 * Runs package export and import for the embedded server, each inside a service operation on the
 * given workspace: export in a read transaction, imports in a write one. AddObject collects the
 * objects to export, and Export hands them with the parsed options to PackageWriter, optionally
 * saving the text to a file as well. Both import entry points parse a Package and pass it to
 * PackageImporter. Outputs are assigned only when the operation succeeds, so a failed call leaves
 * them empty.
 */
#include "workspace_server/packages/embedded_package_service.h"

#include "workspace_server/model/workspace_store.h"
#include "workspace_server/packages/package.h"
#include "workspace_server/packages/package_export_settings.h"
#include "workspace_server/packages/package_format.h"
#include "workspace_server/packages/package_importer.h"
#include "workspace_server/packages/package_writer.h"
#include "workspace_server/packages/whole_file_reader.h"
#include "workspace_server/services/core/embedded_workspace.h"
#include "workspace_server/services/core/service_operation.h"
#include "workspace_server/services/documents/atomic_file_writer.h"

namespace workspace_server {

namespace {

PackageNameClash NameClashOf(const platform::Variant& value) {
    // When no option is given, objects whose names are taken are renamed.
    if (value.IsEmpty() || value.IsNull()) {
        return kPackageRenameClashes;
    }
    platform::Variant number;
    // The value must convert to a 32-bit integer equal to one of the two known choices; any other
    // value throws E_INVALIDARG.
    if (Failed(platform::ChangeType(value, platform::VarType::Int32, number)) ||
        (number.Int() != kPackageRenameClashes && number.Int() != kPackageKeepNames)) {
        ThrowServiceError(E_INVALIDARG, "The import option must be 0 (rename objects whose name is "
                                        "taken) or 1 (keep the package's names)");
    }
    return static_cast<PackageNameClash>(number.Int());
}

std::string RunImport(ServiceContext& context, const std::string& text, PackageNameClash clash,
                      std::int32_t targetFolderOid) {
    Package package = Package::Read(text);
    return PackageImporter(context, clash).Import(package, targetFolderOid);
}

} // namespace

HRESULT EmbeddedPackageService::AddObject(std::int32_t oid) {
    // The set rejects repeats, so an oid added twice is kept once, at its first position.
    if (added_.insert(oid).second) {
        objects_.push_back(oid);
    }
    return S_OK;
}

HRESULT EmbeddedPackageService::Export(const WorkspacePtr& workspace,
                                       const platform::VariantArray& options,
                                       const std::string& texts, std::string& packageText) {
    packageText.clear();
    std::string text;
    HRESULT hr = RunServiceOperation(
        "PackageService::Export", workspace, TransactionKind::Read, [&](ServiceContext& context) {
            // Options are parsed before the empty check, so bad options fail even when there is
            // nothing to export.
            PackageExportSettings settings = PackageExportSettings::FromOptions(options);
            if (objects_.empty()) {
                // Having no objects is not an error: the call succeeds and answers this message in
                // place of a package.
                text = kNothingToExport;
                return;
            }
            std::string name;
            context.workspace.GetName(name);
            PackageWriter writer(context.store, settings);
            // The package header takes the workspace name, the time from the store's clock and the
            // calling user.
            text = writer.Write(objects_, name, FormatTimestamp(context.store.GetClock()()),
                                context.author.user, texts);
            // When a package file is set, the text is also written through AtomicFileWriter and
            // committed; the text is still returned to the caller.
            if (!settings.packageFile.empty()) {
                AtomicFileWriter file(settings.packageFile, "package file");
                file.Write(text);
                file.Commit();
            }
        });
    if (Succeeded(hr)) {
        packageText = std::move(text);
    }
    return hr;
}

HRESULT EmbeddedPackageService::Import(const WorkspacePtr& workspace, const std::string& entryText,
                                       const platform::Variant& secondValue,
                                       std::int32_t targetFolderOid, std::int32_t flags,
                                       std::string& messageText) {
    messageText.clear();
    std::string message;
    HRESULT hr = RunServiceOperation(
        "PackageService::Import", workspace, TransactionKind::Write, [&](ServiceContext& context) {
            PackageNameClash clash = NameClashOf(secondValue);
            // With kPackageImportFromFile set, entryText is a path whose file is read whole, up to
            // kMaxPackageBytes; otherwise entryText is the package text itself.
            std::string text = (flags & kPackageImportFromFile)
                                   ? ReadWholeFile(entryText, "package file", kMaxPackageBytes)
                                   : entryText;
            message = RunImport(context, text, clash, targetFolderOid);
        });
    if (Succeeded(hr)) {
        messageText = std::move(message);
    }
    return hr;
}

HRESULT EmbeddedPackageService::ImportText(const WorkspacePtr& workspace,
                                           const std::string& packageText,
                                           std::int32_t targetFolderOid, std::string& messageText) {
    messageText.clear();
    std::string message;
    HRESULT hr = RunServiceOperation(
        "PackageService::ImportText", workspace, TransactionKind::Write,
        [&](ServiceContext& context) {
            // Text imports always rename objects whose names are taken.
            message = RunImport(context, packageText, kPackageRenameClashes, targetFolderOid);
        });
    if (Succeeded(hr)) {
        messageText = std::move(message);
    }
    return hr;
}

} // namespace workspace_server
