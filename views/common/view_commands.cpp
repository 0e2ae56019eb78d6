/*
 * Builds the entry for each command id in view_command_ids: its menu text and, for some, a flag
 * and a shortcut. All entries live in one static array, handed out as a span, so every call
 * returns the same entries. The twelve document entries come from DocumentVersion, so open, print
 * and save share one set of four state texts. Several ids share a text, such as the two Export
 * Package entries, the two Highlight entries, the two Re&lease entries and the two &Properties
 * entries.
 */
#include "views/common/view_commands.h"

#include "views/common/view_command_ids.h"

namespace ids = view_command_ids;

namespace {

// Open, print and save come in the four states of a document, with the same texts.
CommandInfo DocumentVersion(int first, int state) {
    // The index is the state: 0 current, 1 submitted, 2 checked, 3 issued. The state must lie in 0
    // to 3, the bounds of this array.
    constexpr const char* kStates[] = {"C&urrent", "&Submitted", "&Checked", "&Issued"};
    // For example, kFirstPrintDocument (32984) with state 2 gives id 32986 and the text
    // "&Checked".
    return {first + state, kStates[state]};
}

} // namespace

std::span<const CommandInfo> ViewCommands() {
    // The array is a function-local static, built once on the first call, so the span it returns
    // stays valid for the rest of the program. The third field is true only on the Filter Bar
    // entry and the four Show entries of the attributes view.
    static const CommandInfo commands[] = {
        {ids::kFilterBar, "&Filter Bar", true, QKeySequence(Qt::CTRL | Qt::Key_F)},
        {ids::kAttributes, "&Attributes..."},
        {ids::kProperties, "&Properties"},
        {ids::kRename, "Ren&ame", false, QKeySequence(Qt::Key_F2)},
        {ids::kRemove, "&Remove"},
        {ids::kDelete, "&Delete...", false, QKeySequence(Qt::Key_Delete)},
        {ids::kCopy, "&Copy", false, QKeySequence(Qt::CTRL | Qt::Key_C)},
        {ids::kPaste, "&Paste", false, QKeySequence(Qt::CTRL | Qt::Key_V)},
        {ids::kAddDiagram, "Add &Diagram..."},
        {ids::kAddDatasheet, "Add Da&tasheet..."},
        {ids::kAddObject, "Add &Object..."},
        {ids::kAddFile, "Add &File..."},
        {ids::kNewFolder, "&Folder"},
        {ids::kSubmit, "&Submit"},
        {ids::kCheck, "&Check"},
        {ids::kIssue, "&Issue"},
        {ids::kRelease, "Re&lease"},
        {ids::kRetrieve, "Retrie&ve"},
        {ids::kAutoRetrieve, "Auto &Retrieve"},
        {ids::kObjectCreate, "&Create..."},
        {ids::kCreateDatasheet, "Cre&ate Datasheet..."},
        {ids::kObjectCopy, "Co&py..."},
        {ids::kObjectClone, "Clo&ne..."},
        {ids::kObjectClaim, "Clai&m..."},
        {ids::kObjectUnClaim, "&UnClaim..."},
        {ids::kCopyAsPackage, "Copy &As Package"},
        {ids::kPasteFromPackage, "Paste &From Package"},
        {ids::kExportObjectPackage, "&Export Package..."},
        {ids::kExportFolderPackage, "&Export Package..."},
        {ids::kImportPackage, "&Import Package..."},
        {ids::kImportXMpLantFile, "Import &XMpLant File..."},
        {ids::kFileCheckOut, "&Check Out"},
        {ids::kFileCheckIn, "C&heck In"},
        {ids::kFileUndoCheckOut, "&Undo Check Out"},
        {ids::kFileSaveAs, "&Save As..."},
        {ids::kCopyObjectCase, "C&opy Object Case..."},
        {ids::kRemoveObjectCase, "Re&move Object Case..."},
        {ids::kSetObjectGoverningCase, "Set &Object Governing Case..."},
        {ids::kResetObjectGoverningCase, "&Reset Object Governing Case"},
        {ids::kRestrictedCase, "&Restricted..."},
        {ids::kLocalMethod, "&Local Method"},
        {ids::kFindOnDiagram, "F&ind on Diagram"},
        {ids::kReleaseObjects, "Re&lease"},
        {ids::kPublish, "&Publish..."},
        {ids::kSubmitDocuments, "Su&bmit"},
        {ids::kCheckDocuments, "Chec&k"},
        {ids::kIssueDocuments, "Issu&e"},
        {ids::kWithdrawDocuments, "&Withdraw"},
        DocumentVersion(ids::kFirstOpenDocument, 0),
        DocumentVersion(ids::kFirstOpenDocument, 1),
        DocumentVersion(ids::kFirstOpenDocument, 2),
        DocumentVersion(ids::kFirstOpenDocument, 3),
        DocumentVersion(ids::kFirstPrintDocument, 0),
        DocumentVersion(ids::kFirstPrintDocument, 1),
        DocumentVersion(ids::kFirstPrintDocument, 2),
        DocumentVersion(ids::kFirstPrintDocument, 3),
        DocumentVersion(ids::kFirstSaveDocument, 0),
        DocumentVersion(ids::kFirstSaveDocument, 1),
        DocumentVersion(ids::kFirstSaveDocument, 2),
        DocumentVersion(ids::kFirstSaveDocument, 3),
        {ids::kSelectDatasheetToCompare, "Select Data&sheet to Compare"},
        {ids::kCompareDatasheets, "Compare D&atasheets"},
        {ids::kSelectDiagramToCompare, "Select Dia&gram to Compare"},
        {ids::kCompareDiagrams, "Compare D&iagrams"},
        {ids::kLocatePipe, "Locate"},
        {ids::kHighlightPipe, "Highlight"},
        {ids::kHighlightComponent, "Highlight"},
        {ids::kAttributeProperties, "&Properties"},
        {ids::kSelectObject, "Select &Object"},
        {ids::kSelectClassView, "Select &ClassView..."},
        {ids::kRefreshAttributes, "&Refresh"},
        {ids::kShowAllAttributes, "Show All &Attributes", true},
        {ids::kShowAssociations, "Show A&ssociations", true},
        {ids::kShowSystemAttributes, "Show S&ystem Attributes", true},
        {ids::kShowDeprecatedAttributes, "Show &Deprecated Attributes", true},
        {ids::kInsertItem, "&Insert Item"},
        {ids::kInsertExistingItem, "I&nsert Existing Item"},
        {ids::kRemoveItem, "&Remove Item"},
        {ids::kDeleteItem, "&Delete Item"},
        {ids::kChangeClass, "&Change Class"},
        {ids::kAttributeClaim, "Clai&m..."},
        {ids::kAttributeUnClaim, "&UnClaim..."},
    };
    // The span covers every initializer, so adding an entry needs no count changed anywhere.
    return commands;
}
