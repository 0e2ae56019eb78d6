/*
 * Tests how the main frame's folder and filter trees, its views and its commands work together,
 * over a copy of the demo workspace opened in SetUp. Choosing a tree entry opens a view, or reuses
 * one, and shows the folder or filter there; commands go to the focused pane or to the active
 * view. Catalog changes reach the views through NotifyObjectChanged, through server events and
 * through the closing of the workspace. Copies are read back from a memory clipboard installed for
 * each test, and parameter tables run settings commands and two-view layouts through single test
 * bodies.
 */
#include "foundation/reply_cache.h"
#include "platform/clipboard.h"
#include "platform/scripted_ui_host.h"
#include "platform/settings_backend.h"
#include "platform/xml.h"
#include "shell/command_ids.h"
#include "shell/main_frame.h"
#include "tests/support/case_name.h"
#include "tests/support/demo_workspace_test.h"
#include "tests/support/dialog_script.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"
#include "tests/support/workspace_fixture.h"
#include "views/common/view_command_ids.h"
#include "views/filter/filter_bar.h"
#include "views/filter/filter_tree.h"
#include "views/filter/filter_tree_model.h"
#include "views/filter/filter_view.h"
#include "views/folder/columns/column_store.h"
#include "views/folder/columns/folder_view_settings_dlg.h"
#include "views/folder/folder_view.h"
#include "views/folder/list/folder_list_ctrl.h"
#include "views/folder/row_filters/filter_box.h"
#include "views/folder/transfer/paste_data.h"
#include "views/folder/tree/folder_bar.h"
#include "views/folder/tree/folder_tree.h"
#include "views/folder/tree/folder_tree_model.h"
#include "views/pipe/pipe_view.h"
#include "workspace_server/services/embedded_server.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

namespace {

namespace ids = command_ids;
namespace view_ids = view_command_ids;

// The main window over a copy of the demo workspace, with temporary settings, a scripted
// user and a clipboard of the test's own.
class MainFrameViewsTest : public test_support::DemoWorkspaceTest {
protected:
    void SetUp() override {
        DemoWorkspaceTest::SetUp();
        // The test clipboard is installed before the frame is made and removed only after it is
        // destroyed, so it covers the frame's whole lifetime.
        platform::SetClipboard(&clipboard);
        frame = std::make_unique<CMainFrame>();
        frame->Session().OpenAtStartup(std::string("Demo Plant"));
        ASSERT_EQ(frame->Session().workspaceName, "Demo Plant");
    }
    void TearDown() override {
        frame.reset();
        platform::SetClipboard(nullptr);
        DemoWorkspaceTest::TearDown();
    }

    // Expects exactly one object of the name, but returns 0 when none is found so the failed
    // expectation is reported rather than the test crashing.
    std::int32_t OidOf(const std::string& name) {
        auto found = catalog->Open("Demo Plant")->Objects().FindByName(name);
        EXPECT_EQ(found.size(), 1u) << name;
        return found.empty() ? 0 : found.front().oid;
    }

    CVXFolderTree& FolderTree() { return frame->FolderBar().Tree(); }
    CVXFilterTree& FilterTree() { return frame->FilterBar().Tree(); }

    template <class View>
    std::vector<View*> ViewsOf() const {
        std::vector<View*> found;
        for (CExplorerView* view : frame->Views()) {
            // Keeps only views whose dynamic type is exactly View. The typeid check leaves out
            // derived views, such as filter views, which the two-views test also handles as
            // CVXFolderView.
            if (auto* typed = dynamic_cast<View*>(view); typed && typeid(*view) == typeid(View)) {
                found.push_back(typed);
            }
        }
        return found;
    }
    CVXFolderView* OpenFolderView() {
        frame->OpenView(kFolderViewKind, 0);
        // Null when the view made active is not a folder view.
        return dynamic_cast<CVXFolderView*>(frame->ActiveView());
    }

