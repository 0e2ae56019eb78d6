/*
 * Carries one package dialog through its calls: SetValue marks it as an export, Show either keeps
 * the current choices or opens the export or import window, and the getters then read what was
 * chosen. Export choices live in settings_, import choices in importFile_ and nameClash_, and all
 * of them last as long as the object.
 */
#include "workspace_server/packages/embedded_package_dialog.h"

#include "platform/text.h"
#include "workspace_server/packages/package_export_dialog.h"
#include "workspace_server/packages/package_file_dialogs.h"
#include "workspace_server/packages/package_import_dialog.h"
#include "workspace_server/services/core/embedded_workspace.h"
#include "workspace_server/services/core/service_operation.h"
#include "workspace_server/ui/dialog_owner.h"

namespace workspace_server {

HRESULT EmbeddedPackageDialog::SetValue(const platform::Variant& value) {
    isExport_ = true;
    // A text names what is exported (the folder view gives the folder's or object's
    // name); other values only mark the export.
    exportedName_ = value.Type() == platform::VarType::Text ? value.Text() : std::string();
    return S_OK;
}

HRESULT EmbeddedPackageDialog::Show(const WorkspacePtr& workspace, std::int32_t ownerWindow,
                                    std::int32_t flag, bool& ok) {
    ok = false;
    std::string workspaceName;
    // The workspace name is read first in its own read operation, only as a fallback for the
    // suggested file name; if that read fails, Show returns its code and ok stays false.
    HRESULT hr = RunServiceOperation(
        "PackageDialog::Show", workspace, TransactionKind::Read,
        [&](ServiceContext& context) { context.workspace.GetName(workspaceName); });
    if (Failed(hr)) {
        return hr;
    }
    return RunServiceOperation("PackageDialog::Show", [&] {
        // A file already set by an earlier Show is kept, and the name from the folder view is
        // preferred over the workspace's.
        if (isExport_ && settings_.packageFile.empty()) {
            settings_.packageFile =
                SuggestedPackageFile(!exportedName_.empty() ? exportedName_ : workspaceName);
        }
        // Without a window, an export always succeeds, while an import succeeds only once an
        // earlier Show has chosen a file.
        if (flag == 0) { // the settings as they stand, without asking
            ok = isExport_ || !importFile_.empty();
            return;
        }
        RequireWidgetApplication();
        if (isExport_) {
            ShowExport(ownerWindow, ok);
        } else {
            ShowImport(ownerWindow, ok);
        }
    });
}

void EmbeddedPackageDialog::ShowExport(std::int32_t ownerWindow, bool& ok) {
    PackageExportDialog dialog(settings_, OwnerWidget(ownerWindow));
    ok = RunModal(dialog);
    // Cancelling keeps the settings from before the window opened.
    if (ok) {
        settings_ = dialog.Settings();
    }
}

void EmbeddedPackageDialog::ShowImport(std::int32_t ownerWindow, bool& ok) {
    PackageImportDialog dialog(importFile_, nameClash_, OwnerWidget(ownerWindow));
    ok = RunModal(dialog);
    if (ok) {
        importFile_ = dialog.File();
        nameClash_ = dialog.NameClash();
    }
}

HRESULT EmbeddedPackageDialog::GetExportSetting(std::int32_t position, platform::Variant& value) {
    value = platform::Variant();
    return RunServiceOperation("PackageDialog::GetExportSetting",
                               [&] { value = settings_.Setting(position); });
}

HRESULT EmbeddedPackageDialog::GetPackageFileName(std::string& path) {
    path = isExport_ ? settings_.packageFile : importFile_;
    return S_OK;
}

HRESULT EmbeddedPackageDialog::GetImportOption(platform::Variant& value) {
    // Returns the name-clash choice as a 32-bit integer; before any import window it is
    // kPackageRenameClashes.
    value = std::int32_t{nameClash_};
    return S_OK;
}

HRESULT EmbeddedPackageDialog::GetEntryCount(std::int32_t& count) {
    // Only an import with a chosen file has an entry, so the count is 0 or 1.
    count = !isExport_ && !importFile_.empty() ? 1 : 0;
    return S_OK;
}

HRESULT EmbeddedPackageDialog::GetEntry(std::int32_t index, std::string& entry) {
    entry.clear();
    std::int32_t count = 0;
    GetEntryCount(count);
    return RunServiceOperation("PackageDialog::GetEntry", [&] {
        // Entries count from 1: with an import file, index 1 gives the file and index 2 fails with
        // "There is no entry 2 (the dialog has 1)"; an export has no entries.
        if (index < 1 || index > count) {
            ThrowServiceError(E_INVALIDARG, platform::Format("There is no entry %d (the dialog has "
                                                             "%d)",
                                                             index, count));
        }
        entry = importFile_;
    });
}

} // namespace workspace_server
