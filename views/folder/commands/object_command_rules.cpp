/*
 * Answers, for the object commands of a view, which folder they act on and whether each command
 * applies. It asks the view context for its selection, shown folder and clipboard, the frame for
 * its tree selection, and the document and its session for classes, derivations and document
 * status. Most rules start with WorkspaceOpen and then check the selection's size and the classes
 * of its rows. A row's class comes from ClassOf and its derivation from Derives, which turns a COM
 * error into no. The add commands share AddTarget to pick their folder, and the version and review
 * rules share DocumentsOnly and the status reads.
 */
#include "views/folder/commands/object_command_rules.h"

#include "document/package_clipboard.h"
#include "document/vx_explorer_doc.h"
#include "platform/clipboard.h"
#include "platform/com_error.h"
#include "platform/text.h"
#include "server/workspace_session.h"
#include "views/common/explorer_frame.h"
#include "views/folder/commands/folder_view_context.h"
#include "views/folder/list/folder_row.h"

#include <algorithm>

namespace {

// The step a document can take from where it stands in its review cycle.
bool AllowsStep(const DocumentStatus& status, long action) {
    // Worked case: a document submitted but not checked may be checked or withdrawn, but not
    // submitted again or issued. A checked one may be issued or withdrawn. Any other action id
    // answers false.
    switch (action) {
    case kSubmitDocuments:
        return !status.HasSubmitted() && !status.HasChecked();
    case kCheckDocuments:
        return status.HasSubmitted() && !status.HasChecked();
    case kIssueDocuments:
        return status.HasChecked();
    case kWithdrawDocuments:
        return status.HasSubmitted() || status.HasChecked();
    default:
        return false;
    }
}

bool HasVersion(const DocumentStatus& status, std::int32_t version) {
    // Version 1 exists for every document, and each later version needs the matching step. A
    // status with only HasSubmitted set therefore has versions 1 and 2. Any number outside 1..4
    // answers false.
    switch (version) {
    case 1:
        return true;
    case 2:
        return status.HasSubmitted();
    case 3:
        return status.HasChecked();
    case 4:
        return status.HasIssued();
    default:
        return false;
    }
}

} // namespace

CZOVezazuzeDoc& CObjectCommandRules::Document() const {
    return context_.Document();
}

std::optional<std::int32_t> CObjectCommandRules::TargetFolder() const {
    // Only the first selected row is tested. For the selection [folder 17, item 40] the target is
    // 17. For [item 40, folder 17] the target falls back to the shown folder.
    std::vector<const FolderRow*> rows = context_.SelectedRows();
    if (!rows.empty() && RowDerives(*rows.front(), "FolderBase")) {
        return rows.front()->oid;
    }
    return ShownFolderTarget();
}

std::optional<std::int32_t> CObjectCommandRules::ShownFolderTarget() const {
    // The root is shown as 0, so it needs ShowsRootFolder to pass. A result list (-2) gives
    // nothing.
    if (context_.ShownFolder() > 0 || context_.ShowsRootFolder()) {
        return context_.ShownFolder();
    }
    return std::nullopt;
}

std::string CObjectCommandRules::ClassOf(const FolderRow& row) const {
    // The server's name wins. The row's own className is used only when the server answers an
    // empty string.
    std::string className = Document().GetClassNameFromOid(row.oid);
    return className.empty() ? row.className : className;
}

bool CObjectCommandRules::Derives(const std::string& className, const char* baseName) const {
    // A COM error is caught, its error info is fetched and dropped, and the answer is no, so the
    // command stays disabled instead of failing.
    try {
        return Document().Host().Session().IsDerived(className, baseName);
    } catch (const platform::ComError&) {
        platform::GetErrorInfo(); // no answer: the command does not apply
        return false;
    }
}

bool CObjectCommandRules::RowDerives(const FolderRow& row, const char* baseName) const {
    return Derives(ClassOf(row), baseName);
}

bool CObjectCommandRules::IsFolder(const FolderRow& row) const {
    return row.IsFolderRow() || RowDerives(row, "FolderBase");
}

bool CObjectCommandRules::IsPipe(const FolderRow& row) const {
    // Compares the row's own className with "Pipe", ignoring case. It asks neither the server's
    // class nor the derivation question, so a class derived from Pipe does not count.
    return platform::IEquals(row.className, "Pipe");
}

bool CObjectCommandRules::IsDatasheet(const FolderRow& row) const {
    return RowDerives(row, "Datasheet");
}

bool CObjectCommandRules::IsDiagram(const FolderRow& row) const {
    return RowDerives(row, "Diagram");
}