    // Column header texts in order; used to tell whether a view rebuilt its columns.
    static QStringList Headers(const CVXFolderView& view) {
        QStringList headers;
        for (int column = 0; column < view.List().ColumnCount(); ++column) {
            headers << view.List().HeaderText(column);
        }
        return headers;
    }
    // Texts of the direct children of an index, in row order.
    static QStringList ChildLabels(const QModelIndex& parent) {
        QStringList labels;
        for (int row = 0; row < parent.model()->rowCount(parent); ++row) {
            labels << parent.model()->index(row, 0, parent).data().toString();
        }
        return labels;
    }

    // The paste data on the clipboard: its source folder and its first object.
    std::pair<std::int32_t, std::int32_t> Copied() {
        std::optional<std::vector<std::uint8_t>> bytes =
            clipboard.GetData(kPasteDataClipboardFormat);
        // {-1, -1} means the clipboard holds nothing in the paste format.
        if (!bytes) {
            return {-1, -1};
        }
        pugi::xml_document data;
        // The bytes are turned back into XML text. The source folder is the root's FromFolderOID,
        // and the object is the OID of the first Object child.
        EXPECT_TRUE(platform::LoadXml(PasteData::FromClipboardBytes(*bytes), data));
        pugi::xml_node root = data.document_element();
        return {root.attribute("FromFolderOID").as_int(),
                root.child("Object").attribute("OID").as_int()};
    }

    platform::MemoryClipboard clipboard;
    std::unique_ptr<CMainFrame> frame;
};

// Opening fills the folder tree with the workspace root and the filter tree with a root of six
// filters, without opening any view.
TEST_F(MainFrameViewsTest, OpeningTheDemoFillsBothTrees) {
    ASSERT_EQ(FolderTree().model()->rowCount(), 1);
    QModelIndex root = FolderTree().model()->index(0, 0);
    EXPECT_EQ(root.data().toString(), "Demo Plant");
    EXPECT_TRUE(ChildLabels(root).contains("Equipment by Type"));
    EXPECT_TRUE(ChildLabels(root).contains("Lines"));

    ASSERT_EQ(FilterTree().Model().rowCount(), 1);
    QModelIndex filters = FilterTree().Model().Root();
    EXPECT_EQ(filters.data().toString(), "Demo Plant");
    EXPECT_EQ(FilterTree().Model().rowCount(filters), 6);
    EXPECT_TRUE(FilterTree().Model().IndexOfLabel("All Pumps").isValid());
    EXPECT_TRUE(frame->Views().empty()) << "filling the trees opens no view";
}

// Setting the tree's current index acts like a click. With no folder view open yet, one is opened,
// made active and filled with the folder's rows.
TEST_F(MainFrameViewsTest, SelectingAFolderWithoutAFolderViewOpensOneAndShowsIt) {
    QModelIndex pumps = FolderTree().Model().IndexOf(OidOf("Pumps"));
    ASSERT_TRUE(pumps.isValid());
    FolderTree().setCurrentIndex(pumps);
    std::vector<CVXFolderView*> views = ViewsOf<CVXFolderView>();
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views.front()->ShownFolder(), OidOf("Pumps"));
    EXPECT_EQ(views.front()->Caption(), "Folder View: Pumps");
    EXPECT_GT(views.front()->List().RowCount(), 0);
    EXPECT_EQ(frame->ActiveView(), views.front());

    // The next folder goes to the same view.
    FolderTree().setCurrentIndex(FolderTree().Model().IndexOf(OidOf("Vessels")));
    ASSERT_EQ(ViewsOf<CVXFolderView>().size(), 1u);
    EXPECT_EQ(views.front()->Caption(), "Folder View: Vessels");
}

