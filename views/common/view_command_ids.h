/*
 * Names the numeric command ids that the views and panes put in their command tables, using the
 * same numbers as the menus and the shell. The ids are plain ints, grouped by the view that
 * handles them. Several commands share a menu text but keep separate ids, so a handler is chosen
 * by id, not by text. The document open, print and save commands are reached by adding a state
 * from 0 to 3 to a first id, so each of those blocks takes four consecutive numbers.
 */
#pragma once

// Command identifiers that the views and panes carry in their command tables, as the menus
// number them. The shell uses the same numbers.
namespace view_command_ids {

inline constexpr int kFilterBar = 111;
inline constexpr int kAttributes = 114;
inline constexpr int kProperties = 115;
inline constexpr int kRename = 32833;
inline constexpr int kRemove = 32836;
inline constexpr int kDelete = 32837;
inline constexpr int kAddDiagram = 32838;
inline constexpr int kAddDatasheet = 32839;
inline constexpr int kAddObject = 32840;
inline constexpr int kAddFile = 32841;
inline constexpr int kNewFolder = 32842;
// Plant breakdown items own every id from 32925 through 32976, which is 52 ids; a membership test
// must compare against both ends.
inline constexpr int kFirstPlantBreakdownItem = 32925;
inline constexpr int kLastPlantBreakdownItem = 32976;
inline constexpr int kSubmit = 32988;
inline constexpr int kCheck = 32989;
inline constexpr int kIssue = 32990;
inline constexpr int kRetrieve = 32993;
inline constexpr int kRelease = 32994;
inline constexpr int kAutoRetrieve = 33006;
inline constexpr int kCopy = 57634;
inline constexpr int kPaste = 57637;

// Object commands of the folder view (the filter view and the pipe view carry them too).
inline constexpr int kObjectCreate = 32843;
inline constexpr int kObjectCopy = 32844;
inline constexpr int kObjectClone = 32845;
// Distinct from kAttributeClaim and kAttributeUnClaim (168 and 169), although both pairs carry the
// same menu texts.
inline constexpr int kObjectClaim = 162;
inline constexpr int kObjectUnClaim = 163;
inline constexpr int kCreateDatasheet = 32846;
inline constexpr int kCopyAsPackage = 108;
inline constexpr int kPasteFromPackage = 109;
// The folder export (122) and the object export (128) are separate ids with one text, so each view
// can handle its own.
inline constexpr int kExportFolderPackage = 122;
inline constexpr int kExportObjectPackage = 128;
inline constexpr int kImportPackage = 123;
inline constexpr int kImportXMpLantFile = 33012;
inline constexpr int kFileCheckOut = 124;
inline constexpr int kFileCheckIn = 125;
inline constexpr int kFileUndoCheckOut = 126;
inline constexpr int kFileSaveAs = 127;
inline constexpr int kCopyObjectCase = 119;
inline constexpr int kRemoveObjectCase = 120;
inline constexpr int kSetObjectGoverningCase = 32871;
inline constexpr int kResetObjectGoverningCase = 32869;
inline constexpr int kRestrictedCase = 117;
inline constexpr int kLocalMethod = 132;
inline constexpr int kFindOnDiagram = 32920;
inline constexpr int kReleaseObjects = 32996;
inline constexpr int kPublish = 157;
inline constexpr int kSubmitDocuments = 32977;
inline constexpr int kCheckDocuments = 32978;
inline constexpr int kIssueDocuments = 32979;
inline constexpr int kWithdrawDocuments = 33007;
// Open, print and save the selected documents, each four in a row: current, submitted,
// checked, issued.
inline constexpr int kFirstOpenDocument = 32980;
// The print block is 32984 to 32987, ending just below kSubmit at 32988.
inline constexpr int kFirstPrintDocument = 32984;
// The save block is 33008 to 33011, between kWithdrawDocuments (33007) and kImportXMpLantFile
// (33012).
inline constexpr int kFirstSaveDocument = 33008;
inline constexpr int kSelectDatasheetToCompare = 32997;
inline constexpr int kCompareDatasheets = 32998;
inline constexpr int kSelectDiagramToCompare = 32999;
inline constexpr int kCompareDiagrams = 33000;

// The pipe view's own commands.
inline constexpr int kLocatePipe = 32921;
inline constexpr int kHighlightPipe = 32922;
inline constexpr int kHighlightComponent = 32923;

// The attributes view's own commands.
inline constexpr int kAttributeProperties = 139;
inline constexpr int kSelectObject = 141;
inline constexpr int kSelectClassView = 142;
inline constexpr int kRefreshAttributes = 144;
inline constexpr int kShowAllAttributes = 145;
inline constexpr int kShowAssociations = 146;
inline constexpr int kShowSystemAttributes = 147;
inline constexpr int kShowDeprecatedAttributes = 32885;
inline constexpr int kInsertItem = 32878;
inline constexpr int kRemoveItem = 32879;
inline constexpr int kDeleteItem = 32880;
inline constexpr int kChangeClass = 32882;
inline constexpr int kInsertExistingItem = 32883;
inline constexpr int kAttributeClaim = 168;
inline constexpr int kAttributeUnClaim = 169;

} // namespace view_command_ids
