/*
 * Drives the Explorer's main window into a named state after start-up, saves a PNG of the screen
 * area under the window, and then ends the event loop. TakeScreenshotLater sets two single-shot
 * timers on the frame: the first picks a scenario helper that selects tree rows, opens views, pops
 * up a menu or starts a dialog; the second takes the picture. Modal dialogs are started from a
 * zero-delay timer, and a 300 ms timer set just before it finds the dialog through
 * activeModalWidget and arranges it. The retrieve scenario also writes files: a copy of the demo
 * workspace, a hub folder, and the hub settings of both workspaces.
 */
#include "app/screenshot.h"

#include "dialogs/exchange/pre_ret_correl.h"
#include "dialogs/reference/component_mgmt_dlg.h"
#include "dialogs/reference/enumeration_mgmt_dlg.h"
#include "shell/command_ids.h"
#include "shell/main_frame.h"
#include "views/attributes/attribute_tree_list.h"
#include "views/attributes/attributes_view.h"
#include "views/common/view_command_ids.h"
#include "views/filter/filter_bar.h"
#include "views/filter/filter_tree.h"
#include "views/folder/columns/folder_view_settings_dlg.h"
#include "views/folder/commands/object_menu.h"
#include "views/folder/folder_view.h"
#include "views/folder/list/folder_list_ctrl.h"
#include "views/folder/tree/folder_bar.h"
#include "views/folder/tree/folder_tree.h"
#include "workspace_server/exchange/embedded_exchange_services.h"
#include "workspace_server/model/workspace_store.h"
#include "workspace_server/services/core/embedded_workspace.h"
#include "workspace_server/services/core/project_settings.h"
#include "workspace_server/storage/transaction.h"

#include <QApplication>
#include <QComboBox>
#include <QListView>
#include <QMenu>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QTreeView>
#include <cstdio>
#include <filesystem>

namespace {

// Looks only at the direct children of parent, in column 0, comparing their display data with
// label. The first match wins, and an invalid index means none matched.
QModelIndex ChildLabelled(const QAbstractItemModel& model, const QModelIndex& parent,
                          const QString& label) {
    for (int row = 0; row < model.rowCount(parent); ++row) {
        if (QModelIndex child = model.index(row, 0, parent); child.data() == label) {
            return child;
        }
    }
    return {};
}

// The tour a new user takes: a filter's results, then a folder of equipment with the filter
// box on, the folder tree opened where the folder lies.
void ShowViews(CMainFrame& frame) {
    // The first child of the first top-level filter row. If the tree has no such row, nothing is
    // selected.
    CVXFilterTree& filters = frame.FilterBar().Tree();
    if (QModelIndex first = filters.model()->index(0, 0, filters.model()->index(0, 0));
        first.isValid()) {
        filters.setCurrentIndex(first);
    }
    CVXFolderTree& folders = frame.FolderBar().Tree();
    // Both folder labels are looked up under the first top-level row only.
    const QModelIndex root = folders.model()->index(0, 0);
    if (QModelIndex byType = ChildLabelled(*folders.model(), root, "Equipment by Type");
        byType.isValid()) {
        folders.expand(byType);
    }
    if (QModelIndex area = ChildLabelled(*folders.model(), root, "Area 100 Feed"); area.isValid()) {
        folders.expand(area);
        folders.setCurrentIndex(area);
    }
    frame.RunCommand(view_command_ids::kFilterBar);
}

// The object commands of a selected pump, as its context menu offers them.
void ShowObjectMenu(CMainFrame& frame) {
    ShowViews(frame);
    // The folder view is expected to be active after ShowViews. If another view is active, the
    // scenario stops without a menu, and the picture is still taken later.
    auto* view = dynamic_cast<CVXFolderView*>(frame.ActiveView());
    if (!view) {
        return;
    }
    // There is no break, so every row named P-101A is passed to SelectRow, not only the first.
    for (int row = 0; row < view->List().RowCount(); ++row) {
        if (const FolderRow* shown = view->List().RowAtIndex(row);
            shown && shown->name == "P-101A") {
            view->List().SelectRow(row);
        }
    }
    QMenu* menu = object_menu::FillContextMenu(frame, "Object", view->Menus(), view->Commands());
    if (menu) {
        // popup returns at once, unlike exec, so the screenshot timer still fires while the menu
        // is open.
        menu->popup(view->mapToGlobal(QPoint(200, 320)));
    }
}

// The attributes of a demo pump in every case, its nozzle sizes and its motor opened.
void ShowAttributes(CMainFrame& frame) {
    ShowViews(frame);
    auto* folder = dynamic_cast<CVXFolderView*>(frame.ActiveView());
    if (!folder) {
        return;
    }
    for (int row = 0; row < folder->List().RowCount(); ++row) {
        if (const FolderRow* shown = folder->List().RowAtIndex(row);
            shown && shown->name == "P-101A") {
            // OpenView is called for each matching row, and the view then active is taken as the
            // attributes view.
            frame.OpenView(kAttributesViewKind, shown->oid);
        }
    }
    auto* view = dynamic_cast<CVXAttributesView*>(frame.ActiveView());
    if (!view) {
        return;
    }
    CAttributeTreeList& list = view->List();
    // RowCount is read afresh for each name, so the search for DrivenBy sees the list as the
    // NozzleSizes expansion left it.
    for (const QString name : {"NozzleSizes", "DrivenBy"}) {
        for (int row = 0; row < list.RowCount(); ++row) {
            if (list.ItemAt(row)->Text() == name) {
                list.Expand(row);
                break;
            }
        }
    }
    list.SetCurrentCell(0, 2);
}

// The column and filter settings of the folder list, over the main window.
void ShowSettings(CMainFrame& frame) {
    // The dialog is shown without a modal loop and is deleted when closed. Its parent, the frame,
    // keeps it over the main window.
    auto* dialog = new CFolderViewSettingsDlg(false, &frame);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
}

// Runs the Edit menu command, whose dialog is modal, and once it shows lets `arrange` put it
// in the state of the picture.
template <class Dialog>
void ShowManagementDialog(CMainFrame& frame, int command, void (*arrange)(Dialog&)) {
    // The command's modal dialog runs its own event loop, which keeps serving timers, so this 300
    // ms timer fires while the dialog is up. If no modal widget of type Dialog is active then,
    // nothing is arranged.
    QTimer::singleShot(300, &frame, [arrange] {
        if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
            arrange(*dialog);
        }
    });
    // A zero delay lets the scenario lambda return before the modal dialog's loop starts.
    QTimer::singleShot(0, &frame, [&frame, command] { frame.RunCommand(command); });
}

