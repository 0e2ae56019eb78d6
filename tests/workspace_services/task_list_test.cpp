/*
 * Tests the task list read for a workspace's user. ReadTaskList fills a TaskList with the objects
 * that user has claimed and the files they have checked out. Each entry carries OID, name, class
 * display name, a time and a working copy. TaskList::Load gives the same for any user name
 * straight from the store. The tests build claims and check-outs directly through Store() and then
 * compare the entries with the store's own records.
 */
#include "tests/support/workspace_fixture.h"
#include "workspace_server/sample/demo_plant.h"
#include "workspace_server/services/objects/task_list.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace workspace_server {
namespace {

// The demo workspace has two objects claimed by the user running the tests ("P-301A",
// "E-301") and four claimed by the colleague; the tests add check-outs of demo files.
class TaskListTest : public test_support::DemoWorkspaceFixture {
protected:
    // Reads through the public entry point; a failing code is reported, but the list is still
    // returned.
    TaskList Read() {
        TaskList list;
        EXPECT_EQ(ReadTaskList(workspace, list), S_OK) << LastError();
        return list;
    }

    // Names are kept in list order, so comparing them also checks the order of entries.
    static std::vector<std::string> Names(const std::vector<TaskListEntry>& entries) {
        std::vector<std::string> names;
        for (const TaskListEntry& entry : entries) {
            names.push_back(entry.name);
        }
        return names;
    }

    static std::string User() { return Author().user; }
};

TEST_F(TaskListTest, ListsTheUsersClaimsButNotTheColleagues) {
    TaskList list = Read();

    EXPECT_EQ(Names(list.claimedObjects), (std::vector<std::string>{"E-301", "P-301A"}));
    for (const TaskListEntry& entry : list.claimedObjects) {
        ObjectRecord record = Store().Objects().Get(entry.oid);
        EXPECT_EQ(record.name, entry.name);
        EXPECT_EQ(record.claimedBy, User());
        // A claim's time is the object's claimedAt, and these claims carry no working copy.
        EXPECT_EQ(entry.since, record.claimedAt);
        EXPECT_FALSE(entry.since.empty());
        EXPECT_TRUE(entry.workingCopy.empty());
        EXPECT_EQ(entry.classDisplayName, Store().Classes().Get(record.className).displayName);
    }
    EXPECT_TRUE(list.checkedOutFiles.empty());
}

TEST_F(TaskListTest, TheColleaguesClaimsAreTheirsAlone) {
    // Loading for another user name returns only that user's four claims.
    TaskList colleagues = TaskList::Load(Store(), kDemoColleague);
    EXPECT_EQ(Names(colleagues.claimedObjects),
              (std::vector<std::string>{"E-201", "FIC-201", "PT-203", "V-201"}));
}

TEST_F(TaskListTest, ListsTheFilesTheUserHasCheckedOutWithTheirWorkingCopies) {
    Oid lineList = OidOf("Line List.xlsx");
    Oid plotPlan = OidOf("Plot Plan.dwg");
    Oid basis = OidOf("Process Design Basis.pdf");
    Store().Files().CheckOut(lineList, User(), "/home/me/work/Line List.xlsx");
    Store().Files().CheckOut(plotPlan, User(), "/home/me/work/Plot Plan.dwg");
    // The colleague's check-out must not appear, leaving two files.
    Store().Files().CheckOut(basis, kDemoColleague, "/home/a.kowalski/Basis.pdf");

    TaskList list = Read();

    ASSERT_EQ(list.checkedOutFiles.size(), 2u);
    // Files are expected in ascending OID order. min and max avoid assuming which of the two demo
    // files has the lower OID.
    std::vector<Oid> expectedOrder = {std::min(lineList, plotPlan), std::max(lineList, plotPlan)};
    for (std::size_t i = 0; i < expectedOrder.size(); ++i) {
        const TaskListEntry& entry = list.checkedOutFiles[i];
        StoredFile file = Store().Files().Get(expectedOrder[i]);
        EXPECT_EQ(entry.oid, file.oid);
        EXPECT_EQ(entry.name, Store().Objects().Get(file.oid).name);
        EXPECT_EQ(entry.workingCopy, file.workingCopy);
        EXPECT_EQ(entry.since, file.checkedOutAt);
        EXPECT_EQ(entry.classDisplayName, Store().Classes().Get("File").displayName);
    }
    EXPECT_EQ(Names(list.claimedObjects), (std::vector<std::string>{"E-301", "P-301A"}));
}

TEST_F(TaskListTest, IsEmptyOnceEverythingIsGivenBack) {
    Oid lineList = OidOf("Line List.xlsx");
    Store().Files().CheckOut(lineList, User(), "/home/me/Line List.xlsx");
    // Ending the check-out and releasing both demo claims should leave both lists empty.
    Store().Files().EndCheckOut(lineList, User());
    for (const char* name : {"E-301", "P-301A"}) {
        Store().Objects().Release(OidOf(name));
    }

    TaskList list = Read();
    EXPECT_TRUE(list.claimedObjects.empty());
    EXPECT_TRUE(list.checkedOutFiles.empty());
}

TEST_F(TaskListTest, NamesTypedByUsersComeBackVerbatim) {
    // A name mixing markup characters, quotes, non-ASCII text and SQL-like text.
    const std::string name = "Tank <\"A&B\"> 'Ünit' \xE2\x80\x94 ;DROP TABLE objects;--";
    Oid oid = OidOf("P-101A");
    Store().Objects().Rename(oid, name, Author());
    Store().Objects().Claim(oid, User());

    TaskList list = Read();
    std::vector<std::string> names = Names(list.claimedObjects);
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end());
    // Three claims: the two demo claims plus the renamed pump.
    EXPECT_EQ(list.claimedObjects.size(), 3u);
}

TEST_F(TaskListTest, AClosedWorkspaceFailsAndGivesAnEmptyList) {
    ASSERT_EQ(embedded->Close(), S_OK);
    TaskList list;
    // A stale entry is preset to show that a failed read clears the list rather than leaving old
    // entries in it.
    list.claimedObjects.push_back({1, "stale", "", "", ""});

    EXPECT_EQ(ReadTaskList(workspace, list), E_FAIL);
    EXPECT_FALSE(LastError().empty());
    EXPECT_TRUE(list.claimedObjects.empty());
    EXPECT_TRUE(list.checkedOutFiles.empty());
}

TEST_F(TaskListTest, NoWorkspaceIsAnInvalidArgument) {
    TaskList list;
    EXPECT_EQ(ReadTaskList(nullptr, list), E_INVALIDARG);
    EXPECT_FALSE(LastError().empty());
}

} // namespace
} // namespace workspace_server
