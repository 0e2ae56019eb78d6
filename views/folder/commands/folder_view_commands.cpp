// Enabling of the object commands. Every command needs an open workspace; "rows" are the
// selected rows of the list, "tree" the folder selected in the folder tree, "shown" the
// folder the view shows.
//
// | commands                                | enabled when                                   |
// |-----------------------------------------|------------------------------------------------|
// | Create, Create Datasheet                | one row: its EBSorSBS is false; otherwise a    |
// |                                         | tree folder not under "Equipment by Type" or   |
// |                                         | "Information by Status" (the root counts)      |
// | Remove, Delete                          | shown none/-2 or "Folder": as Create, but the  |
// |                                         | tree folder must not be the root;              |
// |                                         | "DocumentFolder": the same, and the server's   |
// |                                         | CanDeleteFolder for the shown folder;          |
// |                                         | "PbsV2Container": PlantBreakdownApplies;       |
// |                                         | other classes: never. Remove also needs a      |
// |                                         | shown folder above 0                           |
// | Claim, UnClaim                          | one row that is not a folder row by its Kind   |
// | Copy..., Clone...                       | rows, each of a class derived from FolderItem  |
// | Add Object, Add File                    | the add target (below) is a "Folder" that is   |
// |                                         | ordinary, or its class passes the document's   |
// |                                         | add check; with one row, its EBSorSBS is false |
// | Add Diagram, Add Datasheet              | the add target is an ordinary "Folder", a      |
// |                                         | "DocumentFolder", or passes the add check      |
// | Folder (new)                            | the add target's class is "Folder"             |
// | Export Package (folder), Paste From     | a target folder (Paste From Package also needs |
// | Package, Import Package, Import XMpLant | package data on the clipboard)                 |
// | Copy As Package, Export (objects)       | rows, each with an OID of at least 1           |
// | Copy                                    | the same, or no rows and a shown folder        |
// | Paste                                   | the view's clipboard check                     |
// | Local Method                            | one row with an OID of at least 1              |
// | Attributes, Properties                  | one row with an OID of at least 1              |
// | Restricted, Set/Reset Governing Case    | rows, each a FolderItem                        |
// | Release, Publish, Retrieve, Auto        | not in the table until the engineering         |
// | Retrieve                                | framework comes: shown disabled                |
// | Copy/Remove Object Case                 | rows (one for Remove), each a FolderItem       |
// | Check Out, Check In, Undo, Save As      | one row of a class derived from "File"         |
// | Find on Diagram                         | one row of class "Pipe"                        |
// | Submit, Check, Issue, Withdraw          | only datasheets and diagrams selected, and one |
// |                                         | of them can take the step: submit with no      |
// |                                         | version under review, check with a submitted   |
// |                                         | and no checked one, issue with a checked one,  |
// |                                         | withdraw with either                           |
// | Open, Print: Current .. Issued          | only datasheets and diagrams selected; for a   |
// |                                         | stored version, one of them has it             |
// | Save: Current .. Issued                 | the same, with datasheets only                 |
// | Select Datasheet/Diagram to Compare     | one row of that kind                           |
// | Compare Datasheets/Diagrams             | one row of that kind and a first one chosen    |
// | plant breakdown 32925 to 32976          | always (the frame runs them)                   |
//
// The add target: the first selected row when it is a folder (ordinary unless its
// top-level folder is one of the two generated groupings), the tree folder when no row is
// selected, otherwise the shown folder. Folders are told by class derivation from
// "FolderBase" (or the Kind "FolderBase"), datasheets and diagrams from "Datasheet" and
// "Diagram", files from "File".
#include "views/folder/commands/folder_view_commands.h"

#include "foundation/com_exception.h"
#include "foundation/command_scope.h"
#include "platform/com_error.h"
#include "platform/text.h"
#include "platform/ui_host.h"
#include "platform/xml.h"
#include "views/common/command_table.h"
#include "views/common/explorer_frame.h"
#include "views/common/object_case_commands.h"
#include "views/common/update_hint.h"
#include "views/common/view_command_ids.h"
#include "views/folder/commands/add_file_dialog.h"
#include "views/folder/commands/folder_view_context.h"
#include "views/folder/commands/oid_selection.h"
#include "views/folder/list/folder_row.h"

#include <pugixml.hpp>

namespace ids = view_command_ids;
using oid_selection::OidArray;
using oid_selection::SelectionText;