// The fluid codes, with an option that users added selected.
void ArrangeEnumerations(CEnumerationMgmtDlg& dialog) {
    // findText returns -1 when FluidCode is absent, and setCurrentIndex(-1) then clears the combo
    // box.
    dialog.Enumerations()->setCurrentIndex(dialog.Enumerations()->findText("FluidCode"));
    QAbstractItemModel& options = *dialog.Options()->model();
    for (int row = 0; row < options.rowCount(); ++row) {
        // There is no break, so the last row labelled HO becomes current.
        if (options.index(row, 0).data() == "HO") {
            dialog.Options()->setCurrentIndex(options.index(row, 0));
        }
    }
}

// Every display component opened, the heavier hydrocarbons selected.
void ArrangeComponents(CComponentMgmtDlg& dialog) {
    QTreeView& tree = *dialog.DisplayView();
    tree.expandAll();
    // Searched at the top level of the tree only, after everything has been expanded.
    if (QModelIndex heavy = ChildLabelled(*tree.model(), {}, "C3+"); heavy.isValid()) {
        tree.setCurrentIndex(heavy);
    }
}

// Points the workspace at the exchange hub, as the project management dialog does.
void JoinHub(workspace_server::EmbeddedWorkspace& workspace, const std::filesystem::path& hub,
             const std::string& discipline) {
    workspace_server::WorkspaceStore& store = workspace.Store();
    // The settings are read, changed and written inside one transaction, committed at the end.
    workspace_server::Transaction transaction(store.GetDatabase());
    workspace_server::ProjectSettings settings =
        workspace_server::ProjectSettingsStore::Read(store);
    settings.exchangeHubFolder = hub.string();
    settings.discipline = discipline;
    workspace_server::ProjectSettingsStore::Write(store, settings);
    transaction.Commit();
}