// Deleting the sub-window destroys the view, and the frame must drop it so the next selection
// opens a new view.
TEST_F(MainFrameViewsTest, AfterItsWindowClosedTheNextFolderOpensAFolderViewAgain) {
    FolderTree().setCurrentIndex(FolderTree().Model().IndexOf(OidOf("Pumps")));
    ASSERT_EQ(ViewsOf<CVXFolderView>().size(), 1u);
    delete frame->findChild<QMdiArea*>()->subWindowList().front();
    ASSERT_TRUE(frame->Views().empty());
    FolderTree().setCurrentIndex(FolderTree().Model().IndexOf(OidOf("Vessels")));
    std::vector<CVXFolderView*> views = ViewsOf<CVXFolderView>();
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views.front()->Caption(), "Folder View: Vessels");
}

TEST_F(MainFrameViewsTest, ChoosingAFilterOpensAFilterViewAndShowsItsResults) {
    QModelIndex pumps = FilterTree().Model().IndexOfLabel("All Pumps");
    ASSERT_TRUE(pumps.isValid());
    FilterTree().setCurrentIndex(pumps);
    std::vector<CVXFilterView*> views = ViewsOf<CVXFilterView>();
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views.front()->Caption(), "Filter View: All Pumps");
    EXPECT_GT(views.front()->List().RowCount(), 0);
    // A filter view reports -2 as the folder it shows.
    EXPECT_EQ(views.front()->ShownFolder(), -2);

    // The root runs nothing; another filter goes to the same view.
    const QModelIndex root = FilterTree().Model().Root();
    FilterTree().setCurrentIndex(root);
    EXPECT_EQ(views.front()->Caption(), "Filter View: All Pumps");
    QModelIndex other = FilterTree().Model().index(0, 0, root);
    if (other == pumps) {
        other = FilterTree().Model().index(1, 0, root);
    }
    FilterTree().setCurrentIndex(other);
    ASSERT_EQ(ViewsOf<CVXFilterView>().size(), 1u);
    EXPECT_EQ(views.front()->Caption(),
              "Filter View: " + QString::fromStdString(*FilterTree().Model().FilterNameOf(other)));
}

TEST_F(MainFrameViewsTest, TheFilterBarCommandGoesToTheActiveViewAndIsChecked) {
    // The filter bar command belongs to the view, so it is disabled while no view is open. Running
    // it sets the document's flag, shows the filter box and checks the command.
    EXPECT_FALSE(frame->CommandStatus(view_ids::kFilterBar).enabled) << "no view, no handler";
    CVXFolderView* view = OpenFolderView();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(frame->CommandStatus(view_ids::kFilterBar).enabled);
    EXPECT_FALSE(frame->CommandStatus(view_ids::kFilterBar).checked);
    ASSERT_TRUE(frame->RunCommand(view_ids::kFilterBar));
    EXPECT_TRUE(view->Document().filterBarOn);
    EXPECT_FALSE(view->FilterBox().isHidden());
    EXPECT_TRUE(frame->CommandStatus(view_ids::kFilterBar).checked);

    // The "&View" menu's entry shows the check mark when the menu opens.
    QMenu* menu = frame->TopLevelMenu("&View");
    ASSERT_NE(menu, nullptr);
    // Emitting aboutToShow runs the menu's update, which sets each entry's enabled and checked
    // state from command status.
    emit menu->aboutToShow();
    QAction* entry = nullptr;
    for (QAction* action : menu->actions()) {
        if (action->data().toInt() == view_ids::kFilterBar) {
            entry = action;
        }
    }
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->isEnabled());
    EXPECT_TRUE(entry->isChecked());
}

// Which settings command runs, whether its dialog is accepted, and which of the two views are then
// expected to rebuild their columns.
struct SettingsCommandCase {
    const char* name;
    int command;
    bool accept;
    bool folderViewRebuilt;
    bool pipeViewRebuilt;
};

class MainFrameSettingsCommand : public MainFrameViewsTest,
                                 public ::testing::WithParamInterface<SettingsCommandCase> {};