namespace {

constexpr long kOpenBit = 0x08;
constexpr long kPrintBit = 0x80;
constexpr long kSaveBit = 0x800;

void ShowMessage(const std::string& text, platform::MessageIcon icon) {
    platform::CurrentUiHost().ShowMessage({text, "", icon, platform::MessageButtons::Ok});
}

// The end of an operation that shows its own failures: a failure only ends the command,
// and its error, shown already, is taken off the thread.
bool Completed(HRESULT hr) {
    if (Failed(hr)) {
        platform::GetErrorInfo();
        return false;
    }
    return true;
}

// The version (1 current, 2 submitted, 3 checked, 4 issued) that state texts name; the
// first test that holds wins: submitted, issued, checked.
std::int32_t VersionNamedIn(const std::vector<std::string>& texts) {
    auto any = [&](const char* word) {
        for (const std::string& text : texts) {
            if (text.find(word) != std::string::npos) {
                return true;
            }
        }
        return false;
    };
    return any("Submitted") ? 2 : any("Issued") ? 4 : any("Checked") ? 3 : 1;
}

// The "Data" texts of the nodes an XPath selects in an attribute reply.
std::vector<std::string> AttributeTexts(const std::string& reply, const char* xpath) {
    std::vector<std::string> texts;
    pugi::xml_document document;
    if (!platform::LoadXml(reply, document)) {
        return texts;
    }
    for (pugi::xpath_node node : document.select_nodes(xpath)) {
        texts.emplace_back(node.node().attribute("Data").value());
    }
    return texts;
}

HRESULT ReadAttributes(CZOVezazuzeDoc& document, std::int32_t oid, std::string& reply) {
    return document.GetObjectAttributes(oid, "", false, false, false, false, false, "", "", "", "",
                                        reply);
}

} // namespace

CFolderViewCommands::CFolderViewCommands(IFolderViewContext& context, CommandTable& commands)
    : context_(context), rules_(context) {
    AddTo(commands);
}

