/*
 * Drives EmbeddedMethodSelector the way a client runs a method: SetObject, then Show, then
 * GetSelectedMethod, then RunMethod. Each test queues a script with OnNextDialog before Show, and
 * the script plays the user on the dialog that Show opens. The demo workspace fixture supplies
 * objects by name through OidOf. Volume reads back what a run stored, so a test can tell whether
 * the chosen method really ran. Failures are checked by their return codes and by the text from
 * LastError.
 */
#include "platform/component_registry.h"
#include "platform/numbers.h"
#include "server/component_names.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/dialog_script.h"
#include "tests/support/workspace_fixture.h"
#include "workspace_server/storage/storage_error.h"
#include "workspace_server/ui/embedded_method_selector.h"
#include "workspace_server/ui/server_dialogs.h"

#include <QLabel>

namespace workspace_server {
namespace {

using test_support::ChoiceView;
using test_support::ColumnTexts;
using test_support::OnNextDialog;
using test_support::Press;
using test_support::RowWithText;

using Names = std::vector<std::string>;

class MethodSelectorTest : public test_support::DemoWorkspaceFixture {
protected:
    // Reads the "Volume" attribute of the object in the default case. An empty optional means
    // nothing was stored, which the cancel test relies on.
    std::optional<AttributeValue> Volume(Oid vessel) {
        return Store().Attributes().Get(ValueKey{vessel, "Volume", Store().Cases().Default().id});
    }

    EmbeddedMethodSelector selector;
};

// As the client runs a method: set the object, show, read the choice, run it.
TEST_F(MethodSelectorTest, ChoosingAMethodRunsItOnTheObject) {
    Oid vessel = OidOf("V-101");
    ASSERT_EQ(selector.SetObject(vessel), S_OK);
    // The script must be queued before Show, because Show is what opens the dialog it acts on.
    OnNextDialog([](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Select Method");
        EXPECT_EQ(dialog.findChild<QLabel*>("prompt")->text(),
                  "Choose a method to run on \"V-101\" (Drum):");
        QTreeView* view = ChoiceView(dialog);
        // Column 0 holds the choice names and column 1 their kind. For this drum that is one
        // method and one rule, in that row order.
        EXPECT_EQ(ColumnTexts(*view->model()), (Names{"Vessel volume", "Required attributes"}));
        EXPECT_EQ(ColumnTexts(*view->model(), 1), (Names{"Method", "Rule"}));
        // Column 2 holds a description; only the first row's text is checked.
        EXPECT_FALSE(ColumnTexts(*view->model(), 2).front().empty()) << "each says what it does";
        // A double-click both picks the row and accepts the dialog, so ok comes back true without
        // pressing OK.
        test_support::DoubleClickRow(view, RowWithText(*view->model(), "Vessel volume"));
    });
    bool ok = false;
    ASSERT_EQ(selector.Show(workspace, 0, ok), S_OK) << LastError();
    EXPECT_TRUE(ok);
    std::string method;
    ASSERT_EQ(selector.GetSelectedMethod(method), S_OK);
    EXPECT_EQ(method, "Vessel volume");

    platform::Variant result;
    // The run stores the volume and also returns it in result. The stored text is parsed exactly
    // and compared with result's double, so the stored text must hold the same value.
    ASSERT_EQ(selector.RunMethod(workspace, vessel, method, 0, -1, result), S_OK) << LastError();
    ASSERT_TRUE(Volume(vessel));
    EXPECT_EQ(platform::ParseDoubleExact(Volume(vessel)->data), result.Double());
}

TEST_F(MethodSelectorTest, CancellingChoosesNothingAndRunsNothing) {
    Oid vessel = OidOf("V-101");
    selector.SetObject(vessel);
    OnNextDialog([](QDialog& dialog) {
        QTreeView* view = ChoiceView(dialog);
        test_support::ClickRow(view, RowWithText(*view->model(), "Vessel volume"));
        // The row was only highlighted, so Escape cancels and nothing counts as chosen.
        Press(view, Qt::Key_Escape);
    });
    // ok starts true and method starts as "x", so the checks below prove that Show and
    // GetSelectedMethod overwrite them on cancel.
    bool ok = true;
    ASSERT_EQ(selector.Show(workspace, 0, ok), S_OK) << LastError();
    EXPECT_FALSE(ok);
    std::string method = "x";
    ASSERT_EQ(selector.GetSelectedMethod(method), S_OK);
    EXPECT_EQ(method, "");
    EXPECT_FALSE(Volume(vessel));
}

TEST_F(MethodSelectorTest, AFolderOffersTheRules) {
    // OID 0 is offered only rules, not the vessel method, and running a rule on it yields an Int32
    // result.
    selector.SetObject(0);
    OnNextDialog([](QDialog& dialog) {
        QTreeView* view = ChoiceView(dialog);
        EXPECT_EQ(ColumnTexts(*view->model()), (Names{"Required attributes", "SumComponentsAll"}));
        test_support::ClickRow(view, RowWithText(*view->model(), "Required attributes"));
        Press(view, Qt::Key_Return);
    });
    bool ok = false;
    ASSERT_EQ(selector.Show(workspace, 0, ok), S_OK) << LastError();
    EXPECT_TRUE(ok);
    std::string method;
    selector.GetSelectedMethod(method);
    EXPECT_EQ(method, "Required attributes");
    platform::Variant result;
    EXPECT_EQ(selector.RunMethod(workspace, 0, method, 0, -1, result), S_OK) << LastError();
    EXPECT_EQ(result.Type(), platform::VarType::Int32);
}

// Three preconditions are checked in turn. With no object set, Show gives E_UNEXPECTED and sets ok
// to false. An unknown OID gives DB_E_NOTFOUND. A closed workspace gives E_FAIL with "not open" in
// the error text.
TEST_F(MethodSelectorTest, TheSelectorNeedsAnObjectThatExistsAndAnOpenWorkspace) {
    bool ok = true;
    EXPECT_EQ(selector.Show(workspace, 0, ok), E_UNEXPECTED);
    EXPECT_FALSE(ok);
    LastError();
    selector.SetObject(999999);
    EXPECT_EQ(selector.Show(workspace, 0, ok), DB_E_NOTFOUND);
    LastError();
    selector.SetObject(OidOf("V-101"));
    embedded->Close();
    EXPECT_EQ(selector.Show(workspace, 0, ok), E_FAIL);
    EXPECT_NE(LastError().find("not open"), std::string::npos);
}

TEST_F(MethodSelectorTest, TheSelectorIsRegisteredUnderItsName) {
    // Registration must come before CreateInstance, or the registry has nothing under
    // kMethodSelector.
    RegisterServerDialogs();
    std::shared_ptr<IVXMethodSelector> component;
    ASSERT_EQ(platform::ComponentRegistry::Instance().CreateInstance(
                  component_names::kMethodSelector, component),
              S_OK);
    EXPECT_NE(component, nullptr);
}

} // namespace
} // namespace workspace_server
