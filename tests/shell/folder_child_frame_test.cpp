/*
 * Checks how folder view captions reach the main window's tab bar. A caption is "Folder View: "
 * followed by the folder name. In the tab text every ampersand is doubled, and long text is cut to
 * a fixed width with an ellipsis, while the tooltip and the sub-window title keep the full
 * caption. The fixture renames one demo folder to the chosen name, opens a new folder view, and
 * sends it a show-folder update. A view's tab is found by the index of its sub-window in the
 * area's list.
 */
#include "shell/folder_child_frame.h"
#include "shell/main_frame.h"
#include "tests/shell/demo_frame_test.h"
#include "views/common/update_hint.h"

#include <QFontMetrics>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>
#include <gtest/gtest.h>

namespace {

// View windows in the main window's tabs, showing folders whose names the test chooses.
class ViewTabsTest : public test_support::DemoFrameTest {
protected:
    void SetUp() override {
        DemoFrameTest::SetUp();
        area = frame->findChild<QMdiArea*>();
        ASSERT_NE(area, nullptr);
    }

    // The tab bar is the MDI area's child of that type, looked up each time it is needed.
    QTabBar* Tabs() const { return area->findChild<QTabBar*>(); }
    int TabOf(CExplorerView* view) const {
        // A view's parent widget is its MDI sub-window; indexOf gives -1 if it is not in the list,
        // which the tests assert against.
        return area->subWindowList().indexOf(qobject_cast<QMdiSubWindow*>(view->parentWidget()));
    }

    // The folder "Area 100 Feed", renamed, shown in a new folder view.
    CExplorerView* ShowFolderNamed(const std::string& name) {
        // The rename goes through the store before the view is told to show the folder by its oid,
        // so the caption already carries the new name.
        auto store = catalog->Open("Demo Plant");
        auto found = store->Objects().FindByName("Area 100 Feed");
        // Exactly one demo object must carry the name being renamed.
        EXPECT_EQ(found.size(), 1u);
        store->Objects().Rename(found.front().oid, name,
                                test_support::DemoWorkspaceFixture::Author());
        frame->OpenView(kFolderViewKind, 0);
        CExplorerView* view = frame->ActiveView();
        view->OnUpdate(update_kinds::kShowFolder, UpdateHint{found.front().oid, "", {}});
        return view;
    }

    QMdiArea* area = nullptr;
};

struct TabCase {
    const char* name;
    const char* tabText;
};

class TabTextTest : public ViewTabsTest, public ::testing::WithParamInterface<TabCase> {};

TEST_P(TabTextTest, TheTabReadsAsTheCaption) {
    CExplorerView* view = ShowFolderNamed(GetParam().name);
    const QString caption = QString("Folder View: ") + GetParam().name;
    ASSERT_EQ(view->Caption(), caption);
    const int tab = TabOf(view);
    ASSERT_GE(tab, 0);
    EXPECT_EQ(Tabs()->tabText(tab), GetParam().tabText);
    EXPECT_EQ(Tabs()->tabToolTip(tab), caption);
    EXPECT_EQ(view->parentWidget()->windowTitle(), caption) << "a title takes no mnemonic";
}

// "&&" becomes four ampersands and a trailing ampersand is doubled as well: each one is doubled
// wherever it stands.
INSTANTIATE_TEST_SUITE_P(
    Names, TabTextTest,
    ::testing::Values(TabCase{"Feed Area", "Folder View: Feed Area"},
                      TabCase{"Pumps & Valves", "Folder View: Pumps && Valves"},
                      TabCase{"R&D", "Folder View: R&&D"}, TabCase{"&&", "Folder View: &&&&"},
                      TabCase{"Tanks &", "Folder View: Tanks &&"}));

// 120 letters push the caption past the tab's width limit.
TEST_F(ViewTabsTest, ALongCaptionIsCutShortInItsTabAndWholeInTheTooltip) {
    const std::string name = "Pumps & Valves of the " + std::string(120, 'x') + " Feed Area";
    CExplorerView* view = ShowFolderNamed(name);
    const int tab = TabOf(view);
    ASSERT_GE(tab, 0);
    const QString text = Tabs()->tabText(tab);
    EXPECT_TRUE(text.startsWith("Folder View: Pumps && Valves of the x")) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QChar(0x2026))) << text.toStdString();
    const QFontMetrics metrics = Tabs()->fontMetrics();
    // Doubled ampersands are turned back into single ones before measuring, since the tab draws
    // "&&" as one character; the result must fit within kTabTextChars average characters.
    EXPECT_LE(metrics.horizontalAdvance(QString(text).replace("&&", "&")),
              metrics.averageCharWidth() * CFolderChildFrame::kTabTextChars);
    EXPECT_EQ(Tabs()->tabToolTip(tab).toStdString(), "Folder View: " + name);
}

// The first view is opened with no folder and the second shows "Feed Area". After the move, the
// first view sits in tab 1, so its update must find its tab through its own window rather than by
// opening order.
TEST_F(ViewTabsTest, ACaptionChangeReachesItsOwnTabAfterTheTabsMoved) {
    frame->OpenView(kFolderViewKind, 0);
    CExplorerView* first = frame->ActiveView();
    ShowFolderNamed("Feed Area");
    Tabs()->moveTab(1, 0);
    ASSERT_EQ(Tabs()->tabText(0), "Folder View: Feed Area");
    ASSERT_EQ(Tabs()->tabText(1), "Folder View");

    auto store = catalog->Open("Demo Plant");
    auto pumps = store->Objects().FindByName("Feed Area");
    store->Objects().Rename(pumps.front().oid, "Feed & Pumps",
                            test_support::DemoWorkspaceFixture::Author());
    // Only the first view is updated, so only tab 1 takes the new caption.
    first->OnUpdate(update_kinds::kShowFolder, UpdateHint{pumps.front().oid, "", {}});
    EXPECT_EQ(Tabs()->tabText(1), "Folder View: Feed && Pumps");
    EXPECT_EQ(Tabs()->tabText(0), "Folder View: Feed Area");
}

} // namespace