void CFolderViewCommands::AddTo(CommandTable& commands) {
    auto add = [&](int id, void (CFolderViewCommands::*handler)(),
                   bool (CObjectCommandRules::*rule)() const) {
        commands.Add(
            id, [this, handler] { (this->*handler)(); },
            [this, rule] {
                return CommandState{(rules_.*rule)(), false};
            });
    };
    using Rules = CObjectCommandRules;
    add(ids::kObjectCreate, &CFolderViewCommands::OnObjectCreate, &Rules::CanCreate);
    add(ids::kCreateDatasheet, &CFolderViewCommands::OnCreateDatasheet, &Rules::CanCreate);
    add(ids::kObjectCopy, &CFolderViewCommands::OnObjectCopy, &Rules::CanCopyObjects);
    add(ids::kObjectClone, &CFolderViewCommands::OnObjectClone, &Rules::CanCopyObjects);
    add(ids::kObjectClaim, &CFolderViewCommands::OnObjectClaim, &Rules::CanClaim);
    add(ids::kObjectUnClaim, &CFolderViewCommands::OnObjectUnClaim, &Rules::CanClaim);
    add(ids::kAddObject, &CFolderViewCommands::OnAddObject, &Rules::CanAddObjectOrFile);
    add(ids::kAddFile, &CFolderViewCommands::OnAddFile, &Rules::CanAddObjectOrFile);
    add(ids::kAddDiagram, &CFolderViewCommands::OnAddDiagram, &Rules::CanAddDocument);
    add(ids::kAddDatasheet, &CFolderViewCommands::OnAddDatasheet, &Rules::CanAddDocument);
    add(ids::kNewFolder, &CFolderViewCommands::OnNewFolder, &Rules::CanNewFolder);
    add(ids::kRemove, &CFolderViewCommands::OnObjectRemove, &Rules::CanRemove);
    add(ids::kDelete, &CFolderViewCommands::OnObjectDelete, &Rules::CanRemoveOrDelete);
    add(ids::kCopy, &CFolderViewCommands::OnEditCopy, &Rules::CanCopy);
    add(ids::kPaste, &CFolderViewCommands::OnEditPaste, &Rules::CanPaste);
    add(ids::kCopyAsPackage, &CFolderViewCommands::OnCopyAsPackage, &Rules::CanActOnRows);
    add(ids::kPasteFromPackage, &CFolderViewCommands::OnPasteFromPackage,
        &Rules::CanPasteFromPackage);
    add(ids::kExportFolderPackage, &CFolderViewCommands::OnExportFolderPackage,
        &Rules::CanExportFolder);
    add(ids::kExportObjectPackage, &CFolderViewCommands::OnExportObjectPackage,
        &Rules::CanActOnRows);
    add(ids::kImportPackage, &CFolderViewCommands::OnImportPackage, &Rules::CanFileIntoTarget);
    add(ids::kImportXMpLantFile, &CFolderViewCommands::OnImportXMpLantFile,
        &Rules::CanFileIntoTarget);
    add(ids::kFileCheckOut, &CFolderViewCommands::OnFileCheckOut, &Rules::CanActOnFile);
    add(ids::kFileCheckIn, &CFolderViewCommands::OnFileCheckIn, &Rules::CanActOnFile);
    add(ids::kFileUndoCheckOut, &CFolderViewCommands::OnFileUndoCheckOut, &Rules::CanActOnFile);
    add(ids::kFileSaveAs, &CFolderViewCommands::OnFileSaveAs, &Rules::CanActOnFile);
    add(ids::kCopyObjectCase, &CFolderViewCommands::OnCopyObjectCase, &Rules::CanActOnObjects);
    commands.Add(
        ids::kRemoveObjectCase, [this] { OnRemoveObjectCase(); },
        [this] {
            return CommandState{rules_.OneRow() && rules_.CanActOnObjects(), false};
        });
    add(ids::kRestrictedCase, &CFolderViewCommands::OnCaseCreateLocal, &Rules::CanActOnObjects);
    add(ids::kSetObjectGoverningCase, &CFolderViewCommands::OnSetObjectGoverningCase,
        &Rules::CanActOnObjects);
    add(ids::kResetObjectGoverningCase, &CFolderViewCommands::OnResetGoverningCase,
        &Rules::CanActOnObjects);
    add(ids::kAttributes, &CFolderViewCommands::OnObjectAttributes, &Rules::CanActOnOneObject);
    add(ids::kProperties, &CFolderViewCommands::OnObjectProperties, &Rules::CanActOnOneObject);
    add(ids::kLocalMethod, &CFolderViewCommands::OnLocalMethod, &Rules::CanActOnOneObject);
    add(ids::kFindOnDiagram, &CFolderViewCommands::OnFindOnDiagram, &Rules::CanFindOnDiagram);
    add(ids::kReleaseObjects, &CFolderViewCommands::OnRelease, &Rules::CanRelease);
    add(ids::kPublish, &CFolderViewCommands::OnPublish, &Rules::CanPublish);
    commands.Add(
        ids::kRetrieve, [this] { OnRetrieve(false); },
        [this] {
            return CommandState{rules_.CanRetrieve(), false};
        });
    commands.Add(
        ids::kAutoRetrieve, [this] { OnRetrieve(true); },
        [this] {
            return CommandState{rules_.CanRetrieve(), false};
        });

    const std::pair<int, long> reviewSteps[] = {{ids::kSubmitDocuments, kSubmitDocuments},
                                                {ids::kCheckDocuments, kCheckDocuments},
                                                {ids::kIssueDocuments, kIssueDocuments},
                                                {ids::kWithdrawDocuments, kWithdrawDocuments}};
    for (const auto& step : reviewSteps) {
        // Copied out: clang 14, which builds the fuzz targets, cannot capture a structured
        // binding.
        const long action = step.second;
        commands.Add(
            step.first, [this, action] { ReviewDocuments(action); },
            [this, action] {
                return CommandState{rules_.CanTakeReviewStep(action), false};
            });
    }
    for (std::int32_t version = 1; version <= 4; ++version) {
        const struct {
            int id;
            long bit;
        } uses[] = {{ids::kFirstOpenDocument, kOpenBit},
                    {ids::kFirstPrintDocument, kPrintBit},
                    {ids::kFirstSaveDocument, kSaveBit}};
        for (auto use : uses) {
            const bool datasheetsOnly = use.bit == kSaveBit;
            commands.Add(
                use.id + version - 1, [this, use, version] { UseDocuments(use.bit, version); },
                [this, version, datasheetsOnly] {
                    return CommandState{rules_.CanUseVersion(version, datasheetsOnly), false};
                });
        }
    }
    for (bool datasheet : {true, false}) {
        commands.Add(
            datasheet ? ids::kSelectDatasheetToCompare : ids::kSelectDiagramToCompare,
            [this, datasheet] { SelectToCompare(datasheet); },
            [this, datasheet] {
                return CommandState{rules_.OneDocumentOfKind(datasheet), false};
            });
        commands.Add(
            datasheet ? ids::kCompareDatasheets : ids::kCompareDiagrams,
            [this, datasheet] { CompareWithSelected(datasheet); },
            [this, datasheet] {
                const bool chosen =
                    datasheet ? firstDatasheet_.has_value() : firstDiagram_.has_value();
                return CommandState{chosen && rules_.OneDocumentOfKind(datasheet), false};
            });
    }
    for (int id = ids::kFirstPlantBreakdownItem; id <= ids::kLastPlantBreakdownItem; ++id) {
        commands.Add(id, [this, id] { context_.Frame().RunFrameCommand(id); });
    }
}

std::optional<std::int32_t> CFolderViewCommands::TargetFolder() {
    std::optional<std::int32_t> target = rules_.TargetFolder();
    if (!target) {
        ShowMessage("A Folder is not currently selected.  Please select a folder.",
                    platform::MessageIcon::Information);
    }
    return target;
}

std::vector<std::int32_t> CFolderViewCommands::SelectedOids() const {
    std::vector<std::int32_t> oids;
    for (const FolderRow* row : context_.SelectedRows()) {
        oids.push_back(row->oid);
    }
    return oids;
}