std::vector<std::int32_t> CObjectCommandRules::SelectedDatasheets() const {
    std::vector<std::int32_t> oids;
    for (const FolderRow* row : context_.SelectedRows()) {
        if (IsDatasheet(*row)) {
            oids.push_back(row->oid);
        }
    }
    return oids;
}

std::vector<std::int32_t> CObjectCommandRules::SelectedDiagrams() const {
    std::vector<std::int32_t> oids;
    for (const FolderRow* row : context_.SelectedRows()) {
        if (IsDiagram(*row)) {
            oids.push_back(row->oid);
        }
    }
    return oids;
}

std::optional<DocumentStatus> CObjectCommandRules::SelectedDocumentStatus() const {
    // Datasheets are read first and diagrams second, each folded into `combined`. A failure of
    // either read answers nothing at all, not a partial status.
    DocumentStatus combined;
    DocumentStatus part;
    if (Failed(Document().GetDatasheetStatus(SelectedDatasheets(), part))) {
        platform::GetErrorInfo();
        return std::nullopt;
    }
    combined.Combine(part);
    // Cleared so the diagram read starts from a blank status, not from the datasheets' flags.
    part = {};
    if (Failed(Document().GetDocumentStatus(SelectedDiagrams(), part))) {
        platform::GetErrorInfo();
        return std::nullopt;
    }
    combined.Combine(part);
    return combined;
}

bool CObjectCommandRules::WorkspaceOpen() const {
    return Document().Host().Session().HasOpenWorkspace();
}

bool CObjectCommandRules::HasRows() const {
    return !context_.SelectedRows().empty();
}

bool CObjectCommandRules::OneRow() const {
    return context_.SelectedRows().size() == 1;
}

bool CObjectCommandRules::IsGeneratedGrouping(const std::string& label) {
    return label == "Equipment by Type" || label == "Information by Status";
}

bool CObjectCommandRules::TreeAllowsCreate() const {
    std::optional<TreeFolder> tree = context_.Frame().SelectedTreeFolder();
    return tree && !IsGeneratedGrouping(tree->topLevelLabel);
}

bool CObjectCommandRules::TreeFolderIsOrdinary() const {
    std::optional<TreeFolder> tree = context_.Frame().SelectedTreeFolder();
    return tree && !tree->isRoot && !IsGeneratedGrouping(tree->topLevelLabel);
}

bool CObjectCommandRules::OneRowOrTree(bool strict) const {
    std::vector<const FolderRow*> rows = context_.SelectedRows();
    // With exactly one row, only its EBSorSBS flag decides. With none or several, the tree
    // decides. For example, two rows with the tree on the root pass the loose rule but fail the
    // strict one, since the root is not ordinary.
    if (rows.size() == 1) {
        return !rows.front()->ebsOrSbs;
    }
    return strict ? TreeFolderIsOrdinary() : TreeAllowsCreate();
}

bool CObjectCommandRules::OneRowOutsideBreakdown() const {
    std::vector<const FolderRow*> rows = context_.SelectedRows();
    // Only a single selected row that carries the breakdown flag fails. An empty or multiple
    // selection passes.
    return rows.size() != 1 || !rows.front()->ebsOrSbs;
}

bool CObjectCommandRules::CanCreate() const {
    return WorkspaceOpen() && OneRowOrTree(false);
}

bool CObjectCommandRules::CanRemoveOrDelete() const {
    if (!WorkspaceOpen()) {
        return false;
    }
    const std::int32_t shown = context_.ShownFolder();
    // Covers both the root (0) and a result list (-2): only the selection and tree rule applies.
    if (shown <= 0) {
        return OneRowOrTree(true);
    }
    const std::string shownClass = Document().GetClassNameFromOid(shown);
    if (shownClass == "Folder") {
        return OneRowOrTree(true);
    }
    // In a plant breakdown container the document alone decides; the selection and tree rule is
    // not asked.
    if (shownClass == "PbsV2Container") {
        return Document().PlantBreakdownApplies(shownClass, shown);
    }
    // A document folder needs both the tree rule and the server's consent to delete it. A COM
    // error from the server answers no. Any shown class other than these three also answers no.
    if (shownClass == "DocumentFolder") {
        try {
            return OneRowOrTree(true) && Document().Host().Session().CanDeleteFolder(shown);
        } catch (const platform::ComError&) {
            platform::GetErrorInfo();
            return false;
        }
    }
    return false;
}

bool CObjectCommandRules::CanRemove() const {
    // A removal takes objects out of the shown folder: a result list has none to leave.
    return context_.ShownFolder() > 0 && CanRemoveOrDelete();
}

