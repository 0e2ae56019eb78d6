#include "platform/component_registry.h"
#include "server/component_names.h"
#include "server/document_components.h"
#include "server/selector_components.h"
#include "tests/views/trees/tree_fixture.h"
#include "views/common/view_command_ids.h"
#include "views/folder/folder_bar.h"

#include <memory>

namespace {

namespace ids = view_command_ids;
using test_support::TreeFixture;
using workspace_server::Oid;

// What the test's user picks in the object and datasheet selectors, and what they were asked.
struct PickScript {
    std::vector<Oid> chosen; // empty: cancelled
    std::vector<std::string> classesAsked;
};

class ScriptedObjectSelector : public IVXObjectSelector {
public:
    explicit ScriptedObjectSelector(std::shared_ptr<PickScript> script)
        : script_(std::move(script)) {}
    HRESULT SetClass(const std::string& className) override {
        script_->classesAsked.push_back(className);
        return S_OK;
    }
    HRESULT SetSecondText(const std::string&) override { return S_OK; }
    HRESULT SetInteger(std::int32_t) override { return S_OK; }
    HRESULT SetSecondInteger(std::int32_t) override { return S_OK; }
    HRESULT SetThirdText(const std::string&) override { return S_OK; }
    HRESULT Show(const WorkspacePtr&, std::int32_t, bool& ok) override {
        ok = !script_->chosen.empty();
        return S_OK;
    }
    HRESULT GetSelection(std::string& selection) override {
        selection = "<Select>";
        for (Oid oid : script_->chosen) {
            selection += "<Option Value=\"" + std::to_string(oid) + "\" />";
        }
        selection += "</Select>";
        return S_OK;
    }

private:
    std::shared_ptr<PickScript> script_;
};

class ScriptedDatasheetSelector : public IVXDatasheetSelector {
public:
    explicit ScriptedDatasheetSelector(std::shared_ptr<PickScript> script)
        : script_(std::move(script)) {}
    HRESULT SetWorkspace(const WorkspacePtr&) override { return S_OK; }
    HRESULT Show(std::int32_t, bool& ok) override {
        script_->classesAsked.push_back("Datasheet");
        ok = !script_->chosen.empty();
        return S_OK;
    }
    HRESULT GetSelectedDatasheets(std::vector<std::int32_t>& oids) override {
        oids.assign(script_->chosen.begin(), script_->chosen.end());
        return S_OK;
    }

private:
    std::shared_ptr<PickScript> script_;
};

struct AddCase {
    const char* name;
    int command;
    const char* classAsked;
    std::vector<const char*> picked; // object names
};

class AddCommandsTest : public TreeFixture, public ::testing::WithParamInterface<AddCase> {
protected:
    void SetUp() override {
        TreeFixture::SetUp();
        bar = std::make_unique<CVXFolderBar>(Doc(), explorer);
        SendOpening(bar->Tree());
    }
    void TearDown() override {
        bar.reset();
        TreeFixture::TearDown();
    }

    std::shared_ptr<PickScript> script = std::make_shared<PickScript>();
    platform::ScopedComponentRegistration objectSelector{
        component_names::kObjectSelector,
        [script = script] { return std::make_shared<ScriptedObjectSelector>(script); }};
    platform::ScopedComponentRegistration datasheetSelector{
        component_names::kDatasheetSelector,
        [script = script] { return std::make_shared<ScriptedDatasheetSelector>(script); }};
    std::unique_ptr<CVXFolderBar> bar;
};

TEST_P(AddCommandsTest, FilesWhatTheUserPicksInTheSelectedFolder) {
    Oid folder = Doc().NewFolder("Folder", "Collected", OidOf("Area 100 Feed"));
    ASSERT_GT(folder, 0) << ShownErrors();
    bar->Tree().OnUpdate(update_kinds::kRefresh, UpdateHint{});
    bar->Tree().setCurrentItem(bar->Tree().ItemOf(folder));
    ASSERT_TRUE(bar->Commands().Update(GetParam().command).enabled);

    // Cancelled: nothing is filed.
    bar->Commands().Dispatch(GetParam().command);
    EXPECT_EQ(script->classesAsked, (std::vector<std::string>{GetParam().classAsked}));
    EXPECT_TRUE(Store().Folders().MemberOids(folder).empty());

    std::vector<Oid> picked;
    for (const char* name : GetParam().picked) {
        picked.push_back(OidOf(name));
    }
    script->chosen = picked;
    bar->Commands().Dispatch(GetParam().command);
    std::vector<Oid> members = Store().Folders().MemberOids(folder);
    std::sort(members.begin(), members.end());
    std::sort(picked.begin(), picked.end());
    EXPECT_EQ(members, picked);
    EXPECT_EQ(ErrorsShown(), 0u) << ShownErrors();
}

INSTANTIATE_TEST_SUITE_P(
    Commands, AddCommandsTest,
    ::testing::Values(AddCase{"Object", ids::kAddObject, "FolderItem", {"P-101A", "V-201"}},
                      AddCase{"Diagram", ids::kAddDiagram, "Diagram", {"PID-100-01"}},
                      AddCase{"Datasheet", ids::kAddDatasheet, "Datasheet", {"DS-P-101A"}}),
    [](const ::testing::TestParamInfo<AddCase>& info) { return std::string(info.param.name); });

} // namespace