void CFolderViewCommands::RefreshViews() {
    context_.Frame().UpdateViews(update_kinds::kRefresh, UpdateHint{-1, "Refresh", {}});
}

void CFolderViewCommands::RefreshAllViewsAndTrees() {
    context_.Document().Host().RefreshAllViews();
}

void CFolderViewCommands::FileIntoFolder(std::optional<std::int32_t> targetFolder,
                                         const std::vector<std::int32_t>& oids) {
    if (context_.ShownFolder() == -2) {
        // A result list is no folder: it reloads and keeps its selected row.
        RefreshViews();
        return;
    }
    std::vector<std::int32_t> filed;
    for (std::int32_t oid : oids) {
        if (oid >= 1) {
            filed.push_back(oid);
        }
    }
    if (filed.empty() || !targetFolder || *targetFolder < 0) {
        return;
    }
    platform::ThrowIfFailed(
        context_.Document().AddObjectsToFolder(*targetFolder, SelectionText(filed)));
}

void CFolderViewCommands::OnObjectCreate() {
    RunCommandInScope("CVXFolderView::OnObjectCreate", [&](VXComException&) {
        std::optional<std::int32_t> target = TargetFolder();
        if (!target) {
            return;
        }
        std::int32_t created = context_.Document().ObjectCreate();
        if (created > 0) {
            FileIntoFolder(*target, {created});
        } else {
            platform::GetErrorInfo(); // cancelled, or shown by the document
        }
    });
}

void CFolderViewCommands::OnObjectCopy() {
    RunCommandInScope("CVXFolderView::OnObjectCopy", [&](VXComException&) { CopyOrClone(false); });
}

void CFolderViewCommands::OnObjectClone() {
    RunCommandInScope("CVXFolderView::OnObjectClone", [&](VXComException&) { CopyOrClone(true); });
}

void CFolderViewCommands::CopyOrClone(bool clone) {
    std::vector<std::int32_t> made;
    for (std::int32_t oid : SelectedOids()) {
        std::int32_t copy =
            clone ? context_.Document().ObjectClone(oid) : context_.Document().ObjectCopy(oid);
        if (copy <= 0) {
            platform::GetErrorInfo(); // shown by the document; the copies made stay filed
            break;
        }
        made.push_back(copy);
    }
    FileIntoFolder(rules_.ShownFolderTarget(), made);
}

void CFolderViewCommands::OnObjectClaim() {
    RunCommandInScope("CVXFolderView::OnObjectClaim", [&](VXComException&) {
        std::vector<std::int32_t> oids = SelectedOids();
        if (oids.size() != 1) {
            return;
        }
        std::int32_t claimed = context_.Document().ClaimObject(oids.front(), nullptr);
        if (claimed <= 0) {
            platform::GetErrorInfo(); // cancelled, or shown by the document
            return;
        }
        if (claimed == oids.front()) {
            RefreshViews(); // the object itself is claimed now
        } else if (std::optional<std::int32_t> shown = rules_.ShownFolderTarget()) {
            FileIntoFolder(shown, {claimed});
        } else {
            context_.Frame().UpdateViewsOfKind(kFilterViewKind, update_kinds::kRefresh,
                                               UpdateHint{-1, "Refresh", {}});
        }
    });
}

void CFolderViewCommands::OnObjectUnClaim() {
    RunCommandInScope("CVXFolderView::OnObjectUnClaim", [&](VXComException&) {
        std::vector<std::int32_t> oids = SelectedOids();
        if (oids.size() == 1 && Completed(context_.Document().UnClaimObject(oids.front()))) {
            // The object stays where it is; its claim columns change.
            RefreshViews();
        }
    });
}

void CFolderViewCommands::OnCreateDatasheet() {
    RunCommandInScope("CVXFolderView::OnCreateDatasheet", [&](VXComException&) {
        std::optional<std::int32_t> target = TargetFolder();
        if (!target) {
            return;
        }
        std::vector<std::int32_t> datasheets;
        if (Completed(context_.Document().CreateDatasheets(SelectedOids(), datasheets))) {
            FileIntoFolder(*target, datasheets);
        }
    });
}

void CFolderViewCommands::OnAddObject() {
    RunCommandInScope("CVXFolderView::OnAddObject",
                      [&](VXComException&) { AddSelectedObjects("FolderItem"); });
}

void CFolderViewCommands::OnAddDiagram() {
    RunCommandInScope("CVXFolderView::OnAddDiagram",
                      [&](VXComException&) { AddSelectedObjects("Diagram"); });
}

void CFolderViewCommands::OnAddDatasheet() {
    RunCommandInScope("CVXFolderView::OnAddDatasheet",
                      [&](VXComException&) { AddSelectedObjects("DATASHEET"); });
}