// The instrumentation discipline's copy of the plant releases equipment and a datasheet
// through a hub beside the workspaces.
void ReleaseFromInstrumentation(const std::filesystem::path& demoFile,
                                const std::filesystem::path& hub) {
    // The copy sits beside the hub folder and overwrites an earlier copy, so each run releases
    // from a fresh copy of the demo.
    const std::filesystem::path other = hub.parent_path() / "Northfield Instrumentation.vxws";
    std::filesystem::copy_file(demoFile, other, std::filesystem::copy_options::overwrite_existing);
    auto workspace = std::make_shared<workspace_server::EmbeddedWorkspace>();
    workspace->Bind(other, "Northfield Instrumentation");
    if (Failed(workspace->Open())) {
        return;
    }
    JoinHub(*workspace, hub, "Instrumentation");
    std::vector<std::int32_t> oids;
    // A name may match several objects, and all of their oids are released. The reply message is
    // not read.
    for (const char* name : {"P-101A", "P-101B", "E-301", "DS-P-101A"}) {
        for (const auto& object : workspace->Store().Objects().FindByName(name)) {
            oids.push_back(static_cast<std::int32_t>(object.oid));
        }
    }
    std::string message;
    workspace_server::EmbeddedExchangeServices().ReleaseObjects(workspace, oids, message);
    workspace->Close();
}

// The retrieve window over what the instrumentation discipline released, its pump selected.
void ShowRetrieve(CMainFrame& frame) {
    auto* demo = workspace_server::EmbeddedWorkspace::From(frame.Session().CurrentWorkspace());
    if (!demo) {
        return;
    }
    // The hub lies two levels above the workspace file: for /x/workspaces/demo.vxws it is /x/hub,
    // and the instrumentation copy becomes /x/Northfield Instrumentation.vxws.
    const std::filesystem::path hub = demo->File().parent_path().parent_path() / "hub";
    std::filesystem::create_directories(hub);
    ReleaseFromInstrumentation(demo->File(), hub);
    // The demo joins the hub as the Process discipline only after the instrumentation copy has
    // released its objects there.
    JoinHub(*demo, hub, "Process");
    frame.Session().ReadIntegrationMode(); // as the project management dialog does
    const auto released = demo->Store().Objects().FindByName("Released Documents and Data");
    if (released.empty()) {
        return;
    }
    const auto folder = static_cast<std::int32_t>(released.front().oid);
    // As in ShowManagementDialog, this fires inside the modal loop that RetrieveFolder starts, and
    // it selects the first item if CPreRetCorrel is the active modal widget.
    QTimer::singleShot(300, &frame, [] {
        if (auto* dialog = qobject_cast<CPreRetCorrel*>(QApplication::activeModalWidget())) {
            dialog->Items()->setCurrentIndex(dialog->Items()->model()->index(0, 0));
        }
    });
    QTimer::singleShot(0, &frame,
                       [&frame, folder] { frame.Document().RetrieveFolder(folder, false); });
}

} // namespace

void TakeScreenshotLater(CMainFrame& frame, const QString& scenario, const QString& file) {
    // The timers fire only once the event loop runs. A name that matches no branch, such as
    // "start", leaves the window as it opened.
    QTimer::singleShot(800, &frame, [&frame, scenario] {
        if (scenario == "views") {
            ShowViews(frame);
        } else if (scenario == "menu") {
            ShowObjectMenu(frame);
        } else if (scenario == "settings") {
            ShowSettings(frame);
        } else if (scenario == "attributes") {
            ShowAttributes(frame);
        } else if (scenario == "enumerations") {
            ShowManagementDialog<CEnumerationMgmtDlg>(frame, command_ids::kEnumerationManagement,
                                                      ArrangeEnumerations);
        } else if (scenario == "components") {
            ShowManagementDialog<CComponentMgmtDlg>(frame, command_ids::kComponentManagement,
                                                    ArrangeComponents);
        } else if (scenario == "retrieve") {
            ShowRetrieve(frame);
        }
        // Called after every branch, including an unmatched name.
        frame.UpdateIdleState();
    });
    // At 2000 ms, 1200 ms after the scenario began, which leaves time for the 300 ms arranging
    // timers to fire.
    QTimer::singleShot(2000, &frame, [&frame, file] {
        // The whole screen, so that a dialog over the window is in the picture.
        QScreen* screen = frame.screen();
        // frameGeometry includes the window frame. Grabbing that area of screen 0 also captures
        // any dialog lying over it, whereas frame.grab() renders the frame widget alone.
        QRect area = frame.frameGeometry();
        QPixmap picture =
            screen ? screen->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                   : frame.grab();
        // A failed save ends the event loop with 1, which RunExplorer returns. A successful save
        // quits with 0.
        if (!picture.save(file, "PNG")) {
            std::fprintf(stderr, "Could not save the screenshot to %s\n", qPrintable(file));
            QApplication::exit(1);
            return;
        }
        QApplication::quit();
    });
}