bool CObjectCommandRules::CanClaim() const {
    std::vector<const FolderRow*> rows = context_.SelectedRows();
    // The folder test here is the row's Kind only; the derivation question is not asked.
    return WorkspaceOpen() && rows.size() == 1 && !rows.front()->IsFolderRow();
}

bool CObjectCommandRules::CanCopyObjects() const {
    // The HasRows guard matters because all_of over an empty selection would answer true.
    if (!WorkspaceOpen() || !HasRows()) {
        return false;
    }
    std::vector<const FolderRow*> rows = context_.SelectedRows();
    return std::all_of(rows.begin(), rows.end(),
                       [&](const FolderRow* row) { return RowDerives(*row, "FolderItem"); });
}

std::optional<CObjectCommandRules::FolderTarget> CObjectCommandRules::AddTarget() const {
    std::optional<TreeFolder> tree = context_.Frame().SelectedTreeFolder();
    std::vector<const FolderRow*> rows = context_.SelectedRows();
    // The choice runs in order: a folder row first in the selection, then the tree folder when
    // nothing is selected, then the shown folder.
    if (!rows.empty() && RowDerives(*rows.front(), "FolderBase")) {
        // A folder row of the list: below the root its own name is its top-level label.
        const FolderRow& row = *rows.front();
        // With the tree on the root, a folder row in the list is a top-level folder, so its own
        // name is what the grouping test checks. For example, a row named "Equipment by Type"
        // under the root is not ordinary. Without any tree selection, ordinary is false.
        bool ordinary = tree && !IsGeneratedGrouping(tree->isRoot ? row.name : tree->topLevelLabel);
        return FolderTarget{row.oid, ClassOf(row), ordinary};
    }
    if (rows.empty()) {
        if (!tree) {
            return std::nullopt;
        }
        return FolderTarget{tree->oid, Document().GetFolderClass(tree->oid),
                            TreeFolderIsOrdinary()};
    }
    // Some rows are selected but the first is no folder. The shown folder is the target, while the
    // tree still gives the ordinary flag.
    if (std::optional<std::int32_t> shown = ShownFolderTarget()) {
        return FolderTarget{*shown, Document().GetFolderClass(*shown), TreeFolderIsOrdinary()};
    }
    return std::nullopt;
}

bool CObjectCommandRules::CanAddObjectOrFile() const {
    if (!WorkspaceOpen() || !OneRowOutsideBreakdown()) {
        return false;
    }
    std::optional<FolderTarget> target = AddTarget();
    // A plain "Folder" needs to be ordinary. Any other class is left to the document's per-class
    // rule.
    return target && ((target->className == "Folder" && target->ordinary) ||
                      Document().CanAddToFolderOfClass(target->className));
}

bool CObjectCommandRules::CanAddDocument() const {
    if (!WorkspaceOpen()) {
        return false;
    }
    std::optional<FolderTarget> target = AddTarget();
    // The same as CanAddObjectOrFile, except that document folders also qualify and the single-row
    // breakdown flag is not checked.
    return target && ((target->className == "Folder" && target->ordinary) ||
                      target->className == "DocumentFolder" ||
                      Document().CanAddToFolderOfClass(target->className));
}

bool CObjectCommandRules::CanNewFolder() const {
    if (!WorkspaceOpen()) {
        return false;
    }
    std::optional<FolderTarget> target = AddTarget();
    // Only the exact class "Folder" qualifies; whether it is ordinary is not asked.
    return target && target->className == "Folder";
}

bool CObjectCommandRules::CanFileIntoTarget() const {
    return WorkspaceOpen() && TargetFolder().has_value();
}

bool CObjectCommandRules::CanExportFolder() const {
    // The root is no object of its own that a package could hold.
    std::optional<std::int32_t> target = TargetFolder();
    return WorkspaceOpen() && target && *target > 0;
}

bool CObjectCommandRules::CanActOnOneObject() const {
    std::vector<const FolderRow*> rows = context_.SelectedRows();
    // An OID of at least 1 excludes the root (0) and the negative ids of rows that are no objects.
    return WorkspaceOpen() && rows.size() == 1 && rows.front()->oid >= 1;
}

bool CObjectCommandRules::CanCopy() const {
    // Without a selection the folder the view shows is what is copied.
    return CanActOnRows() ||
           (WorkspaceOpen() && context_.SelectedRows().empty() && context_.ShownFolder() > 0);
}

bool CObjectCommandRules::CanActOnRows() const {
    std::vector<const FolderRow*> rows = context_.SelectedRows();
    // Every selected row needs an OID of at least 1. The emptiness test keeps all_of from
    // answering true for no rows.
    return WorkspaceOpen() && !rows.empty() &&
           std::all_of(rows.begin(), rows.end(),
                       [](const FolderRow* row) { return row->oid >= 1; });
}