void CFolderViewCommands::AddSelectedObjects(const char* className) {
    std::optional<std::int32_t> target = TargetFolder();
    if (!target) {
        return;
    }
    std::string selection;
    platform::ThrowIfFailed(
        context_.Document().SelectFilteredObject(className, "", selection, -1, 0));
    if (!selection.empty()) {
        platform::ThrowIfFailed(context_.Document().AddObjectsToFolder(*target, selection));
    }
}

void CFolderViewCommands::OnAddFile() {
    RunCommandInScope("CVXFolderView::OnAddFile", [&](VXComException&) {
        std::optional<std::int32_t> target = TargetFolder();
        if (!target) {
            return;
        }
        std::optional<std::string> path = ChooseFileToAdd();
        if (!path) {
            return;
        }
        std::int32_t added = context_.Document().AddFile(*path);
        if (added > 0) {
            FileIntoFolder(*target, {added});
        } else {
            platform::GetErrorInfo(); // shown by the document
        }
    });
}

void CFolderViewCommands::OnNewFolder() {
    RunCommandInScope("CVXFolderView::OnNewFolder", [&](VXComException&) {
        std::optional<std::int32_t> target = TargetFolder();
        if (!target) {
            return;
        }
        const char* name = "New Folder";
        std::int32_t folder = context_.Document().NewFolder("Folder", name, *target);
        if (folder <= 0) {
            platform::GetErrorInfo(); // shown by the document
            return;
        }
        pugi::xml_document notice;
        pugi::xml_node info = notice.append_child("info");
        info.append_attribute("class") = "Folder";
        info.append_attribute("label") = name;
        context_.Frame().UpdateFolderTree(update_kinds::kNewFolder, UpdateHint{folder, "", info});
    });
}

void CFolderViewCommands::OnObjectRemove() {
    RunCommandInScope("CVXFolderView::OnObjectRemove", [&](VXComException&) {
        if (context_.PassDeleteToLabelEdit() || context_.Frame().PassDeleteToTreeLabelEdit()) {
            return;
        }
        const std::int32_t shown = context_.ShownFolder();
        std::vector<const FolderRow*> rows = context_.SelectedRows();
        if (!rows.empty()) {
            for (const FolderRow* row : rows) {
                HRESULT hr = context_.Document().RemoveFromFolder(shown, OidArray({row->oid}),
                                                                  FailurePolicy::None);
                if (hr == E_ACCESSDENIED) {
                    // Told in the owner rule's words alone, not the server's as well.
                    platform::GetErrorInfo();
                    ShowMessage("Only Owner of Object May Remove Object",
                                platform::MessageIcon::Warning);
                    return;
                }
                platform::ThrowIfFailed(hr);
                context_.RemoveRowItem(*row);
            }
        } else if (shown > 0) {
            Completed(context_.Document().DeleteFoldersOnly(shown));
        }
        RefreshAllViewsAndTrees();
    });
}

void CFolderViewCommands::OnObjectDelete() {
    RunCommandInScope("CVXFolderView::OnObjectDelete", [&](VXComException&) {
        const std::int32_t shown = context_.ShownFolder();
        std::string question =
            "This action will permanently delete the selected objects from the workspace.\n";
        if (shown > 0) {
            question += "The contents of any folders selected will also be destroyed.\n";
        }
        question += "Do you want to continue ?";
        if (platform::CurrentUiHost().ShowMessage(
                {question, "", platform::MessageIcon::Question, platform::MessageButtons::YesNo}) !=
            platform::MessageResult::Yes) {
            return;
        }
        CZOVezazuzeDoc& document = context_.Document();
        std::vector<const FolderRow*> rows = context_.SelectedRows();
        // A failing call ends the deletions; the views are refreshed all the same, since
        // what was deleted before it is gone.
        auto deleteSelection = [&] {
            if (rows.empty()) {
                if (shown > 0) {
                    Completed(document.DeleteFolderAndContents(*OidArray({shown})));
                }
                return;
            }
            std::vector<std::int32_t> objects;
            for (const FolderRow* row : rows) {
                if (rules_.IsFolder(*row)) {
                    if (!Completed(document.DeleteFolderAndContents(*OidArray({row->oid})))) {
                        return;
                    }
                } else if (platform::IEquals(row->className, "GlobalsClass")) {
                    // The globals stay in the workspace; they only leave the folder (a result
                    // list has none to leave).
                    if (shown > 0 &&
                        !Completed(document.RemoveFromFolder(shown, OidArray({row->oid})))) {
                        return;
                    }
                } else if (row->oid > 0) {
                    objects.push_back(row->oid);
                    context_.Frame().CloseAttributesView(row->oid);
                }
            }
            if (!objects.empty()) {
                std::shared_ptr<platform::VariantArray> array = OidArray(objects);
                Completed(document.DeleteObjects(platform::Variant(array)));
            }
        };
        deleteSelection();
        RefreshAllViewsAndTrees();
    });
}