// The stored lists change behind the views' backs; only hint 4 makes a view read them again.
TEST_P(MainFrameSettingsCommand, SendsHint4OnlyOnOk) {
    const SettingsCommandCase& check = GetParam();
    CVXFolderView* folderView = OpenFolderView();
    frame->OpenView(kPipeViewKind, OidOf("100-P-004-80-A1"));
    auto* pipeView = dynamic_cast<CVXPipeView*>(frame->ActiveView());
    ASSERT_TRUE(folderView && pipeView);
    QStringList folderHeaders = Headers(*folderView);
    QStringList pipeHeaders = Headers(*pipeView);
    ASSERT_EQ(CColumnStore(ColumnList::Folder).SaveData({{"Object", "DisplayName", "100", ""}}),
              S_OK);
    ASSERT_EQ(CColumnStore(ColumnList::Pipe).SaveData({{"Part", "DisplayName", "100", ""}}), S_OK);

    bool accept = check.accept;
    // Both settings commands are answered through a CFolderViewSettingsDlg, accepted or rejected
    // as the case says.
    test_support::OnNextDialog<CFolderViewSettingsDlg>(
        [accept](CFolderViewSettingsDlg& dialog) { accept ? dialog.accept() : dialog.reject(); });
    ASSERT_TRUE(frame->RunCommand(check.command));
    EXPECT_EQ(Headers(*folderView),
              check.folderViewRebuilt ? QStringList({"Object", ""}) : folderHeaders);
    EXPECT_EQ(Headers(*pipeView), check.pipeViewRebuilt ? QStringList({"Part", ""}) : pipeHeaders);
}

// Accepted folder settings rebuild both views, accepted pipe settings rebuild only the pipe view,
// and a cancel rebuilds neither.
INSTANTIATE_TEST_SUITE_P(
    Commands, MainFrameSettingsCommand,
    ::testing::Values(
        SettingsCommandCase{"FolderOk", ids::kFolderSettings, true, true, true},
        SettingsCommandCase{"FolderCancel", ids::kFolderSettings, false, false, false},
        SettingsCommandCase{"PipeOk", ids::kPipeViewSettings, true, false, true},
        SettingsCommandCase{"PipeCancel", ids::kPipeViewSettings, false, false, false}),
    test_support::CaseName());

TEST_F(MainFrameViewsTest, TheFolderPanesCommandsWinWhileTheTreeHasTheFocus) {
    FolderTree().setCurrentIndex(FolderTree().Model().IndexOf(OidOf("Pumps")));
    auto* view = dynamic_cast<CVXFolderView*>(frame->ActiveView());
    ASSERT_NE(view, nullptr);
    // The view is pointed at Vessels while the tree keeps Pumps selected, so the two copy sources
    // can be told apart.
    view->OnUpdate(update_kinds::kShowFolder, UpdateHint{OidOf("Vessels"), "", {}});
    frame->show();
    QApplication::setActiveWindow(frame.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));

    FolderTree().setFocus();
    // The test waits until the tree reports the focus before running the command that depends on
    // it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return FolderTree().hasFocus(); }));
    ASSERT_TRUE(frame->RunCommand(view_ids::kCopy));
    // The tree copies its selected folder under its parent.
    EXPECT_EQ(Copied(), std::make_pair(OidOf("Equipment by Type"), OidOf("Pumps")));

    view->List().setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->List().hasFocus(); }));
    ASSERT_TRUE(frame->RunCommand(view_ids::kCopy));
    // The view copies the folder it shows.
    EXPECT_EQ(Copied(), std::make_pair(OidOf("Vessels"), OidOf("Vessels")));

    // The view's own menu acts on the view even while the tree has the focus.
    FolderTree().setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return FolderTree().hasFocus(); }));
    QMenu* objects = frame->TopLevelMenu("&Object");
    ASSERT_NE(objects, nullptr);
    emit objects->aboutToShow();
    QAction* copy = nullptr;
    for (QAction* action : objects->actions()) {
        if (action->data().toInt() == view_ids::kCopy) {
            copy = action;
        }
    }
    ASSERT_NE(copy, nullptr);
    // The clipboard is emptied first, so the check sees only what the menu entry copied.
    clipboard.SetData({});
    copy->trigger();
    EXPECT_EQ(Copied(), std::make_pair(OidOf("Vessels"), OidOf("Vessels")));
}

