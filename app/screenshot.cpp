#include "app/screenshot.h"

#include "shell/main_frame.h"
#include "views/common/view_command_ids.h"
#include "views/filter/filter_bar.h"
#include "views/filter/filter_tree.h"
#include "views/folder/folder_bar.h"
#include "views/folder/folder_list_ctrl.h"
#include "views/folder/folder_tree.h"
#include "views/folder/folder_view.h"
#include "views/folder/folder_view_settings_dlg.h"
#include "views/folder/object_menu.h"

#include <QApplication>
#include <QMenu>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QTreeWidget>
#include <cstdio>

namespace {

QTreeWidgetItem* ChildLabelled(QTreeWidgetItem* parent, const QString& label) {
    for (int index = 0; parent && index < parent->childCount(); ++index) {
        if (parent->child(index)->text(0) == label) {
            return parent->child(index);
        }
    }
    return nullptr;
}

// The tour a new user takes: a filter's results, then a folder of equipment with the filter
// box on, the folder tree opened where the folder lies.
void ShowViews(CMainFrame& frame) {
    QTreeWidget& filters = frame.FilterBar().Tree();
    if (QTreeWidgetItem* root = filters.topLevelItem(0); root && root->childCount() > 0) {
        filters.setCurrentItem(root->child(0));
    }
    QTreeWidget& folders = frame.FolderBar().Tree();
    QTreeWidgetItem* root = folders.topLevelItem(0);
    if (QTreeWidgetItem* byType = ChildLabelled(root, "Equipment by Type")) {
        byType->setExpanded(true);
    }
    if (QTreeWidgetItem* area = ChildLabelled(root, "Area 100 Feed")) {
        area->setExpanded(true);
        folders.setCurrentItem(area);
    }
    frame.RunCommand(view_command_ids::kFilterBar);
}

// The object commands of a selected pump, as its context menu offers them.
void ShowObjectMenu(CMainFrame& frame) {
    ShowViews(frame);
    auto* view = dynamic_cast<CVXFolderView*>(frame.ActiveView());
    if (!view) {
        return;
    }
    for (int row = 0; row < view->List().RowCount(); ++row) {
        if (const FolderRow* shown = view->List().RowAtIndex(row);
            shown && shown->name == "P-101A") {
            view->List().SelectRow(row);
        }
    }
    QMenu* menu = object_menu::FillContextMenu(frame, "Object", view->Menus(), view->Commands());
    if (menu) {
        menu->popup(view->mapToGlobal(QPoint(200, 320)));
    }
}

// The column and filter settings of the folder list, over the main window.
void ShowSettings(CMainFrame& frame) {
    auto* dialog = new CFolderViewSettingsDlg(false, &frame);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
}

} // namespace

void TakeScreenshotLater(CMainFrame& frame, const QString& scenario, const QString& file) {
    QTimer::singleShot(800, &frame, [&frame, scenario] {
        if (scenario == "views") {
            ShowViews(frame);
        } else if (scenario == "menu") {
            ShowObjectMenu(frame);
        } else if (scenario == "settings") {
            ShowSettings(frame);
        }
        frame.UpdateIdleState();
    });
    QTimer::singleShot(2000, &frame, [&frame, file] {
        // The whole screen, so that a dialog over the window is in the picture.
        QScreen* screen = frame.screen();
        QRect area = frame.frameGeometry();
        QPixmap picture =
            screen ? screen->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                   : frame.grab();
        if (!picture.save(file, "PNG")) {
            std::fprintf(stderr, "Could not save the screenshot to %s\n", qPrintable(file));
            QApplication::exit(1);
            return;
        }
        QApplication::quit();
    });
}
