#include "shell/folder_child_frame.h"
#include "shell/main_frame.h"
#include "tests/reliability/child_process.h"
#include "tests/shell/demo_frame_test.h"
#include "views/folder/folder_view.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// This process is one user's Explorer; a writer process is another user changing the same
// workspace file.
class OutsideChangeViewTest : public test_support::DemoFrameTest {
protected:
    // The folder view showing the named folder.
    CVXFolderView* ShowFolder(const std::string& name) {
        frame->OpenView(kFolderViewKind, 0);
        auto* view = dynamic_cast<CVXFolderView*>(frame->ActiveView());
        if (view && OidOf(name) != -1) {
            view->OnUpdate(update_kinds::kShowFolder, UpdateHint{OidOf(name), "", {}});
        }
        return view;
    }

    static bool Shows(CVXFolderView& view, const std::string& name) {
        for (const FolderRow& row : view.Rows()) {
            if (row.name == name) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(OutsideChangeViewTest, AnotherProcessesNewFolderShowsWithoutRefresh) {
    CVXFolderView* view = ShowFolder("Files");
    ASSERT_TRUE(view);
    ASSERT_FALSE(Shows(*view, "Site Survey 2024"));

    reliability::ChildProcess other(
        reliability::WriterProgram(),
        {"newfolder", catalog->PathOf("Demo Plant").string(), "Files", "Site Survey 2024"});
    ASSERT_EQ(other.Wait(), 0) << "the other user's change failed";

    // No refresh command: the poll of outside changes picks it up.
    QTRY_VERIFY_WITH_TIMEOUT(Shows(*view, "Site Survey 2024"),
                             3 * CMainFrame::kOutsideChangesPollMs);
}

} // namespace