TEST_F(MainFrameViewsTest, AChangedObjectRefreshesTheFolderAndFilterViews) {
    FolderTree().setCurrentIndex(FolderTree().Model().IndexOf(OidOf("Pumps")));
    FilterTree().setCurrentIndex(FilterTree().Model().IndexOfLabel("All Pumps"));
    auto* folderView = ViewsOf<CVXFolderView>().at(0);
    auto* filterView = ViewsOf<CVXFilterView>().at(0);
    std::int32_t pump = OidOf("P-101A");
    catalog->Open("Demo Plant")
        ->Objects()
        .Rename(pump, "P-101A renamed", test_support::DemoWorkspaceFixture::Author());
    // Both the folder view showing Pumps and the All Pumps filter view reread their rows, and the
    // filter view keeps its caption.
    frame->NotifyObjectChanged(pump);
    // True when the first cell of any row equals the name; the filter view is checked through the
    // folder view type.
    auto shows = [](CVXFolderView* view, const QString& name) {
        for (int row = 0; row < view->List().RowCount(); ++row) {
            if (view->List().CellText(row, 0) == name) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(shows(folderView, "P-101A renamed"));
    EXPECT_TRUE(shows(filterView, "P-101A renamed"));
    EXPECT_EQ(filterView->Caption(), "Filter View: All Pumps");
}

TEST_F(MainFrameViewsTest, AServerEventGoesToTheFolderTreeAndRefreshesTheFolderViews) {
    FolderTree().setCurrentIndex(FolderTree().Model().IndexOf(OidOf("Pumps")));
    auto* folderView = ViewsOf<CVXFolderView>().at(0);
    std::int32_t pump = OidOf("P-101A");
    catalog->Open("Demo Plant")
        ->Objects()
        .Rename(pump, "P-101A renamed", test_support::DemoWorkspaceFixture::Author());
    pugi::xml_document event;
    // The event renames the Vessels folder. Delivering it updates the tree's label and also
    // refreshes the folder view, which then shows the pump renamed in the catalog.
    ASSERT_TRUE(platform::LoadXml("<Event><Folder ID=\"" + std::to_string(OidOf("Vessels")) +
                                      "\" Name=\"Drums and Vessels\"/></Event>",
                                  event));
    frame->DeliverServerEvent(event);
    EXPECT_EQ(FolderTree().Model().IndexOf(OidOf("Vessels")).data().toString(),
              "Drums and Vessels");
    bool renamedShown = false;
    for (int row = 0; row < folderView->List().RowCount(); ++row) {
        renamedShown |= folderView->List().CellText(row, 0) == "P-101A renamed";
    }
    EXPECT_TRUE(renamedShown);
    EXPECT_EQ(folderView->Caption(), "Folder View: Pumps");
}

TEST_F(MainFrameViewsTest, ClosingTheWorkspaceClosesTheFilterAndPipeViews) {
    FilterTree().setCurrentIndex(FilterTree().Model().IndexOfLabel("All Pumps"));
    ASSERT_EQ(ViewsOf<CVXFilterView>().size(), 1u);
    CVXFolderView* folderView = OpenFolderView();
    folderView->OnUpdate(update_kinds::kShowFolder, UpdateHint{OidOf("Pumps"), "", {}});
    frame->OpenView(kPipeViewKind, OidOf("100-P-004-80-A1"));
    ASSERT_GT(ViewsOf<CVXPipeView>().at(0)->List().RowCount(), 0);
    frame->RunCommand(ids::kCloseWorkspace);
    // Processing events and then deferred deletes lets views removed with deleteLater be destroyed
    // before they are counted.
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(ViewsOf<CVXFilterView>().empty());
    ASSERT_EQ(ViewsOf<CVXFolderView>().size(), 1u);
    // The folder view stays open but is emptied, and its caption loses the folder name; the filter
    // tree is emptied as well.
    EXPECT_EQ(folderView->List().RowCount(), 0);
    EXPECT_EQ(folderView->Caption(), "Folder View");
    // A pipe's OID means nothing in the next workspace.
    EXPECT_TRUE(ViewsOf<CVXPipeView>().empty());
    EXPECT_EQ(FilterTree().Model().rowCount(), 0);

    // Opening again and choosing a filter opens a new filter view.
    frame->Session().OpenAtStartup(std::string("Demo Plant"));
    // Once reopened, the filter tree is filled again, and choosing a filter opens a new filter
    // view because the old one is gone.
    FilterTree().setCurrentIndex(FilterTree().Model().IndexOfLabel("All Pumps"));
    ASSERT_EQ(ViewsOf<CVXFilterView>().size(), 1u);
    EXPECT_EQ(ViewsOf<CVXFilterView>().front()->Caption(), "Filter View: All Pumps");
}

// With two views of a kind open, the trees show folders and filters in the one the user
// made active last.
struct TwoViewsCase {
    const char* name;
    ViewKind kind;
    // Index into both the view list and the MDI sub-window list, which share their opening order.
    int activated; // 0 the first opened, 1 the second
};

class MainFrameWithTwoViews : public MainFrameViewsTest,
                              public ::testing::WithParamInterface<TwoViewsCase> {};

TEST_P(MainFrameWithTwoViews, TheTreesShowInTheActiveOne) {
    const TwoViewsCase& check = GetParam();
    // Both views of the kind are opened with id 0, and then the chosen one is made active through
    // the MDI area.
    frame->OpenView(check.kind, 0);
    frame->OpenView(check.kind, 0);
    std::vector<CExplorerView*> views = frame->Views();
    ASSERT_EQ(views.size(), 2u);
    QMdiArea* area = frame->findChild<QMdiArea*>();
    area->setActiveSubWindow(area->subWindowList().at(check.activated));
    ASSERT_EQ(frame->ActiveView(), views.at(check.activated));

    if (check.kind == kFolderViewKind) {
        FolderTree().setCurrentIndex(FolderTree().Model().IndexOf(OidOf("Pumps")));
    } else {
        FilterTree().setCurrentIndex(FilterTree().Model().IndexOfLabel("All Pumps"));
    }
    // Choosing a tree entry must use the active view rather than open a third one; only that view
    // gets rows, and it stays active.
    ASSERT_EQ(frame->Views().size(), 2u) << "no third view is opened";
    // Both view kinds are handled as CVXFolderView to reach their List().
    auto* shown = dynamic_cast<CVXFolderView*>(views.at(check.activated));
    auto* other = dynamic_cast<CVXFolderView*>(views.at(1 - check.activated));
    EXPECT_GT(shown->List().RowCount(), 0);
    EXPECT_EQ(other->List().RowCount(), 0);
    EXPECT_EQ(frame->ActiveView(), shown);
}

INSTANTIATE_TEST_SUITE_P(Kinds, MainFrameWithTwoViews,
                         ::testing::Values(TwoViewsCase{"FolderFirst", kFolderViewKind, 0},
                                           TwoViewsCase{"FolderSecond", kFolderViewKind, 1},
                                           TwoViewsCase{"FilterFirst", kFilterViewKind, 0},
                                           TwoViewsCase{"FilterSecond", kFilterViewKind, 1}),
                         test_support::CaseName());

} // namespace
