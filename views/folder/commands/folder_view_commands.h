#pragma once

#include "document/vx_explorer_doc.h"
#include "views/folder/commands/object_command_rules.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class CommandTable;
class IFolderViewContext;
struct FolderRow;

// The object commands of the folder view, which the filter view and the pipe view carry
// too: each turns the selection of its view into the arguments of a document operation,
// files new objects into the target folder and refreshes the views. The handlers run in
// error scopes named after the folder view's handlers and show server errors in the error
// display; their update handlers follow `CObjectCommandRules`.
class CFolderViewCommands {
public:
    // Adds every object command to the view's table with its handler and update handler.
    CFolderViewCommands(IFolderViewContext& context, CommandTable& commands);

    // A double click on a row: shows a folder, opens a pipe, a diagram in its state, a
    // drawing template or a datasheet, or the attributes of anything else.
    void OpenObject(const FolderRow& row);

    // Files new objects into a folder (0 the root; nothing without one): only OIDs of at
    // least 1. A view that shows no folder (-2) files nothing and has the views refresh
    // instead.
    void FileIntoFolder(std::optional<std::int32_t> targetFolder,
                        const std::vector<std::int32_t>& oids);

private:
    void AddTo(CommandTable& commands);
    // The folder to file into, or the message that none is selected.
    std::optional<std::int32_t> TargetFolder();
    std::vector<std::int32_t> SelectedOids() const;
    // The version that the folder selected in the tree stands for (the comparisons), or the
    // message that there is none.
    std::optional<std::int32_t> TreeFolderVersion();
    void RefreshViews();
    void RefreshAllViewsAndTrees();

    void OnObjectCreate();
    void OnObjectCopy();
    void OnObjectClone();
    void CopyOrClone(bool clone);
    void OnObjectClaim();
    void OnObjectUnClaim();
    void OnCreateDatasheet();
    void OnAddObject();
    void OnAddDiagram();
    void OnAddDatasheet();
    void AddSelectedObjects(const char* className);
    void OnAddFile();
    void OnNewFolder();
    void OnObjectRemove();
    void OnObjectDelete();
    void OnEditCopy();
    void OnEditPaste();
    void OnCopyAsPackage();
    void OnPasteFromPackage();
    void OnExportFolderPackage();
    void OnExportObjectPackage();
    void OnImportPackage();
    void OnImportXMpLantFile();
    void OnFileCheckOut();
    void OnFileCheckIn();
    void OnFileUndoCheckOut();
    // Check-in and undo: the step for each selected file, told in the status bar as
    // `done` followed by the file's name.
    void EndCheckOuts(const char* operation, HRESULT (CZOVezazuzeDoc::*step)(std::int32_t),
                      const char* done);
    // The selected rows' OIDs and names, taken before a step refreshes the list.
    std::vector<std::pair<std::int32_t, std::string>> SelectedNamedOids() const;
    // Exports the objects into a package and tells the status bar what was written.
    void ExportObjects(const std::vector<std::int32_t>& oids, const platform::Variant& name);
    void OnFileSaveAs();
    void OnCopyObjectCase();
    void OnRemoveObjectCase();
    void OnCaseCreateLocal();
    void OnSetObjectGoverningCase();
    void OnResetGoverningCase();
    void OnObjectAttributes();
    void OnObjectProperties();
    void OnLocalMethod();
    void OnFindOnDiagram();
    void OnRelease();
    void OnPublish();
    void OnRetrieve(bool automatic);
    void ReviewDocuments(long action);
    // Opens (0x08), prints (0x80) or saves (0x800) the selected documents in a version.
    void UseDocuments(long firstBit, std::int32_t version);
    void SelectToCompare(bool datasheet);
    void CompareWithSelected(bool datasheet);

    IFolderViewContext& context_;
    CObjectCommandRules rules_;
    // The first document of a comparison, by kind.
    std::optional<DocumentVersionRef> firstDatasheet_;
    std::optional<DocumentVersionRef> firstDiagram_;
};
