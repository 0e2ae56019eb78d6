/*
 * Builds the main frame's command table: each Add stores a handler and, where given, a state
 * function deciding whether the entry is enabled and checked. The frame's own commands come first,
 * then the case, method, reference data and framework command objects add theirs to the same
 * table. Server calls run inside RunCommandInScope, where ThrowIfFailed ends the command early.
 * After a change, the commands refresh the views through UpdateAllViews or UpdateViewsOfKind.
 */
#include "shell/frame_commands.h"

#include "foundation/com_exception.h"
#include "foundation/command_scope.h"
#include "platform/component_registry.h"
#include "platform/ui_host.h"
#include "server/component_names.h"
#include "server/workspace_connector.h"
#include "shell/command_ids.h"
#include "shell/help_commands.h"
#include "shell/help_path.h"
#include "shell/main_frame.h"
#include "shell/preferences_dlg.h"
#include "shell/task_list_command.h"
#include "shell/tools_dlg.h"
#include "shell/web_help.h"
#include "shell/windows_dlg.h"
#include "views/common/update_hint.h"
#include "views/filter/filter_bar.h"
#include "views/folder/columns/folder_view_settings_dlg.h"
#include "views/folder/tree/folder_bar.h"

#include <QStatusBar>

namespace ids = command_ids;

CFrameCommands::CFrameCommands(CMainFrame& frame)
    : frame_(frame), cases_(frame), methods_(frame), referenceData_(frame, methods_),
      framework_(frame) {
    AddWorkspaceCommands();
    AddWindowCommands();
    AddSettingsCommands();
    AddWorkspaceToolCommands();
    AddQueryEditorCommand();
    AddDimensionCommands();
    AddTaskListCommand();
    AddHelpCommands();
    // The sub-command objects register after the frame's own entries into the same table_.
    cases_.AddTo(table_);
    methods_.AddTo(table_);
    referenceData_.AddTo(table_);
    framework_.AddTo(table_);
}

CommandState CFrameCommands::WhenOpen() const {
    // The shared state for commands that need a workspace: enabled only while one is open, never
    // checked.
    return {frame_.Session().HasOpenWorkspace(), false};
}

void CFrameCommands::AddWorkspaceCommands() {
    CWorkspaceSession& session = frame_.Session();
    auto open = [this] { return WhenOpen(); };
    table_.Add(
        ids::kOpenWorkspace, [&session] { session.OnFileOpenWorkspace(); },
        [&session] {
            // Opening is gated by the session's own test, not by an open workspace.
            return CommandState{session.CanOpenWorkspace(), false};
        });
    table_.Add(
        ids::kCloseWorkspace, [&session] { session.OnFileCloseWorkspace(); }, open);
    table_.Add(
        ids::kRefreshWorkspace, [&session] { session.OnFileRefreshWorkspace(); }, open);
    // No state function is passed; the frame's close event decides what exit does.
    table_.Add(ids::kExit, [this] { frame_.close(); });
}

void CFrameCommands::AddWindowCommands() {
    auto open = [this] { return WhenOpen(); };
    table_.Add(
        ids::kOpenFolderView, [this] { frame_.OpenView(kFolderViewKind, 0); }, open);
    table_.Add(
        ids::kOpenFilterView, [this] { frame_.OpenView(kFilterViewKind, 0); }, open);
    // A pane's or the status bar's entry shows it or hides it, checked while it is shown.
    auto addToggle = [this](int id, QWidget* widget) {
        table_.Add(
            id, [widget] { widget->setVisible(!widget->isVisible()); },
            [widget] {
                // Always enabled; the check follows the widget's current visibility, so a pane
                // closed some other way shows unchecked.
                return CommandState{true, widget->isVisible()};
            });
    };
    addToggle(ids::kFolderTreeView, &frame_.FolderBar());
    addToggle(ids::kFilterTreeView, &frame_.FilterBar());
    addToggle(ids::kStatusBar, frame_.statusBar());
    table_.Add(
        ids::kFixedColumnScrolling,
        [this] {
            // Every view is redrawn so the lists apply the new layout at once; the application
            // stores the flag at exit.
            frame_.fixedColumnScrolling = !frame_.fixedColumnScrolling;
            frame_.RefreshAllViews();
        },
        [this] {
            return CommandState{true, frame_.fixedColumnScrolling};
        });
    table_.Add(ids::kWindows, [this] {
        CWindowsDlg dialog(frame_.MdiArea(), &frame_);
        dialog.exec();
    });
}

void CFrameCommands::AddSettingsCommands() {
    table_.Add(ids::kToolsCustomize, [this] {
        // The dialog edits a copy of the tool list, and the frame's list is replaced only on
        // accept, so a cancel changes nothing.
        CToolsDlg dialog(frame_.Tools().tools, &frame_);
        if (dialog.exec() == QDialog::Accepted) {
            frame_.Tools().tools = dialog.Tools();
        }
    });
    table_.Add(ids::kPreferences, [this] {
        PreferencesDlg dialog(&frame_);
        dialog.exec();
    });
    table_.Add(ids::kToolbarCustomize, [this] { frame_.OnToolbarCustomize(); });
    table_.Add(ids::kFolderSettings, [this] {
        // The first argument picks the folder (false) or pipe (true) column settings; an accepted
        // folder change updates every view, a pipe change only pipe views.
        CFolderViewSettingsDlg dialog(false, &frame_, frame_.Document().GetAttributeNames());
        if (dialog.exec() == QDialog::Accepted) {
            frame_.UpdateAllViews(update_kinds::kColumnsChanged, "");
        }
    });
    table_.Add(ids::kPipeViewSettings, [this] {
        CFolderViewSettingsDlg dialog(true, &frame_, frame_.Document().GetAttributeNames());
        if (dialog.exec() == QDialog::Accepted) {
            frame_.UpdateViewsOfKind(kPipeViewKind, update_kinds::kColumnsChanged, UpdateHint{});
        }
    });
}