void CFolderViewCommands::OnEditCopy() {
    RunCommandInScope("CVXFolderView::OnEditCopy",
                      [&](VXComException&) { context_.CopySelection(); });
}

void CFolderViewCommands::OnEditPaste() {
    RunCommandInScope("CVXFolderView::OnEditPaste", [&](VXComException&) {
        if (context_.SelectedRows().size() == 1) {
            context_.PasteClipboard();
        } else {
            context_.Frame().PasteIntoTreeFolder();
        }
    });
}

void CFolderViewCommands::OnRelease() {
    RunCommandInScope("CVXFolderView::OnRelease", [&](VXComException&) {
        Completed(context_.Document().ReleaseObjects(SelectedOids()));
    });
}

void CFolderViewCommands::OnPublish() {
    RunCommandInScope("CVXFolderView::OnPublish", [&](VXComException&) {
        Completed(context_.Document().PublishDocuments(SelectedOids()));
    });
}

void CFolderViewCommands::OnRetrieve(bool automatic) {
    std::vector<std::int32_t> oids = SelectedOids();
    if (oids.size() == 1) {
        context_.Document().RetrieveFolder(oids.front(), automatic); // reports its own failures
    }
}

void CFolderViewCommands::OnCopyAsPackage() {
    RunCommandInScope("CVXFolderView::OnCopyAsPackage", [&](VXComException&) {
        Completed(context_.Document().CopyAsPackage(SelectedOids()));
    });
}

void CFolderViewCommands::OnPasteFromPackage() {
    RunCommandInScope("CVXFolderView::OnPasteFromPackage", [&](VXComException&) {
        if (std::optional<std::int32_t> target = TargetFolder()) {
            platform::ThrowIfFailed(context_.Document().PasteFromPackage(*target));
            RefreshAllViewsAndTrees();
        }
    });
}

void CFolderViewCommands::OnExportFolderPackage() {
    RunCommandInScope("CVXFolderView::OnExportFolderPackage", [&](VXComException&) {
        std::optional<std::int32_t> target = TargetFolder();
        if (!target) {
            return;
        }
        // The package dialog suggests a file named after what is exported.
        platform::Variant name;
        std::vector<const FolderRow*> rows = context_.SelectedRows();
        std::optional<TreeFolder> tree = context_.Frame().SelectedTreeFolder();
        if (!rows.empty() && rows.front()->oid == *target) {
            name = platform::Variant(rows.front()->name);
        } else if (tree && tree->oid == *target) {
            name = platform::Variant(tree->name);
        }
        ExportObjects({*target}, name);
    });
}

void CFolderViewCommands::OnExportObjectPackage() {
    RunCommandInScope("CVXFolderView::OnExportObjectPackage", [&](VXComException&) {
        std::vector<const FolderRow*> rows = context_.SelectedRows();
        platform::Variant name;
        if (rows.size() == 1) {
            name = platform::Variant(rows.front()->name);
        }
        ExportObjects(SelectedOids(), name);
    });
}

void CFolderViewCommands::ExportObjects(const std::vector<std::int32_t>& oids,
                                        const platform::Variant& name) {
    std::optional<ExportedPackage> exported;
    platform::ThrowIfFailed(context_.Document().ExportPackage(oids, name, exported));
    if (!exported) {
        return; // cancelled, or the service's message was shown
    }
    std::string text = "Exported ";
    if (std::optional<std::int32_t> count = exported->objectCount) {
        text += platform::Format("%d %s", *count, *count == 1 ? "object" : "objects");
    } else {
        text += "the package";
    }
    if (!exported->file.empty()) {
        text += " to " + exported->file;
    }
    context_.Frame().SetStatusText(text);
}

void CFolderViewCommands::OnImportPackage() {
    RunCommandInScope("CVXFolderView::OnImportPackage", [&](VXComException&) {
        if (std::optional<std::int32_t> target = TargetFolder()) {
            platform::ThrowIfFailed(context_.Document().ImportPackage(*target));
            RefreshAllViewsAndTrees();
        }
    });
}

void CFolderViewCommands::OnImportXMpLantFile() {
    RunCommandInScope("CVXFolderView::OnImportXMpLantFile", [&](VXComException&) {
        if (std::optional<std::int32_t> target = TargetFolder()) {
            if (Completed(context_.Document().ImportXMpLantFile(*target))) {
                RefreshAllViewsAndTrees();
            }
        }
    });
}

void CFolderViewCommands::OnFileCheckOut() {
    RunCommandInScope("CVXFolderView::OnFileCheckOut", [&](VXComException&) {
        for (const auto& [oid, name] : SelectedNamedOids()) {
            std::string workingCopy;
            if (Completed(context_.Document().CheckoutFile(oid, workingCopy))) {
                context_.Frame().SetStatusText("Checked out \"" + name + "\" to " + workingCopy);
            }
        }
    });
}

