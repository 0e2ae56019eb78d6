/*
 * Checks commands of the folder view on a workspace holding only its root folder. SetUp creates a
 * new workspace, closes the demo one and opens the new one, then points the recording explorer
 * frame's tree folder at the root and shows folder 0 in a freshly opened folder view. Each test
 * runs one command through the view's command table and reads the root's members from the store,
 * expecting the single new object, folder or imported package object there.
 */
#include "platform/component_registry.h"
#include "server/component_names.h"
#include "server/package_components.h"
#include "tests/support/dialog_script.h"
#include "tests/support/scripted_selectors.h"
#include "tests/views/views/view_fixture.h"
#include "views/common/view_command_ids.h"
#include "workspace_server/packages/package_import_dialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

namespace ids = view_command_ids;
using test_support::ViewFixture;
using workspace_server::Oid;

// A workspace just created holds its root folder alone: the folder view shows the root,
// which is selected in the folder tree, and everything the user makes goes into it.
class EmptyWorkspaceViewTest : public ViewFixture {
protected:
    void SetUp() override {
        ViewFixture::SetUp();
        catalog->Create("Fresh Plant");
        // The demo workspace is closed first, then the new one is opened as at startup; the
        // assertion confirms the switch.
        frame->session.OnFileCloseWorkspace();
        frame->session.OpenAtStartup(std::string("Fresh Plant"));
        ASSERT_EQ(frame->session.workspaceName, "Fresh Plant") << ShownErrors();
        // The explorer frame reports the root of the new workspace as the tree's folder, as the
        // tree would after opening.
        explorer.treeFolder = TreeFolder{0, "Fresh Plant", true, ""};
        view = &OpenFolderView();
        // Request OID 0 stands for the root; RootMembers asks the store by the store's own root
        // OID instead.
        view->OnUpdate(update_kinds::kShowFolder, UpdateHint{0, "", {}});
    }

    std::vector<workspace_server::ObjectRecord> RootMembers() {
        return Store().Folders().Members(Store().RootFolder());
    }
    bool Enabled(int id) { return view->Commands().Update(id).enabled; }

    CVXFolderView* view = nullptr;
};

TEST_F(EmptyWorkspaceViewTest, CreateWithTheRootSelectedFilesTheObjectInTheRoot) {
    // Replaces the class selector for this test with one that chooses Drum, so creating needs no
    // user input.
    test_support::Scripted<test_support::ScriptedClassSelector> selector{
        component_names::kClassSelector, test_support::ScriptedClassSelector::Choosing("Drum")};
    ASSERT_TRUE(Enabled(ids::kObjectCreate));
    ASSERT_TRUE(view->Commands().Dispatch(ids::kObjectCreate));
    EXPECT_TRUE(user.MessageTexts().empty());
    std::vector<workspace_server::ObjectRecord> members = RootMembers();
    ASSERT_EQ(members.size(), 1u) << ShownErrors();
    EXPECT_EQ(members[0].className, "Drum");
    EXPECT_EQ(ErrorsShown(), 0u) << ShownErrors();
}

TEST_F(EmptyWorkspaceViewTest, NewFolderFromTheListGoesIntoTheRoot) {
    ASSERT_TRUE(Enabled(ids::kNewFolder));
    ASSERT_TRUE(view->Commands().Dispatch(ids::kNewFolder));
    std::vector<workspace_server::ObjectRecord> members = RootMembers();
    ASSERT_EQ(members.size(), 1u) << ShownErrors();
    EXPECT_EQ(members[0].name, "New Folder");
    // The new folder is also announced once to the tree through the explorer frame, under its own
    // OID.
    ASSERT_EQ(explorer.treeUpdates.size(), 1u);
    EXPECT_EQ(explorer.treeUpdates[0].oid, members[0].oid);
}

TEST_F(EmptyWorkspaceViewTest, ImportPackageTakesThePackageIntoTheRoot) {
    // A package of one object, written by the package service of this workspace.
    std::shared_ptr<IVXPackageService> service;
    // The package is written by the registered package service, the same component kind the import
    // goes through.
    ASSERT_EQ(platform::ComponentRegistry::Instance().CreateInstance(
                  component_names::kPackageService, service),
              S_OK);
    const Oid pump = Store().Objects().Create({"CentrifugalPump", "P-900"}, Author());
    ASSERT_EQ(service->AddObject(pump), S_OK);
    const std::string file = (dir / "pump.vxpkg").string();
    platform::VariantArray options(1);
    // One option for each export setting position counting from one: the file path at the package
    // file position, empty variants elsewhere.
    for (std::int32_t position = 1; position <= kPackageExportSettingCount; ++position) {
        options.Append(position == kPackageFile ? platform::Variant(file) : platform::Variant());
    }
    std::string text;
    ASSERT_EQ(service->Export(frame->session.CurrentWorkspace(), options, "", text), S_OK);

    ASSERT_TRUE(Enabled(ids::kImportPackage));
    // Queued before the dialog opens, for the browse button to take as the chosen file.
    user.fileAnswers.push_back(file);
    // Registers what to do when the next import dialog shows: press browse, which takes the queued
    // file, then OK.
    test_support::OnNextDialog<workspace_server::PackageImportDialog>([](auto& shown) {
        QTest::mouseClick(shown.BrowseButton(), Qt::LeftButton);
        QTest::mouseClick(shown.OkButton(), Qt::LeftButton);
    });
    ASSERT_TRUE(view->Commands().Dispatch(ids::kImportPackage));
    EXPECT_EQ(ErrorsShown(), 0u) << ShownErrors();
    std::vector<workspace_server::ObjectRecord> members = RootMembers();
    ASSERT_EQ(members.size(), 1u) << ShownErrors();
    EXPECT_EQ(members[0].className, "CentrifugalPump");
    // The import makes a new object rather than filing the exported one, so the OIDs differ.
    EXPECT_NE(members[0].oid, pump);
}

TEST_F(EmptyWorkspaceViewTest, TheRootIsNoFolderAPackageCanHold) {
    // Package export of the shown folder is disabled when that folder is the root.
    EXPECT_FALSE(Enabled(ids::kExportFolderPackage));
}

} // namespace
