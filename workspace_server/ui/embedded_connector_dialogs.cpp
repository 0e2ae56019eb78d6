/*
 * Implements four connector dialogs, each run modally over the owner window inside
 * RunServiceOperation, so errors come back as HRESULTs. The three editing dialogs work on a copy
 * of their input and move it back only on OK. The data dictionary dialog only browses and reports
 * no outcome.
 */
#include "workspace_server/ui/embedded_connector_dialogs.h"

#include "workspace_server/services/core/service_operation.h"
#include "workspace_server/ui/data_dictionary_dialog.h"
#include "workspace_server/ui/dialog_owner.h"
#include "workspace_server/ui/dimension_set_dialog.h"
#include "workspace_server/ui/dimension_units_dialog.h"
#include "workspace_server/ui/project_management_dialog.h"

namespace workspace_server {

// Each dialog edits a copy, so a cancelled dialog hands back what it was given.

HRESULT EmbeddedProjectManagementDialog::Edit(ProjectSettings& settings, std::int32_t ownerWindow,
                                              bool& ok) {
    // ok is set before anything else, so it is false whenever the dialog fails or is cancelled.
    ok = false;
    return RunServiceOperation("ProjectManagementDialog::Edit", [&] {
        RequireWidgetApplication();
        // settings stays untouched until the dialog is accepted, so an error thrown while it runs
        // leaves the caller's value as given.
        ProjectSettings edited = settings;
        ProjectManagementDialog dialog(edited, OwnerWidget(ownerWindow));
        if (RunModal(dialog)) {
            settings = std::move(edited);
            ok = true;
        }
    });
}

HRESULT EmbeddedDataDictionaryDialog::Browse(const DataDictionary& dictionary,
                                             std::int32_t ownerWindow) {
    return RunServiceOperation("DataDictionaryDialog::Browse", [&] {
        RequireWidgetApplication();
        DataDictionaryDialog dialog(dictionary, OwnerWidget(ownerWindow));
        // The result of RunModal is dropped, because browsing has nothing to accept.
        RunModal(dialog);
    });
}

HRESULT EmbeddedDimensionSetDialog::Choose(const std::vector<std::string>& unitSets,
                                           std::string& chosen, std::int32_t ownerWindow,
                                           bool& ok) {
    ok = false;
    return RunServiceOperation("DimensionSetDialog::Choose", [&] {
        RequireWidgetApplication();
        // The dialog starts from the caller's current choice, and chosen changes only on OK.
        std::string edited = chosen;
        DimensionSetDialog dialog(unitSets, edited, OwnerWidget(ownerWindow));
        if (RunModal(dialog)) {
            chosen = std::move(edited);
            ok = true;
        }
    });
}

HRESULT EmbeddedDimensionUnitsDialog::Choose(const std::string& unitSet,
                                             std::vector<DimensionUnitRow>& rows,
                                             std::int32_t ownerWindow, bool& ok) {
    ok = false;
    return RunServiceOperation("DimensionUnitsDialog::Choose", [&] {
        RequireWidgetApplication();
        // The rows are edited as a copy and replace the caller's rows as a whole on OK.
        std::vector<DimensionUnitRow> edited = rows;
        DimensionUnitsDialog dialog(unitSet, edited, OwnerWidget(ownerWindow));
        if (RunModal(dialog)) {
            rows = std::move(edited);
            ok = true;
        }
    });
}

} // namespace workspace_server