void CFrameCommands::AddWorkspaceToolCommands() {
    auto open = [this] { return WhenOpen(); };
    table_.Add(
        ids::kProjectManagement,
        [this] {
            RunCommandInScope("CMainFrame::OnProjectManagement", [&](VXComException&) {
                CWorkspaceSession& session = frame_.Session();
                auto connector = platform::CreateComponent<IVXWorkspaceConnector>(
                    component_names::kWorkspaceConnector);
                platform::ThrowIfFailed(connector->ShowProjectManagement(session.CurrentWorkspace(),
                                                                         frame_.OwnerWindow()));
                // Views refresh right after the dialog closes; a failure in the re-read below then
                // leaves the old restriction flag and integration mode.
                frame_.UpdateAllViews(update_kinds::kRefresh, "Refresh");
                bool restricted = false;
                if (session.folderServices) {
                    platform::ThrowIfFailed(session.folderServices->GetManagementRestricted(
                        session.CurrentWorkspace(), restricted));
                }
                session.managementRestricted = restricted;
                session.ReadIntegrationMode(); // the exchange hub may have been set or cleared
            });
        },
        open);
    table_.Add(
        ids::kHvddManagement,
        [this] {
            RunCommandInScope("CMainFrame::OnHvddManagement", [&](VXComException&) {
                auto connector = platform::CreateComponent<IVXWorkspaceConnector>(
                    component_names::kWorkspaceConnector);
                platform::ThrowIfFailed(connector->OpenDataDictionary(
                    frame_.Session().CurrentWorkspace(),
                    platform::Variant(std::string("CT Master HVDD"))));
            });
        },
        open);
}

void CFrameCommands::AddQueryEditorCommand() {
    table_.Add(
        ids::kQueryEditor,
        [this] { frame_.QueryEditors().Open(frame_.Session().CurrentWorkspace(), &frame_); },
        [this] { return WhenOpen(); });
}

void CFrameCommands::AddDimensionCommands() {
    // One body for both dimension commands: the flag picks the scope name and the dialog shown.
    auto dimensions = [this](bool units) {
        RunCommandInScope(
            units ? "CMainFrame::OnDimensionUnits" : "CMainFrame::OnDimensionSet",
            [&](VXComException&) {
                auto connector = platform::CreateComponent<IVXWorkspaceConnector>(
                    component_names::kWorkspaceConnector);
                std::shared_ptr<IVXDimensionObject> dimension;
                platform::ThrowIfFailed(
                    connector->GetDimensionObject(frame_.Session().CurrentWorkspace(), dimension));
                bool changed = false;
                platform::ThrowIfFailed(
                    units ? dimension->ShowDimensionUnitsDialog(frame_.OwnerWindow(), changed)
                          : dimension->ShowDimensionSetDialog(frame_.OwnerWindow(), changed));
                // The views refresh only when the dialog reports a change.
                if (changed) {
                    frame_.UpdateAllViews(update_kinds::kRefresh, "Refresh");
                }
            });
    };
    auto unitsChangeable = [this] {
        // Needs both an open workspace and the frame's canChangeUnits flag.
        return CommandState{frame_.Session().HasOpenWorkspace() && frame_.canChangeUnits, false};
    };
    table_.Add(
        ids::kDimensionSet, [dimensions] { dimensions(false); }, unitsChangeable);
    table_.Add(
        ids::kDimensionUnits, [dimensions] { dimensions(true); }, unitsChangeable);
}

void CFrameCommands::AddTaskListCommand() {
    CWorkspaceSession& session = frame_.Session();
    table_.Add(
        ids::kTodoList, [&session] { ShowTaskList(session.CurrentWorkspace()); },
        [&session] {
            // Enabled only when integrationMode is above 1; there is no separate check for an open
            // workspace.
            return CommandState{session.integrationMode > 1, false};
        });
}

void CFrameCommands::AddHelpCommands() {
    auto open = [this] { return WhenOpen(); };
    for (int id : {ids::kExplorerHelp, ids::kProductHelp, ids::kContactingSupport}) {
        // Each entry captures its own id and makes a new CHelpCommands on every use; no state
        // function is passed, unlike the two web help entries below.
        table_.Add(id, [id] { CHelpCommands(ExecutablePath()).OnCommand(id); });
    }
    table_.Add(
        ids::kDocumentation, [] { OpenWebHelp(ids::kDocumentation); }, open);
    table_.Add(
        ids::kTraining, [] { OpenWebHelp(ids::kTraining); }, open);
    table_.Add(ids::kAbout, [this] {
        RunCommandInScope("CMainFrame::OnAppAbout", [&](VXComException&) {
            auto connector = platform::CreateComponent<IVXWorkspaceConnector>(
                component_names::kWorkspaceConnector);
            // The About box comes from the connector component, so a failure to create it ends the
            // command in its scope.
            platform::ThrowIfFailed(connector->ShowAbout(frame_.OwnerWindow()));
        });
    });
}
