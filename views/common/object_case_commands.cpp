/*
 * Runs the three case commands on a list of object ids. Each command returns at once when the list
 * is empty. The create and set commands also return when the user cancels the dialog or the case
 * picker. Otherwise the command asks the document for the change and hands the result to
 * CasesChangedUnless. On failure that helper only fetches the error info; on success it sends the
 * cases-changed update to every view through the frame.
 */
#include "views/common/object_case_commands.h"

#include "dialogs/cases/create_case_dlg.h"
#include "document/vx_explorer_doc.h"
#include "platform/error_info.h"
#include "views/common/explorer_frame.h"
#include "views/common/update_hint.h"

namespace object_case_commands {

namespace {

// The document has shown a failure; a success changed the cases every view shows.
void CasesChangedUnless(HRESULT hr, IExplorerFrame& frame) {
    // A failed call changed no cases, so no update goes out to the views.
    if (Failed(hr)) {
        platform::GetErrorInfo();
        return;
    }
    frame.UpdateViews(update_kinds::kCasesChanged, {});
}

} // namespace

void CreateRestrictedCase(CZOVezazuzeDoc& document, IExplorerFrame& frame, QWidget* owner,
                          const std::vector<std::int32_t>& oids) {
    CreateCaseDlg dialog(owner);
    // The empty check comes first, so an empty list never shows the dialog.
    if (oids.empty() || dialog.exec() != QDialog::Accepted) {
        return;
    }
    CasesChangedUnless(document.CreateLocalCase(dialog.CaseName(), oids), frame);
}

void SetGoverningCase(CZOVezazuzeDoc& document, IExplorerFrame& frame,
                      const std::vector<std::int32_t>& oids) {
    std::string caseName;
    // PickCase fills caseName only when it answers true; a cancelled pick leaves the governing
    // case as it was.
    if (oids.empty() || !document.PickCase(caseName)) {
        return;
    }
    CasesChangedUnless(document.SetGoverningCase(caseName, oids), frame);
}

void ResetGoverningCase(CZOVezazuzeDoc& document, IExplorerFrame& frame,
                        const std::vector<std::int32_t>& oids) {
    if (!oids.empty()) {
        CasesChangedUnless(document.ResetGoverningCase(oids), frame);
    }
}

} // namespace object_case_commands
