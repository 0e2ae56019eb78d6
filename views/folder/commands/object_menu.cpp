/*
 * Builds the "&Object" menu of the views that carry the object commands, and fills and prepares
 * their context menus. Build lays out the entries, separators and submenus of the view's menu by
 * command id, with AddVersionEntries adding the four version entries of Open, Print and Save.
 * FillContextMenu copies the enabled entries of the view's menus into the frame's named context
 * menu. PrepareSubmenusOnShow then has the frame prepare each submenu just before it shows, while
 * the top menu is prepared at once.
 */
#include "views/folder/commands/object_menu.h"

#include "views/common/explorer_frame.h"
#include "views/common/explorer_view.h"
#include "views/common/view_command_ids.h"

#include <QMenu>

namespace ids = view_command_ids;

namespace object_menu {

namespace {

// Takes four consecutive command ids starting at `firstId`, in version order 1 to 4. The id table
// must keep each group of four adjacent.
void AddVersionEntries(QMenu& menu, int firstId) {
    AddCommandEntry(&menu, firstId);
    AddCommandEntry(&menu, firstId + 1);
    AddCommandEntry(&menu, firstId + 2);
    AddCommandEntry(&menu, firstId + 3);
}

// The submenus are made afresh for each context menu, so each gets its one connection.
void PrepareSubmenusOnShow(IExplorerFrame& frame, QMenu& menu) {
    // Walks nested submenus recursively. Because the submenu is the connection's context object,
    // the connection ends when the submenu is destroyed. The frame is captured by reference and
    // must outlive the menu.
    for (QAction* action : menu.actions()) {
        if (QMenu* submenu = action->menu()) {
            QObject::connect(submenu, &QMenu::aboutToShow, submenu,
                             [&frame, submenu] { frame.PreparePopupMenu(submenu); });
            PrepareSubmenusOnShow(frame, *submenu);
        }
    }
}

} // namespace

// Entries are appended in reading order, so the order of these calls is the menu's order.
// Separators split the groups: create and copy, claim, add, remove, clipboard, the submenus,
// object details, document state and versions, and exchange.
void Build(QMenu& menu) {
    // "&Folder" stands first in its submenu: the frame appends the plant breakdown entries
    // of the selected folder after it.
    QMenu* newMenu = menu.addMenu("&New");
    AddCommandEntry(newMenu, ids::kNewFolder);
    AddCommandEntry(&menu, ids::kObjectCreate);
    AddCommandEntry(&menu, ids::kCreateDatasheet);
    AddCommandEntry(&menu, ids::kObjectCopy);
    AddCommandEntry(&menu, ids::kObjectClone);
    menu.addSeparator();
    AddCommandEntry(&menu, ids::kObjectClaim);
    AddCommandEntry(&menu, ids::kObjectUnClaim);
    menu.addSeparator();
    AddCommandEntry(&menu, ids::kAddObject);
    AddCommandEntry(&menu, ids::kAddDiagram);
    AddCommandEntry(&menu, ids::kAddDatasheet);
    AddCommandEntry(&menu, ids::kAddFile);
    menu.addSeparator();
    AddCommandEntry(&menu, ids::kRemove);
    AddCommandEntry(&menu, ids::kDelete);
    menu.addSeparator();
    AddCommandEntry(&menu, ids::kCopy);
    AddCommandEntry(&menu, ids::kPaste);
    menu.addSeparator();

    // The package submenu keeps clipboard and object exports above its separator and folder-level
    // export and imports below it.
    QMenu* packages = menu.addMenu("Pac&kages");
    AddCommandEntry(packages, ids::kCopyAsPackage);
    AddCommandEntry(packages, ids::kPasteFromPackage);
    AddCommandEntry(packages, ids::kExportObjectPackage);
    packages->addSeparator();
    AddCommandEntry(packages, ids::kExportFolderPackage);
    AddCommandEntry(packages, ids::kImportPackage);
    AddCommandEntry(packages, ids::kImportXMpLantFile);

    QMenu* files = menu.addMenu("&Files");
    AddCommandEntry(files, ids::kFileCheckOut);
    AddCommandEntry(files, ids::kFileCheckIn);
    AddCommandEntry(files, ids::kFileUndoCheckOut);
    files->addSeparator();
    AddCommandEntry(files, ids::kFileSaveAs);

    QMenu* cases = menu.addMenu("C&ases");
    AddCommandEntry(cases, ids::kCopyObjectCase);
    AddCommandEntry(cases, ids::kRemoveObjectCase);
    cases->addSeparator();
    AddCommandEntry(cases, ids::kSetObjectGoverningCase);
    AddCommandEntry(cases, ids::kResetObjectGoverningCase);
    AddCommandEntry(cases, ids::kRestrictedCase);
    menu.addSeparator();

    AddCommandEntry(&menu, ids::kAttributes);
    AddCommandEntry(&menu, ids::kProperties);
    AddCommandEntry(&menu, ids::kLocalMethod);
    AddCommandEntry(&menu, ids::kFindOnDiagram);
    menu.addSeparator();

    QMenu* state = menu.addMenu("Document &State");
    AddCommandEntry(state, ids::kSubmitDocuments);
    AddCommandEntry(state, ids::kCheckDocuments);
    AddCommandEntry(state, ids::kIssueDocuments);
    AddCommandEntry(state, ids::kWithdrawDocuments);
    // Each of Open, Print and Save gets its own submenu of four versions, from the first id of its
    // block.
    AddVersionEntries(*menu.addMenu("&Open"), ids::kFirstOpenDocument);
    AddVersionEntries(*menu.addMenu("P&rint"), ids::kFirstPrintDocument);
    AddVersionEntries(*menu.addMenu("Sa&ve"), ids::kFirstSaveDocument);
    QMenu* compare = menu.addMenu("Co&mpare");
    AddCommandEntry(compare, ids::kSelectDatasheetToCompare);
    AddCommandEntry(compare, ids::kCompareDatasheets);
    compare->addSeparator();
    AddCommandEntry(compare, ids::kSelectDiagramToCompare);
    AddCommandEntry(compare, ids::kCompareDiagrams);
    menu.addSeparator();

    // The exchange commands come last, after the final separator.
    AddCommandEntry(&menu, ids::kReleaseObjects);
    AddCommandEntry(&menu, ids::kPublish);
    AddCommandEntry(&menu, ids::kRetrieve);
    AddCommandEntry(&menu, ids::kAutoRetrieve);
}

QMenu* FillContextMenu(IExplorerFrame& frame, const QString& name, const QList<QMenu*>& sources,
                       const CommandTable& commands) {
    // The frame owns the named menu. A missing name answers null before anything is filled.
    QMenu* menu = frame.ContextMenu(name);
    if (!menu) {
        return nullptr;
    }
    for (const QMenu* source : sources) {
        // A separator goes in only once the menu already holds entries. The first source therefore
        // never starts with one, and a source that adds nothing adds no entry of its own.
        if (!menu->isEmpty()) {
            menu->addSeparator();
        }
        FillEnabledEntries(*menu, *source, commands);
    }
    PrepareSubmenusOnShow(frame, *menu);
    // The top menu is prepared now, and the submenus only as each is about to show.
    frame.PreparePopupMenu(menu);
    return menu;
}

} // namespace object_menu
