/*
 * Builds the full object command menu, and fills a frame's named context menu from source menus.
 * Only the entries the command table enables are copied, through FillEnabledEntries. Each source
 * after the first goes behind a separator. Every submenu, at any depth, is then hooked to the
 * frame's PreparePopupMenu for when it opens. The top menu is prepared at once, before it is
 * returned.
 */
#include "views/folder/object_menu.h"

#include "views/common/explorer_frame.h"
#include "views/common/explorer_view.h"
#include "views/common/view_command_ids.h"

#include <QMenu>

namespace ids = view_command_ids;

namespace object_menu {

namespace {

// Four consecutive command ids from firstId, one per document version: with firstId 100, Current
// gets 100, Checked 102 and Issued 103.
void AddVersionEntries(QMenu& menu, int firstId) {
    AddCommandEntry(&menu, firstId, "C&urrent");
    AddCommandEntry(&menu, firstId + 1, "&Submitted");
    AddCommandEntry(&menu, firstId + 2, "&Checked");
    AddCommandEntry(&menu, firstId + 3, "&Issued");
}

// The submenus are made afresh for each context menu, so each gets its one connection.
void PrepareSubmenusOnShow(IExplorerFrame& frame, QMenu& menu) {
    // The walk is depth-first: each submenu is connected and then its own submenus, so nested
    // submenus are prepared when they open too.
    for (QAction* action : menu.actions()) {
        if (QMenu* submenu = action->menu()) {
            // The submenu is the connection's context, so the connection ends when the submenu is
            // destroyed. The lambda holds the frame by reference, so the frame must still exist
            // when the submenu opens.
            QObject::connect(submenu, &QMenu::aboutToShow, submenu,
                             [&frame, submenu] { frame.PreparePopupMenu(submenu); });
            PrepareSubmenusOnShow(frame, *submenu);
        }
    }
}

} // namespace

// Fills the given menu with the object commands in display order. Separators split the top level
// into groups, and submenus hold the package, file, case, state, version and compare commands.
void Build(QMenu& menu) {
    // "&Folder" stands first in its submenu: the frame appends the plant breakdown entries
    // of the selected folder after it.
    QMenu* newMenu = menu.addMenu("&New");
    AddCommandEntry(newMenu, ids::kNewFolder, "&Folder");
    AddCommandEntry(&menu, ids::kObjectCreate, "&Create...");
    AddCommandEntry(&menu, ids::kCreateDatasheet, "Cre&ate Datasheet...");
    AddCommandEntry(&menu, ids::kObjectCopy, "Co&py...");
    AddCommandEntry(&menu, ids::kObjectClone, "Clo&ne...");
    menu.addSeparator();
    AddCommandEntry(&menu, ids::kObjectClaim, "Clai&m...");
    AddCommandEntry(&menu, ids::kObjectUnClaim, "&UnClaim...");
    menu.addSeparator();
    AddCommandEntry(&menu, ids::kAddObject, "Add &Object...");
    AddCommandEntry(&menu, ids::kAddDiagram, "Add &Diagram...");
    AddCommandEntry(&menu, ids::kAddDatasheet, "Add Da&tasheet...");
    AddCommandEntry(&menu, ids::kAddFile, "Add &File...");
    menu.addSeparator();
    AddCommandEntry(&menu, ids::kRemove, "&Remove");
    AddCommandEntry(&menu, ids::kDelete, "&Delete...");
    menu.addSeparator();
    AddCommandEntry(&menu, ids::kCopy, "&Copy");
    AddCommandEntry(&menu, ids::kPaste, "&Paste");
    menu.addSeparator();

    // The object and folder package exports share the text "&Export Package..." and differ only by
    // command id; the separator puts them in different groups.
    QMenu* packages = menu.addMenu("Pac&kages");
    AddCommandEntry(packages, ids::kCopyAsPackage, "Copy &As Package");
    AddCommandEntry(packages, ids::kPasteFromPackage, "Paste &From Package");
    AddCommandEntry(packages, ids::kExportObjectPackage, "&Export Package...");
    packages->addSeparator();
    AddCommandEntry(packages, ids::kExportFolderPackage, "&Export Package...");
    AddCommandEntry(packages, ids::kImportPackage, "&Import Package...");
    AddCommandEntry(packages, ids::kImportXMpLantFile, "Import &XMpLant File...");

    QMenu* files = menu.addMenu("&Files");
    AddCommandEntry(files, ids::kFileCheckOut, "&Check Out");
    AddCommandEntry(files, ids::kFileCheckIn, "C&heck In");
    AddCommandEntry(files, ids::kFileUndoCheckOut, "&Undo Check Out");
    files->addSeparator();
    AddCommandEntry(files, ids::kFileSaveAs, "&Save As...");

    QMenu* cases = menu.addMenu("C&ases");
    AddCommandEntry(cases, ids::kCopyObjectCase, "C&opy Object Case...");
    AddCommandEntry(cases, ids::kRemoveObjectCase, "Re&move Object Case...");
    cases->addSeparator();
    AddCommandEntry(cases, ids::kSetObjectGoverningCase, "Set &Object Governing Case...");
    AddCommandEntry(cases, ids::kResetObjectGoverningCase, "&Reset Object Governing Case");
    AddCommandEntry(cases, ids::kRestrictedCase, "&Restricted...");
    // This separator closes the group in the top menu, after the Cases submenu, not inside it.
    menu.addSeparator();

    AddCommandEntry(&menu, ids::kAttributes, "&Attributes...");
    AddCommandEntry(&menu, ids::kProperties, "&Properties");
    AddCommandEntry(&menu, ids::kLocalMethod, "&Local Method");
    AddCommandEntry(&menu, ids::kFindOnDiagram, "F&ind on Diagram");
    menu.addSeparator();

    QMenu* state = menu.addMenu("Document &State");
    AddCommandEntry(state, ids::kSubmitDocuments, "Su&bmit");
    AddCommandEntry(state, ids::kCheckDocuments, "Chec&k");
    AddCommandEntry(state, ids::kIssueDocuments, "Issu&e");
    AddCommandEntry(state, ids::kWithdrawDocuments, "&Withdraw");
    // Open, Print and Save each get the four version entries from their own first id.
    AddVersionEntries(*menu.addMenu("&Open"), ids::kFirstOpenDocument);
    AddVersionEntries(*menu.addMenu("P&rint"), ids::kFirstPrintDocument);
    AddVersionEntries(*menu.addMenu("Sa&ve"), ids::kFirstSaveDocument);
    QMenu* compare = menu.addMenu("Co&mpare");
    AddCommandEntry(compare, ids::kSelectDatasheetToCompare, "Select Data&sheet to Compare");
    AddCommandEntry(compare, ids::kCompareDatasheets, "Compare D&atasheets");
    compare->addSeparator();
    AddCommandEntry(compare, ids::kSelectDiagramToCompare, "Select Dia&gram to Compare");
    AddCommandEntry(compare, ids::kCompareDiagrams, "Compare D&iagrams");
    menu.addSeparator();

    // The release and publishing commands close the menu, after the last separator.
    AddCommandEntry(&menu, ids::kReleaseObjects, "Re&lease");
    AddCommandEntry(&menu, ids::kPublish, "&Publish...");
    AddCommandEntry(&menu, ids::kRetrieve, "Retrie&ve");
    AddCommandEntry(&menu, ids::kAutoRetrieve, "Auto &Retrieve");
}

// Answers null when the frame has no context menu of that name; otherwise it returns the frame's
// menu, filled.
QMenu* FillContextMenu(IExplorerFrame& frame, const QString& name, const QList<QMenu*>& sources,
                       const CommandTable& commands) {
    QMenu* menu = frame.ContextMenu(name);
    if (!menu) {
        return nullptr;
    }
    for (const QMenu* source : sources) {
        // A separator is added before a source only once the menu has any action, so the menu
        // never begins with one.
        if (!menu->isEmpty()) {
            menu->addSeparator();
        }
        FillEnabledEntries(*menu, *source, commands);
    }
    // Submenus are hooked before the top menu is prepared. The top menu gets no aboutToShow
    // connection and is prepared here once.
    PrepareSubmenusOnShow(frame, *menu);
    frame.PreparePopupMenu(menu);
    return menu;
}

} // namespace object_menu