void CFolderViewCommands::OnFileCheckIn() {
    EndCheckOuts("CVXFolderView::OnFileCheckIn", &CZOVezazuzeDoc::CheckinFile, "Checked in");
}

void CFolderViewCommands::OnFileUndoCheckOut() {
    EndCheckOuts("CVXFolderView::OnFileUndoCheckOut", &CZOVezazuzeDoc::UndoFileCheckOut,
                 "Undid the check-out of");
}

void CFolderViewCommands::EndCheckOuts(const char* operation,
                                       HRESULT (CZOVezazuzeDoc::*step)(std::int32_t),
                                       const char* done) {
    RunCommandInScope(operation, [&](VXComException&) {
        for (const auto& [oid, name] : SelectedNamedOids()) {
            if (Completed((context_.Document().*step)(oid))) {
                context_.Frame().SetStatusText(std::string(done) + " \"" + name + "\"");
            }
        }
    });
}

std::vector<std::pair<std::int32_t, std::string>> CFolderViewCommands::SelectedNamedOids() const {
    std::vector<std::pair<std::int32_t, std::string>> named;
    for (const FolderRow* row : context_.SelectedRows()) {
        named.emplace_back(row->oid, row->name);
    }
    return named;
}

void CFolderViewCommands::OnFileSaveAs() {
    RunCommandInScope("CVXFolderView::OnFileSaveAs", [&](VXComException&) {
        std::vector<std::int32_t> oids = SelectedOids();
        if (oids.size() != 1) {
            return;
        }
        std::optional<std::string> folder =
            platform::CurrentUiHost().ChooseFolder("Specify a folder", "");
        if (folder) {
            Completed(context_.Document().GetFile(oids.front(), *folder));
        }
    });
}

void CFolderViewCommands::OnCopyObjectCase() {
    RunCommandInScope("CVXFolderView::OnCopyObjectCase", [&](VXComException&) {
        Completed(context_.Document().ObjectCaseCopy(SelectedOids()));
    });
}

void CFolderViewCommands::OnRemoveObjectCase() {
    RunCommandInScope("CVXFolderView::OnRemoveObjectCase", [&](VXComException&) {
        std::vector<std::int32_t> oids = SelectedOids();
        if (oids.size() == 1) {
            Completed(context_.Document().ObjectCaseRemove(oids.front()));
        }
    });
}

void CFolderViewCommands::OnCaseCreateLocal() {
    object_case_commands::CreateRestrictedCase(context_.Document(), context_.Frame(), nullptr,
                                               SelectedOids());
}

void CFolderViewCommands::OnSetObjectGoverningCase() {
    object_case_commands::SetGoverningCase(context_.Document(), context_.Frame(), SelectedOids());
}

void CFolderViewCommands::OnResetGoverningCase() {
    object_case_commands::ResetGoverningCase(context_.Document(), context_.Frame(), SelectedOids());
}

void CFolderViewCommands::OnObjectAttributes() {
    std::vector<std::int32_t> oids = SelectedOids();
    if (oids.size() == 1) {
        context_.Frame().OpenView(kAttributesViewKind, oids.front());
    }
}

void CFolderViewCommands::OnObjectProperties() {
    RunCommandInScope("CVXFolderView::OnObjectProperties", [&](VXComException&) {
        std::vector<std::int32_t> oids = SelectedOids();
        if (oids.size() == 1) {
            Completed(context_.Document().ShowObjectProperties(oids.front()));
        }
    });
}

void CFolderViewCommands::OnLocalMethod() {
    RunCommandInScope("CVXFolderView::OnLocalMethod", [&](VXComException&) {
        std::vector<std::int32_t> oids = SelectedOids();
        if (oids.size() == 1) {
            Completed(context_.Document().RunLocalMethod(oids.front()));
        }
    });
}

void CFolderViewCommands::OnFindOnDiagram() {
    RunCommandInScope("CVXFolderView::OnFindOnDiagram", [&](VXComException&) {
        std::vector<std::int32_t> oids = SelectedOids();
        if (oids.size() == 1) {
            platform::ThrowIfFailed(context_.Document().LocatePipe(oids.front()));
        }
    });
}

void CFolderViewCommands::ReviewDocuments(long action) {
    RunCommandInScope("CVXFolderView::OnProcessDocuments", [&](VXComException&) {
        std::vector<std::int32_t> datasheets = rules_.SelectedDatasheets();
        std::vector<std::int32_t> diagrams = rules_.SelectedDiagrams();
        if (!datasheets.empty()) {
            platform::ThrowIfFailed(
                context_.Document().ProcessDatasheets(datasheets, action, nullptr, nullptr));
        }
        if (!diagrams.empty()) {
            platform::ThrowIfFailed(
                context_.Document().ProcessDiagrams(diagrams, action, nullptr, nullptr));
        }
    });
}

