/*
 * Tests the task list dialog, which shows a two-level tree: one group row for claimed objects and
 * one for checked-out files, each titled with its count, with the entries as children. The first
 * tests build a TaskList directly. The fixture tests go through EmbeddedTaskList, which reads the
 * user's claims and check-outs from a workspace and opens the dialog from Show. OnNextDialog lets
 * a test inspect and close the modal dialog that Show opens. The error cases check that Show fails
 * and that no dialog appears.
 */
#include "platform/component_registry.h"
#include "server/component_names.h"
#include "server/desktop_components.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/dialog_script.h"
#include "tests/support/workspace_fixture.h"
#include "workspace_server/ui/embedded_task_list.h"
#include "workspace_server/ui/server_dialogs.h"
#include "workspace_server/ui/task_list_dialog.h"

#include <QAbstractItemModelTester>
#include <QLabel>
#include <QTreeView>
#include <gtest/gtest.h>

namespace workspace_server {
namespace {

using test_support::ColumnTexts;
using test_support::OnNextDialog;

// The text of a cell of an entry: the row of the group, the entry's row in it, the column.
std::string Cell(TaskListDialog& dialog, int group, int row, int column) {
    const QAbstractItemModel& model = *dialog.Tasks()->model();
    // Entries are children of their group row, so the parent index is the group's first column.
    return model.index(row, column, model.index(group, 0)).data().toString().toStdString();
}

// The rows the user reads: the two group titles, each followed by its entries' names.
std::vector<std::string> ShownNames(TaskListDialog& dialog) {
    return ColumnTexts(*dialog.Tasks()->model(), TaskListDialog::NameColumn);
}

TEST(TaskListDialogTest, ShowsBothGroupsWithEveryColumnOfAnEntry) {
    TaskList list;
    // The quotes, angle brackets and ampersand check that a name is shown exactly as given,
    // neither escaped nor cut.
    list.claimedObjects = {{12, "P-301A", "Centrifugal Pump", "2026-01-02 10:00:00", ""},
                           {15, "Tank <\"A&B\">", "Vertical Vessel", "2026-01-03 11:00:00", ""}};
    list.checkedOutFiles = {
        {40, "Line List.xlsx", "File", "2026-01-04 12:00:00", "/home/me/Line List.xlsx"}};
    TaskListDialog dialog(list);
    // In fatal mode the tester stops the test on any inconsistency it finds in the model's
    // structure while it is alive.
    QAbstractItemModelTester tester(dialog.Tasks()->model(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);

    EXPECT_EQ(dialog.windowTitle(), "Todo List");
    EXPECT_EQ(ShownNames(dialog),
              (std::vector<std::string>{"Claimed Objects (2)", "P-301A", "Tank <\"A&B\">",
                                        "Checked-out Files (1)", "Line List.xlsx"}));
    // Group 1 holds the checked-out files; its one entry fills every column, the working copy
    // included.
    EXPECT_EQ(Cell(dialog, 1, 0, TaskListDialog::ClassColumn), "File");
    EXPECT_EQ(Cell(dialog, 1, 0, TaskListDialog::OidColumn), "40");
    EXPECT_EQ(Cell(dialog, 1, 0, TaskListDialog::SinceColumn), "2026-01-04 12:00:00");
    EXPECT_EQ(Cell(dialog, 1, 0, TaskListDialog::WorkingCopyColumn), "/home/me/Line List.xlsx");
    EXPECT_EQ(Cell(dialog, 0, 0, TaskListDialog::ClassColumn), "Centrifugal Pump");
    EXPECT_EQ(Cell(dialog, 0, 1, TaskListDialog::OidColumn), "15");
    // A claimed object has no working copy, so that column stays empty.
    EXPECT_EQ(Cell(dialog, 0, 0, TaskListDialog::WorkingCopyColumn), "");
    EXPECT_TRUE(dialog.Tasks()->isExpanded(dialog.Tasks()->model()->index(0, 0)));
    // Entries are read-only: the first entry of the first group lacks the editable flag.
    EXPECT_FALSE(dialog.Tasks()->model()->flags(
                     dialog.Tasks()->model()->index(0, 0, dialog.Tasks()->model()->index(0, 0))) &
                 Qt::ItemIsEditable);
}

TEST(TaskListDialogTest, AnEmptyListSaysSo) {
    TaskListDialog dialog(TaskList{});
    // With nothing in either group the dialog still shows both titles with a count of 0, and the
    // label named summary says so in words.
    EXPECT_EQ(ShownNames(dialog),
              (std::vector<std::string>{"Claimed Objects (0)", "Checked-out Files (0)"}));
    auto* summary = dialog.findChild<QLabel*>("summary");
    ASSERT_NE(summary, nullptr);
    EXPECT_TRUE(summary->text().contains("no claimed objects"));
}

class EmbeddedTaskListTest : public test_support::DemoWorkspaceFixture {};

TEST_F(EmbeddedTaskListTest, ShowsTheUsersClaimsAndCheckOutsFromTheWorkspace) {
    Oid lineList = OidOf("Line List.xlsx");
    // Two files are checked out, but only the author's should be listed; the other user's plot
    // plan must be left out, which the single entry under "Checked-out Files (1)" confirms.
    Store().Files().CheckOut(lineList, Author().user, "/home/me/Line List.xlsx");
    Store().Files().CheckOut(OidOf("Plot Plan.dwg"), "a.kowalski", "/home/a/Plot Plan.dwg");
    EmbeddedTaskList taskList;
    ASSERT_EQ(taskList.SetWorkspace(workspace), S_OK);

    std::vector<std::string> shown;
    std::string workingCopy;
    // The callback runs on the dialog that Show opens; rejecting it ends the modal run so that
    // Show can return.
    OnNextDialog<TaskListDialog>([&](TaskListDialog& dialog) {
        shown = ShownNames(dialog);
        workingCopy = Cell(dialog, 1, 0, TaskListDialog::WorkingCopyColumn);
        dialog.reject(); // "Close"
    });
    EXPECT_EQ(taskList.Show(0), S_OK) << LastError();

    // The two claims come from the fixture's demo workspace, and only the author's check-out
    // appears.
    EXPECT_EQ(shown, (std::vector<std::string>{"Claimed Objects (2)", "E-301", "P-301A",
                                               "Checked-out Files (1)", "Line List.xlsx"}));
    EXPECT_EQ(workingCopy, "/home/me/Line List.xlsx");
}

TEST_F(EmbeddedTaskListTest, WithoutAWorkspaceItFailsWithoutADialog) {
    EmbeddedTaskList taskList;
    // Show without a prior SetWorkspace fails with E_UNEXPECTED and gives the reason in LastError.
    EXPECT_EQ(taskList.Show(0), E_UNEXPECTED);
    EXPECT_NE(LastError().find("not handed a workspace"), std::string::npos);
}

TEST_F(EmbeddedTaskListTest, AClosedWorkspaceFailsWithoutADialog) {
    EmbeddedTaskList taskList;
    ASSERT_EQ(taskList.SetWorkspace(workspace), S_OK);
    // The workspace is closed after it was handed over, so Show must fail with E_FAIL and leave no
    // modal dialog open.
    ASSERT_EQ(embedded->Close(), S_OK);
    EXPECT_EQ(taskList.Show(0), E_FAIL);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(TaskListRegistrationTest, TheTaskListAndTheWebLinkAreRegisteredUnderTheirNames) {
    RegisterServerDialogs();
    std::shared_ptr<IVXTaskList> taskList;
    EXPECT_EQ(platform::ComponentRegistry::Instance().CreateInstance(component_names::kTaskList,
                                                                     taskList),
              S_OK);
    std::shared_ptr<IVXWebLink> webLink;
    EXPECT_EQ(
        platform::ComponentRegistry::Instance().CreateInstance(component_names::kWebLink, webLink),
        S_OK);
}

} // namespace
} // namespace workspace_server
