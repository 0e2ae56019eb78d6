#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CZOVezazuzeDoc;
class IFolderViewContext;
struct DocumentStatus;
struct FolderRow;
struct TreeFolder;

// What the object commands of a view may act on and when they apply: the folder they file
// into, the classes of the selected rows and the enabling rule of each group of commands.
// Every question goes to the document (class names, the derivation question, document
// status) at the time it is asked; nothing is kept between two questions.
class CObjectCommandRules {
public:
    explicit CObjectCommandRules(IFolderViewContext& context) : context_(context) {}

    // A folder the add commands may look at, with the folder tree's ordinary-folder test.
    struct FolderTarget {
        std::int32_t oid = 0;
        std::string className;
        bool ordinary = false;
    };

    // The folder a command files into: the first selected row when its class derives from
    // "FolderBase", otherwise the shown folder (0 when it is the workspace's root).
    std::optional<std::int32_t> TargetFolder() const;
    // The folder the view shows, the root included; nothing for a result list or none.
    std::optional<std::int32_t> ShownFolderTarget() const;

    // The row's class, asked of the server (the row's own Class when the server gives none).
    std::string ClassOf(const FolderRow& row) const;
    // The derivation question; an unanswered question answers no.
    bool Derives(const std::string& className, const char* baseName) const;
    bool RowDerives(const FolderRow& row, const char* baseName) const;
    // A folder row by its Kind, or any row whose class derives from "FolderBase".
    bool IsFolder(const FolderRow& row) const;
    bool IsPipe(const FolderRow& row) const;
    bool IsDatasheet(const FolderRow& row) const;
    bool IsDiagram(const FolderRow& row) const;

    // The selected rows' OIDs of datasheets and of diagrams, in list order.
    std::vector<std::int32_t> SelectedDatasheets() const;
    std::vector<std::int32_t> SelectedDiagrams() const;
    // The combined status of the selected documents, or nothing when it cannot be read.
    std::optional<DocumentStatus> SelectedDocumentStatus() const;

    bool WorkspaceOpen() const;
    bool HasRows() const;
    bool OneRow() const;

    bool CanCreate() const;
    bool CanRemoveOrDelete() const;
    bool CanRemove() const;
    bool CanClaim() const;
    bool CanCopyObjects() const;
    bool CanAddObjectOrFile() const;
    bool CanAddDocument() const;
    bool CanNewFolder() const;
    bool CanFileIntoTarget() const;
    // "&Export Package..." of a folder: a target folder other than the root.
    bool CanExportFolder() const;
    bool CanActOnOneObject() const;
    bool CanActOnRows() const;
    // "&Copy": selected rows, or the shown folder when nothing is selected.
    bool CanCopy() const;
    bool CanActOnObjects() const;
    bool CanActOnFile() const;
    bool CanFindOnDiagram() const;
    bool CanPaste() const;
    bool CanPasteFromPackage() const;
    // Only documents selected (datasheets or diagrams), and, for `datasheetsOnly`, only
    // datasheets.
    bool DocumentsOnly(bool datasheetsOnly = false) const;
    // Open, print or save in a version (1 current .. 4 issued): the selection must hold
    // documents, and a stored version must exist in at least one of them.
    bool CanUseVersion(std::int32_t version, bool datasheetsOnly) const;
    // A review step (submit, check, issue, withdraw) that at least one selected document
    // can take.
    bool CanTakeReviewStep(long action) const;
    // Exactly one selected row of the kind (datasheet or diagram).
    bool OneDocumentOfKind(bool datasheet) const;
    // The exchange commands need a hub: "Re&lease" of releasable objects, "&Publish..." of
    // documents (of a choice when nothing is selected), and the retrieves of one selected
    // retrievable folder.
    bool HasFramework() const;
    bool CanRelease() const;
    bool CanPublish() const;
    bool CanRetrieve() const;

private:
    std::optional<FolderTarget> AddTarget() const;
    static bool IsGeneratedGrouping(const std::string& label);
    // The tree's rule of "&Create...": a selected folder that is not under a generated
    // grouping (the root included).
    bool TreeAllowsCreate() const;
    // An ordinary folder: selected, not the root, and not under a generated grouping.
    bool TreeFolderIsOrdinary() const;
    // With one row selected its EBSorSBS flag decides, otherwise the tree's rule.
    bool OneRowOrTree(bool strict) const;
    bool OneRowOutsideBreakdown() const;
    CZOVezazuzeDoc& Document() const;

    IFolderViewContext& context_;
};