void CFolderViewCommands::UseDocuments(long firstBit, std::int32_t version) {
    RunCommandInScope("CVXFolderView::OnOpenPrintDocuments", [&](VXComException&) {
        const long bits = firstBit << (version - 1);
        std::vector<std::int32_t> datasheets = rules_.SelectedDatasheets();
        if (firstBit == kSaveBit) {
            Completed(context_.Document().SaveDatasheets(datasheets, bits));
            return;
        }
        if (!datasheets.empty()) {
            platform::ThrowIfFailed(context_.Document().OpenPrintDatasheets(datasheets, bits));
        }
        std::vector<std::int32_t> diagrams = rules_.SelectedDiagrams();
        if (!diagrams.empty()) {
            platform::ThrowIfFailed(context_.Document().OpenPrintDiagrams(diagrams, bits));
        }
    });
}

std::optional<std::int32_t> CFolderViewCommands::TreeFolderVersion() {
    std::optional<TreeFolder> tree = context_.Frame().SelectedTreeFolder();
    if (!tree) {
        ShowMessage("Cannot find the selected folder", platform::MessageIcon::Warning);
        return std::nullopt;
    }
    // The folder's document state: its MetaData when it has one, else its name (the
    // status folders are named after the states).
    std::vector<std::string> state;
    if (tree->oid > 0) {
        std::string reply;
        if (!Completed(ReadAttributes(context_.Document(), tree->oid, reply))) {
            return std::nullopt;
        }
        state = AttributeTexts(reply, "//Attribute[@Name='MetaData']/String[@Data]");
        if (state.empty()) {
            state = AttributeTexts(
                reply, "//Attribute[@Name='Name' or @Name='DisplayName']/String[@Data]");
        }
    }
    if (state.empty()) {
        state.push_back(tree->name);
    }
    return VersionNamedIn(state);
}

void CFolderViewCommands::SelectToCompare(bool datasheet) {
    RunCommandInScope(datasheet ? "CVXFolderView::OnSelectDatasheetToCompare"
                                : "CVXFolderView::OnSelectDiagramToCompare",
                      [&](VXComException&) {
                          std::vector<std::int32_t> oids = SelectedOids();
                          std::optional<std::int32_t> version = TreeFolderVersion();
                          if (oids.size() != 1 || !version) {
                              return;
                          }
                          (datasheet ? firstDatasheet_ : firstDiagram_) =
                              DocumentVersionRef{oids.front(), *version};
                      });
}

void CFolderViewCommands::CompareWithSelected(bool datasheet) {
    RunCommandInScope(
        datasheet ? "CVXFolderView::OnCompareDatasheets" : "CVXFolderView::OnCompareDiagrams",
        [&](VXComException&) {
            std::optional<DocumentVersionRef> first = datasheet ? firstDatasheet_ : firstDiagram_;
            std::vector<std::int32_t> oids = SelectedOids();
            std::optional<std::int32_t> version = TreeFolderVersion();
            if (!first || oids.size() != 1 || !version) {
                return;
            }
            Completed(context_.Document().CompareSelectedDocuments(
                *first, DocumentVersionRef{oids.front(), *version},
                datasheet ? "Datasheet" : "Diagram"));
        });
}

void CFolderViewCommands::OpenObject(const FolderRow& row) {
    RunCommandInScope("CVXFolderView::OnDblclkList", [&](VXComException&) {
        CZOVezazuzeDoc& document = context_.Document();
        IExplorerFrame& frame = context_.Frame();
        if (rules_.RowDerives(row, "FolderBase")) {
            document.ShowFolder(row.oid);
            frame.SelectTreeFolder(row.oid);
        } else if (rules_.IsPipe(row)) {
            frame.OpenView(kPipeViewKind, row.oid);
        } else if (rules_.IsDiagram(row)) {
            // The diagram opens in the state its metadata names.
            std::string reply;
            if (!Completed(ReadAttributes(document, row.oid, reply))) {
                return;
            }
            std::int32_t version = VersionNamedIn(
                AttributeTexts(reply, "//Attribute[@Name='MetaData']/String[@Data]"));
            platform::ThrowIfFailed(
                document.OpenPrintDiagrams({row.oid}, kOpenBit << (version - 1)));
        } else if (rules_.RowDerives(row, "DrawingTemplate")) {
            document.SpawnExecution("Diagram", std::to_string(row.oid));
        } else if (rules_.IsDatasheet(row)) {
            // A datasheet opens in the datasheet editor in its current version.
            platform::ThrowIfFailed(document.OpenPrintDatasheets({row.oid}, kOpenBit));
        } else {
            frame.OpenView(kAttributesViewKind, row.oid);
        }
    });
}
