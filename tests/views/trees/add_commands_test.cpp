/*
 * Parameterized tests for the folder bar's add commands (object, diagram and datasheet). Each case
 * selects a freshly made folder and dispatches the command twice: first with nothing chosen, then
 * with chosen objects. It then checks the selector's recorded calls and the folder's resulting
 * members. The object and datasheet selectors share one script, so the call log in a case shows
 * which selector was asked and with what.
 */
#include "platform/component_registry.h"
#include "server/component_names.h"
#include "tests/support/case_name.h"
#include "tests/support/scripted_selectors.h"
#include "tests/views/trees/tree_fixture.h"
#include "views/common/view_command_ids.h"
#include "views/folder/tree/folder_bar.h"

#include <memory>

namespace {

namespace ids = view_command_ids;
using test_support::TreeFixture;
using workspace_server::Oid;

// asked is the exact call log expected from the first dispatch. picked holds object names that the
// test turns into oids and sets as the selector's answer for the second dispatch.
struct AddCase {
    const char* name;
    int command;
    std::vector<std::string> asked;  // the selector's calls
    std::vector<const char*> picked; // object names
};

class AddCommandsTest : public TreeFixture, public ::testing::WithParamInterface<AddCase> {
protected:
    void SetUp() override {
        TreeFixture::SetUp();
        bar = std::make_unique<CVXFolderBar>(Doc(), explorer);
        SendOpening(bar->Tree());
    }
    // The bar is destroyed before the fixture tears down, while the document and frame it was
    // built on still exist.
    void TearDown() override {
        bar.reset();
        TreeFixture::TearDown();
    }

    // Both selectors answer from one script, so a test sees which of them was asked.
    test_support::Scripted<test_support::ScriptedObjectSelector> selector{
        component_names::kObjectSelector};
    // Passing selector.script makes this selector log into and answer from the same script as the
    // object selector.
    test_support::Scripted<test_support::ScriptedDatasheetSelector> datasheetSelector{
        component_names::kDatasheetSelector, selector.script};
    std::unique_ptr<CVXFolderBar> bar;
};

TEST_P(AddCommandsTest, FilesWhatTheUserPicksInTheSelectedFolder) {
    Oid folder = Doc().NewFolder("Folder", "Collected", OidOf("Area 100 Feed"));
    ASSERT_GT(folder, 0) << ShownErrors();
    // The folder was created directly on the server; this refresh puts it in the tree before
    // IndexOf looks for it.
    bar->Tree().OnUpdate(update_kinds::kRefresh, UpdateHint{});
    bar->Tree().setCurrentIndex(bar->Tree().Model().IndexOf(folder));
    ASSERT_TRUE(bar->Commands().Update(GetParam().command).enabled);

    // Cancelled: nothing is filed.
    bar->Commands().Dispatch(GetParam().command);
    // The log is compared after the first dispatch only, before the second dispatch can add its
    // own calls. That dispatch ran before chosen was set, and the folder must stay empty.
    EXPECT_EQ(selector->calls, GetParam().asked);
    EXPECT_TRUE(Store().Folders().MemberOids(folder).empty());

    std::vector<Oid> picked;
    for (const char* name : GetParam().picked) {
        picked.push_back(OidOf(name));
    }
    // The second dispatch answers with these oids; the folder's members must then be exactly this
    // set.
    selector->chosen = picked;
    bar->Commands().Dispatch(GetParam().command);
    std::vector<Oid> members = Store().Folders().MemberOids(folder);
    // Both sides are sorted, because the store's member order need not match the order the objects
    // were picked in.
    std::sort(members.begin(), members.end());
    std::sort(picked.begin(), picked.end());
    EXPECT_EQ(members, picked);
    EXPECT_EQ(ErrorsShown(), 0u) << ShownErrors();
}

// The Object and Diagram cases ask the object selector with their class name, an empty text and
// fixed integer arguments. The Datasheet case asks the datasheet selector, whose log holds only
// "workspace" and "show".
INSTANTIATE_TEST_SUITE_P(
    Commands, AddCommandsTest,
    ::testing::Values(
        AddCase{
            "Object",
            ids::kAddObject,
            {"class FolderItem", "text ", "integer -1", "second integer 0", "third None", "show"},
            {"P-101A", "V-201"}},
        AddCase{"Diagram",
                ids::kAddDiagram,
                {"class Diagram", "text ", "integer -1", "second integer 0", "third None", "show"},
                {"PID-100-01"}},
        AddCase{"Datasheet", ids::kAddDatasheet, {"workspace", "show"}, {"DS-P-101A"}}),
    test_support::CaseName());

} // namespace
