#pragma once

#include "platform/text.h"
#include "server/component_names.h"
#include "tests/document/session_fixture.h"
#include "tests/views/recording_explorer_frame.h"
#include "views/common/command_table.h"
#include "views/folder/commands/folder_view_commands.h"
#include "views/folder/commands/folder_view_context.h"
#include "views/folder/list/folder_row.h"
#include "workspace_server/ui/server_dialogs.h"

#include <memory>
#include <string>
#include <vector>

namespace test_support {

// A view over rows the test builds: its selection, shown folder, label edit and clipboard
// are whatever the test sets, and it records what the commands ask of it.
class TestFolderView : public IFolderViewContext {
public:
    TestFolderView(CZOVezazuzeDoc& document, IExplorerFrame& frame)
        : document_(document), frame_(frame) {}

    CZOVezazuzeDoc& Document() override { return document_; }
    IExplorerFrame& Frame() override { return frame_; }
    std::vector<const FolderRow*> SelectedRows() const override {
        std::vector<const FolderRow*> selected;
        for (std::size_t index : selection) {
            selected.push_back(&rows.at(index));
        }
        return selected;
    }
    const FolderRow* MarkedRow() const override {
        return selection.empty() ? nullptr : &rows.at(selection.front());
    }
    std::int32_t ShownFolder() const override { return shownFolder; }
    bool ShowsRootFolder() const override { return showsRoot && shownFolder == 0; }
    void RemoveRowItem(const FolderRow& row) override { removedItems.push_back(row.oid); }
    bool PassDeleteToLabelEdit() override {
        deleteKeysToLabel += labelEditing ? 1 : 0;
        return labelEditing;
    }
    void CopySelection() override { ++copies; }
    bool CanPasteClipboard() override { return clipboardPastes; }
    void PasteClipboard() override { ++pastes; }

    // Selects every row (in order) or the rows at the positions.
    void SelectAll() {
        selection.clear();
        for (std::size_t index = 0; index < rows.size(); ++index) {
            selection.push_back(index);
        }
    }

    std::vector<FolderRow> rows;
    std::vector<std::size_t> selection;
    std::int32_t shownFolder = 0;
    bool showsRoot = false; // with shownFolder 0: the root is shown rather than nothing
    bool labelEditing = false;
    bool clipboardPastes = false;
    std::vector<std::int32_t> removedItems;
    int deleteKeysToLabel = 0;
    int copies = 0;
    int pastes = 0;

private:
    CZOVezazuzeDoc& document_;
    IExplorerFrame& frame_;
};

// The demo workspace open in a session, a recording frame, the server's dialogs and a
// view whose rows the test builds from the demo's objects, with the object commands in
// its table.
class ObjectCommandsTest : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        workspace_server::RegisterServerDialogs();
        view = std::make_unique<TestFolderView>(frame->document, explorer);
        objectCommands = std::make_unique<CFolderViewCommands>(*view, commands);
        OpenDemo();
        frame->refreshes = 0;
    }

    void TearDown() override {
        objectCommands.reset();
        view.reset();
        SessionFixture::TearDown();
    }

    // A row of the list for a demo object, as the folder-contents reply describes it.
    FolderRow Row(const std::string& name, std::string kind = "Object", bool ebsOrSbs = false) {
        FolderRow row;
        row.oid = OidOf(name);
        row.className = Store().Objects().ClassName(row.oid);
        row.name = name;
        row.isShared = "False";
        row.kind = std::move(kind);
        row.ebsOrSbs = ebsOrSbs;
        return row;
    }

    // Shows the folder and lists the rows, all selected.
    void ShowAndSelect(const std::string& folder, std::vector<FolderRow> rows) {
        view->shownFolder = OidOf(folder);
        view->rows = std::move(rows);
        view->SelectAll();
    }

    bool Run(int id) { return commands.Dispatch(id); }
    bool Enabled(int id) { return commands.Update(id).enabled; }
    bool Exists(const std::string& name) { return !Store().Objects().FindByName(name).empty(); }
    bool Filed(const std::string& folder, const std::string& name) {
        return Store().Folders().Contains(OidOf(folder), OidOf(name));
    }
    std::vector<std::string> Messages() const { return user.MessageTexts(); }

    TreeFolder Tree(const std::string& name, std::string topLevel) {
        return TreeFolder{OidOf(name), name, false, std::move(topLevel)};
    }

    RecordingExplorerFrame explorer;
    CommandTable commands;
    std::unique_ptr<TestFolderView> view;
    std::unique_ptr<CFolderViewCommands> objectCommands;
};

} // namespace test_support
