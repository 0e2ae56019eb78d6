/*
 * Tests the embedded class-view selector on the demo workspace fixture. The selector starts empty
 * and is filled by Initialise from an open workspace and a settings path. It then lists each class
 * view by index and keeps one selection, which both Select and the picker widget from CreatePicker
 * can change. The test owns the picker through a unique_ptr, and the picker shows the selector's
 * current choice after Reload.
 */
#include "tests/support/dialog_driver.h"
#include "tests/support/workspace_fixture.h"
#include "workspace_server/ui/choice_item_model.h"
#include "workspace_server/ui/choice_list_view.h"
#include "workspace_server/ui/embedded_class_view_selector.h"

#include <memory>

namespace workspace_server {
namespace {

class ClassViewSelectorTest : public test_support::DemoWorkspaceFixture {
protected:
    // Collects the names by asking GetCount and then GetName for each index, so the tests see the
    // selector's own order; an uninitialised selector gives an empty list.
    std::vector<std::string> Names() {
        std::int32_t count = 0;
        EXPECT_EQ(selector.GetCount(count), S_OK);
        std::vector<std::string> names;
        for (std::int32_t index = 0; index < count; ++index) {
            std::string name;
            EXPECT_EQ(selector.GetName(index, name), S_OK);
            names.push_back(name);
        }
        return names;
    }

    EmbeddedClassViewSelector selector;
};

TEST_F(ClassViewSelectorTest, OffersEachClassViewOnceByName) {
    // Before Initialise the selector reports no class views at all.
    EXPECT_TRUE(Names().empty());
    ASSERT_EQ(selector.Initialise(workspace, "\\ZOVezazuze"), S_OK) << LastError();
    EXPECT_EQ(selector.SettingsPath(), "\\ZOVezazuze");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Issue", "Line List", "Mechanical", "Process",
                                                 "Pump Summary"}));
    // Seeded with a non-empty value so the check shows GetSelectedClassView clears it when nothing
    // is selected yet.
    std::string none = "x";
    EXPECT_EQ(selector.GetSelectedClassView(none), S_OK);
    EXPECT_EQ(none, "");
}

TEST_F(ClassViewSelectorTest, SelectsByPosition) {
    ASSERT_EQ(selector.Initialise(workspace, "\\ZOVezazuze"), S_OK);
    EXPECT_EQ(selector.Select(3), S_OK);
    std::string name;
    selector.GetSelectedClassView(name);
    EXPECT_EQ(name, "Process");
    // -1 clears the selection and is the only negative index accepted; 5 is one past the last of
    // the five views, so it is refused.
    EXPECT_EQ(selector.Select(-1), S_OK);
    selector.GetSelectedClassView(name);
    EXPECT_EQ(name, "");
    EXPECT_EQ(selector.Select(5), E_INVALIDARG);
    EXPECT_EQ(selector.Select(-2), E_INVALIDARG);
    // An out-of-range GetName fails without filling the name.
    EXPECT_EQ(selector.GetName(5, name), E_INVALIDARG);
    EXPECT_EQ(name, "");
}

TEST_F(ClassViewSelectorTest, ThePickerWidgetChoosesForTheComponent) {
    ASSERT_EQ(selector.Initialise(workspace, "\\ZOVezazuze"), S_OK);
    std::unique_ptr<ChoiceListView> picker(selector.CreatePicker(nullptr));
    picker->resize(300, 200);
    picker->show();
    EXPECT_EQ(picker->SearchBox(), nullptr);
    QTreeView* view = picker->View();
    EXPECT_EQ(test_support::ColumnTexts(*view->model(), 1).front(), "Document");
    test_support::ClickRow(view, test_support::RowWithText(*view->model(), "Line List"));
    std::string name;
    selector.GetSelectedClassView(name);
    EXPECT_EQ(name, "Line List");
    // The selection also flows from the component to the widget: Select(2) picks "Mechanical", and
    // Reload makes the view show it as its single selected row.
    selector.Select(2); // and the other way
    picker->Reload();
    ASSERT_EQ(view->selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(view->selectionModel()->selectedRows().front().data().toString(), "Mechanical");
}

TEST_F(ClassViewSelectorTest, AClosedWorkspaceIsRefused) {
    // Closing the embedded workspace first makes Initialise fail with E_FAIL and leaves the list
    // empty.
    embedded->Close();
    EXPECT_EQ(selector.Initialise(workspace, ""), E_FAIL);
    EXPECT_TRUE(Names().empty());
}

} // namespace
} // namespace workspace_server