bool CObjectCommandRules::CanActOnObjects() const {
    if (!WorkspaceOpen() || !HasRows()) {
        return false;
    }
    std::vector<const FolderRow*> rows = context_.SelectedRows();
    return std::all_of(rows.begin(), rows.end(), [&](const FolderRow* row) {
        // Each row must both be an object (OID of at least 1) and derive from "FolderItem".
        return row->oid >= 1 && RowDerives(*row, "FolderItem");
    });
}

bool CObjectCommandRules::CanActOnFile() const {
    std::vector<const FolderRow*> rows = context_.SelectedRows();
    return WorkspaceOpen() && rows.size() == 1 && RowDerives(*rows.front(), "File");
}

bool CObjectCommandRules::CanFindOnDiagram() const {
    std::vector<const FolderRow*> rows = context_.SelectedRows();
    // The selection must be exactly one row. Otherwise front() would not be a meaningful answer.
    return WorkspaceOpen() && rows.size() == 1 && IsPipe(*rows.front());
}

bool CObjectCommandRules::CanPaste() const {
    return WorkspaceOpen() && context_.CanPasteClipboard();
}

bool CObjectCommandRules::CanPasteFromPackage() const {
    // Needs a target folder and the package format on the system clipboard. The view's own
    // clipboard test is not asked.
    return CanFileIntoTarget() && platform::CurrentClipboard().HasFormat(kPackageClipboardFormat);
}

bool CObjectCommandRules::DocumentsOnly(bool datasheetsOnly) const {
    if (!WorkspaceOpen() || !HasRows()) {
        return false;
    }
    std::vector<const FolderRow*> rows = context_.SelectedRows();
    return std::all_of(rows.begin(), rows.end(), [&](const FolderRow* row) {
        // With `datasheetsOnly` false a row passes as a datasheet or a diagram. With it true only
        // datasheets pass.
        return IsDatasheet(*row) || (!datasheetsOnly && IsDiagram(*row));
    });
}

bool CObjectCommandRules::CanUseVersion(std::int32_t version, bool datasheetsOnly) const {
    if (!DocumentsOnly(datasheetsOnly)) {
        return false;
    }
    // Version 1 always exists, so it needs no status read and no server call.
    if (version == 1) {
        return true;
    }
    std::optional<DocumentStatus> status = SelectedDocumentStatus();
    return status && HasVersion(*status, version);
}

bool CObjectCommandRules::CanTakeReviewStep(long action) const {
    if (!DocumentsOnly()) {
        return false;
    }
    // Statuses are read one row at a time in list order, and the first row that allows the step
    // answers true. A failed read answers false at once, even if a later row would have allowed
    // the step.
    for (const FolderRow* row : context_.SelectedRows()) {
        DocumentStatus status;
        HRESULT hr = IsDatasheet(*row) ? Document().GetDatasheetStatus({row->oid}, status)
                                       : Document().GetDocumentStatus({row->oid}, status);
        if (Failed(hr)) {
            platform::GetErrorInfo();
            return false;
        }
        if (AllowsStep(status, action)) {
            return true;
        }
    }
    return false;
}

bool CObjectCommandRules::OneDocumentOfKind(bool datasheet) const {
    std::vector<const FolderRow*> rows = context_.SelectedRows();
    return WorkspaceOpen() && rows.size() == 1 &&
           (datasheet ? IsDatasheet(*rows.front()) : IsDiagram(*rows.front()));
}

bool CObjectCommandRules::HasFramework() const {
    // Needs an open workspace and a session integration mode above 1.
    return WorkspaceOpen() && Document().Host().Session().integrationMode > 1;
}

bool CObjectCommandRules::CanRelease() const {
    if (!HasFramework() || !HasRows()) {
        return false;
    }
    std::vector<const FolderRow*> rows = context_.SelectedRows();
    return std::all_of(rows.begin(), rows.end(), [&](const FolderRow* row) {
        return row->oid >= 1 && RowDerives(*row, "ReleasableItem");
    });
}

// With nothing selected it is the main menu's "&Publish...": the user chooses what to publish.
bool CObjectCommandRules::CanPublish() const {
    return HasFramework() && (!HasRows() || DocumentsOnly());
}

bool CObjectCommandRules::CanRetrieve() const {
    // OneRow guarantees that front() exists. The class must equal "RetrievableFolder" exactly;
    // derived classes do not count.
    return HasFramework() && OneRow() &&
           ClassOf(*context_.SelectedRows().front()) == "RetrievableFolder";
}
