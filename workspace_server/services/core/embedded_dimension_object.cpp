/*
 * Runs the dimension dialogs of one workspace, each in the same three steps. First it reads the
 * current choices in a read transaction, then it shows the dialog with no transaction held, and
 * last it writes in a separate write transaction only when the user confirmed. The changed flag
 * stays false unless that write succeeds.
 */
#include "workspace_server/services/core/embedded_dimension_object.h"

#include "platform/text.h"
#include "workspace_server/model/workspace_store.h"
#include "workspace_server/services/core/connector_dialog_call.h"
#include "workspace_server/services/core/connector_dialogs.h"

namespace workspace_server {

EmbeddedDimensionObject::EmbeddedDimensionObject(WorkspacePtr workspace)
    : workspace_(std::move(workspace)) {}

HRESULT EmbeddedDimensionObject::ShowDimensionSetDialog(std::int32_t ownerWindow, bool& changed) {
    // Cleared first so that any early return reports no change.
    changed = false;
    constexpr const char* operation = "DimensionObject::ShowDimensionSetDialog";
    std::vector<std::string> unitSets;
    std::string current;
    HRESULT hr = RunServiceOperation(operation, workspace_, TransactionKind::Read,
                                     [&](ServiceContext& context) {
                                         unitSets = context.store.Units().UnitSetNames();
                                         current = DimensionSettings::DefaultUnitSet(context.store);
                                     });
    if (Failed(hr)) {
        return hr;
    }
    // The dialog starts on the current default and edits it in place.
    std::string chosen = current;
    bool ok = false;
    hr = CallConnectorDialog<IVXDimensionSetDialog>(
        operation, kDimensionSetDialogComponent, "dimension set",
        [&](IVXDimensionSetDialog& dialog) {
            return dialog.Choose(unitSets, chosen, ownerWindow, ok);
        });
    // A cancel, a failure, or a choice equal to the current set ignoring case returns without
    // writing; for example "Metric" against "metric" writes nothing.
    if (Failed(hr) || !ok || platform::IEquals(chosen, current)) {
        return hr;
    }
    hr = RunServiceOperation(operation, workspace_, TransactionKind::Write,
                             [&](ServiceContext& context) {
                                 DimensionSettings::SetDefaultUnitSet(context.store, chosen);
                             });
    // Changed only when the write transaction succeeded.
    changed = Succeeded(hr);
    return hr;
}

HRESULT EmbeddedDimensionObject::ShowDimensionUnitsDialog(std::int32_t ownerWindow, bool& changed) {
    changed = false;
    constexpr const char* operation = "DimensionObject::ShowDimensionUnitsDialog";
    std::string unitSet;
    std::vector<DimensionUnitRow> rows;
    HRESULT hr = RunServiceOperation(
        operation, workspace_, TransactionKind::Read, [&](ServiceContext& context) {
            unitSet = DimensionSettings::DefaultUnitSet(context.store);
            // An empty default set fails the read step, so the dialog is never shown.
            if (unitSet.empty()) {
                ThrowServiceError(E_FAIL, "The workspace has no unit set");
            }
            rows = DimensionSettings::Rows(context.store, unitSet);
        });
    if (Failed(hr)) {
        return hr;
    }
    bool ok = false;
    hr = CallConnectorDialog<IVXDimensionUnitsDialog>(
        operation, kDimensionUnitsDialogComponent, "dimension units",
        [&](IVXDimensionUnitsDialog& dialog) {
            return dialog.Choose(unitSet, rows, ownerWindow, ok);
        });
    if (Failed(hr) || !ok) {
        return hr;
    }
    bool written = false;
    hr = RunServiceOperation(
        operation, workspace_, TransactionKind::Write, [&](ServiceContext& context) {
            written = DimensionSettings::SetUnits(context.store, unitSet, rows);
        });
    // SetUnits reports whether it wrote anything, so confirming without edits still leaves changed
    // false.
    changed = Succeeded(hr) && written;
    return hr;
}

} // namespace workspace_server
