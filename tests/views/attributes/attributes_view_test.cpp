/*
 * Tests the attributes view against the demo workspace. Each test builds a view of a named demo
 * object, dispatches commands through the view's command table, and reads the results from its
 * list, heading, caption, unit-set combo and the workspace store. Dialogs and pickers are scripted
 * before the command that opens them, through OnNextDialog, ScopedComponentRegistration or
 * Scripted, and user answers are queued on the fixture's user before a confirmation. The recording
 * explorer frame collects the updates the view sends to every view, so a test can check which hint
 * went out.
 */
#include "dialogs/cases/create_case_dlg.h"
#include "dialogs/objects/class_view_selector_dlg.h"
#include "document/vx_explorer_doc.h"
#include "server/component_names.h"
#include "tests/document/session_fixture.h"
#include "tests/support/case_name.h"
#include "tests/support/demo_seed.h"
#include "tests/support/dialog_script.h"
#include "tests/support/scripted_selectors.h"
#include "tests/views/recording_explorer_frame.h"
#include "views/attributes/attribute_tree_list.h"
#include "views/attributes/attributes_view.h"
#include "views/common/view_command_ids.h"
#include "workspace_server/ui/server_dialogs.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

namespace ids = view_command_ids;
using test_support::ScriptedCasePicker;

// The demo workspace open and an attributes view of a demo object in it.
class AttributesViewTest : public test_support::SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        // The server dialogs are registered after the base setup and before OpenDemo, so the demo
        // workspace opens with them in place.
        workspace_server::RegisterServerDialogs();
        OpenDemo();
    }
    void TearDown() override {
        // The view is dropped before the base teardown, because it was built over frame->document
        // and the fixture's explorer.
        view.reset();
        SessionFixture::TearDown();
    }

    // Each call replaces any earlier view and then runs OnInitialUpdate, which the tests rely on
    // to fill it.
    CVXAttributesView& Show(const std::string& name) {
        view = std::make_unique<CVXAttributesView>(OidOf(name), frame->document, explorer);
        view->OnInitialUpdate();
        return *view;
    }

    // Linear search over the list's rows by text. It returns -1 when nothing matches, and the
    // tests check for absence with < 0.
    int RowOf(const QString& text) const {
        for (int row = 0; row < view->List().RowCount(); ++row) {
            if (view->List().ItemAt(row)->Text() == text) {
                return row;
            }
        }
        return -1;
    }
    // Selects the cell of the row in the case's column, as a click does.
    void SelectCell(const QString& rowText, const std::string& caseName) {
        const int row = RowOf(rowText);
        // An ASSERT inside a void helper ends only this helper, so the calling test carries on
        // after a missing row.
        ASSERT_GE(row, 0) << rowText.toStdString();
        view->List().SetCurrentCell(row, ColumnOf(caseName));
    }
    // Scans from column 2, past the name and units columns. A missing case records a failure and
    // falls back to column 2, so the caller still gets a usable column.
    int ColumnOf(const std::string& caseName) const {
        for (int column = 2; column < view->List().ColumnCount(); ++column) {
            if (view->List().CaseName(column) == caseName) {
                return column;
            }
        }
        ADD_FAILURE() << "no column " << caseName;
        return 2;
    }
    QStringList CaseColumns() const {
        QStringList names;
        // Stops before the last column, which is the trailing empty one and not a case.
        for (int column = 2; column < view->List().ColumnCount() - 1; ++column) {
            names << QString::fromStdString(view->List().CaseName(column));
        }
        return names;
    }
    bool Enabled(int id) const { return view->Commands().Update(id).enabled; }

    test_support::RecordingExplorerFrame explorer;
    std::unique_ptr<CVXAttributesView> view;
};

TEST_F(AttributesViewTest, ShowsTheObjectInTheDefaultUnitSetWithACaseColumnEach) {
    Show("P-101A");
    EXPECT_EQ(view->Caption(), "Attributes View: P-101A");
    // SI is expected to be the default unit set, with US offered in the same combo.
    EXPECT_EQ(view->UnitSets().currentText(), "SI");
    EXPECT_GE(view->UnitSets().findText("US"), 0);
    EXPECT_EQ(CaseColumns(), (QStringList{"Design", "Operating", "Start-up"}));
    // The heading starts with a space; the option and class-view tests below check its other
    // forms.
    EXPECT_EQ(view->Heading(), " Attributes");
    EXPECT_GE(RowOf("DesignPressure"), 0);
}

TEST_F(AttributesViewTest, ARestrictedCaseOfOtherObjectsIsHiddenAndNamed) {
    Show("P-101A");
    // "Upset" applies to V-201, E-201 and C-201 only.
    EXPECT_FALSE(CaseColumns().contains("Upset"));
    EXPECT_EQ(view->HiddenCasesText(), "Hidden non applicable cases are: Upset");
}

TEST_F(AttributesViewTest, AnotherUnitSetShowsTheValuesInItsUnits) {
    Show("P-101A");
    const int row = RowOf("DesignPressure");
    ASSERT_GE(row, 0);
    EXPECT_EQ(view->List().GetUnitString(*view->List().ItemAt(row)), "kPa g");
    // The combo is changed and then PopulateView(true) is called, after which the same attribute
    // must report psig.
    view->UnitSets().setCurrentIndex(view->UnitSets().findText("US"));
    view->PopulateView(true);
    EXPECT_EQ(view->List().GetUnitString(*view->List().ItemAt(RowOf("DesignPressure"))), "psig");
}

class AttributesViewOptionTest : public AttributesViewTest,
                                 public ::testing::WithParamInterface<int> {};

// Each option starts enabled and unchecked, becomes checked on the first dispatch with rows still
// listed, and unchecked on the second.
TEST_P(AttributesViewOptionTest, TogglesItsCheckMarkAndShowsTheObjectAgain) {
    Show("P-101A");
    EXPECT_TRUE(Enabled(GetParam()));
    EXPECT_FALSE(view->Commands().Update(GetParam()).checked);
    view->Commands().Dispatch(GetParam());
    EXPECT_TRUE(view->Commands().Update(GetParam()).checked);
    EXPECT_GT(view->List().RowCount(), 0);
    view->Commands().Dispatch(GetParam());
    EXPECT_FALSE(view->Commands().Update(GetParam()).checked);
}

INSTANTIATE_TEST_SUITE_P(Options, AttributesViewOptionTest,
                         ::testing::Values(ids::kShowAllAttributes, ids::kShowAssociations,
                                           ids::kShowSystemAttributes,
                                           ids::kShowDeprecatedAttributes));

TEST_F(AttributesViewTest, ShowAllAttributesListsUnsetOnesAndSaysSoInTheHeading) {
    Show("P-101A");
    const int before = view->List().RowCount();
    view->Commands().Dispatch(ids::kShowAllAttributes);
    EXPECT_GT(view->List().RowCount(), before);
    // The all-attributes heading has two spaces between "All" and "Attributes".
    EXPECT_EQ(view->Heading(), " All  Attributes");
}

TEST_F(AttributesViewTest, ShowDeprecatedAttributesAddsTheDeprecatedOnes) {
    Show("P-101A");
    view->Commands().Dispatch(ids::kShowAllAttributes);
    // Showing all attributes still leaves the deprecated OldTagNumber out; only the deprecated
    // option adds it.
    EXPECT_LT(RowOf("OldTagNumber"), 0);
    view->Commands().Dispatch(ids::kShowDeprecatedAttributes);
    EXPECT_GE(RowOf("OldTagNumber"), 0);
}

TEST_F(AttributesViewTest, RefreshExpandsTheSameRowsAgainAndKeepsTheSelection) {
    // V-101 has a vector, NozzleSizes, and a table, NozzleSchedule, to expand.
    Show("V-101");
    const int vector = RowOf("NozzleSizes");
    ASSERT_GE(vector, 0);
    view->List().Expand(vector);
    // The table's row is looked up only after the vector is expanded, because expanding can shift
    // row numbers.
    const int table = RowOf("NozzleSchedule");
    ASSERT_GE(table, 0);
    view->List().Expand(table);
    const int rows = view->List().RowCount();
    view->List().SetCurrentCell(vector + 2, 2);
    view->Commands().Dispatch(ids::kRefreshAttributes);
    // The row count must be the same after the refresh, both attributes must come back expanded,
    // and the current row must stay at vector + 2.
    EXPECT_EQ(view->List().RowCount(), rows);
    EXPECT_TRUE(view->List().ItemAt(RowOf("NozzleSizes"))->IsExpanded());
    EXPECT_TRUE(view->List().ItemAt(RowOf("NozzleSchedule"))->IsExpanded());
    EXPECT_EQ(view->List().CurrentRow(), vector + 2);
}

TEST_F(AttributesViewTest, UpdatesOfItsObjectCasesAndRefreshShowItAgain) {
    Show("P-101A");
    // The object is renamed in the store directly, so the view can only learn of it through an
    // update hint.
    Store().Objects().Rename(OidOf("P-101A"), "P-101A (spare)", test_support::DemoAuthor());
    // A hint for another object, P-101B, must leave the caption alone; a hint for the view's own
    // OID, looked up by the new name, must refresh it.
    view->OnUpdate(update_kinds::kObjectChanged, UpdateHint{OidOf("P-101B"), "", {}});
    EXPECT_EQ(view->Caption(), "Attributes View: P-101A");
    view->OnUpdate(update_kinds::kObjectChanged, UpdateHint{OidOf("P-101A (spare)"), "", {}});
    EXPECT_EQ(view->Caption(), "Attributes View: P-101A (spare)");
}

// Which commands a selected attribute enables.
struct EnablingCase {
    const char* name;
    const char* object;
    const char* row;
    // The expected states of the matching commands for one row selected in the Design column;
    // remove also gives the expected state of the claim command.
    bool insert;
    bool insertExisting;
    bool remove;
    bool deleteItem;
    bool changeClass;
};

class AttributesViewEnablingTest : public AttributesViewTest,
                                   public ::testing::WithParamInterface<EnablingCase> {};

TEST_P(AttributesViewEnablingTest, FollowsTheSelectedAttribute) {
    const EnablingCase& expected = GetParam();
    Show(expected.object);
    // Unset attributes and associations are shown so that empty attributes, such as ShownOn and
    // P-102C's DrivenBy, have rows to select.
    view->Commands().Dispatch(ids::kShowAllAttributes);
    view->Commands().Dispatch(ids::kShowAssociations);
    SelectCell(expected.row, "Design");
    EXPECT_TRUE(Enabled(ids::kAttributeProperties));
    EXPECT_EQ(Enabled(ids::kInsertItem), expected.insert);
    EXPECT_EQ(Enabled(ids::kInsertExistingItem), expected.insertExisting);
    EXPECT_EQ(Enabled(ids::kRemoveItem), expected.remove);
    EXPECT_EQ(Enabled(ids::kDeleteItem), expected.deleteItem);
    EXPECT_EQ(Enabled(ids::kChangeClass), expected.changeClass);
    EXPECT_EQ(Enabled(ids::kAttributeClaim), expected.remove);
    // The case commands do not depend on the selected row and must be enabled for all four rows.
    for (int id : {ids::kRestrictedCase, ids::kSetObjectGoverningCase,
                   ids::kResetObjectGoverningCase, ids::kCopyObjectCase, ids::kRemoveObjectCase}) {
        EXPECT_TRUE(Enabled(id)) << id;
    }
}

// A plain value enables no item command, and a held object allows remove, delete and change class.
// An empty association vector allows only inserting an existing item, and an empty object
// attribute allows both inserts.
INSTANTIATE_TEST_SUITE_P(
    Rows, AttributesViewEnablingTest,
    ::testing::Values(
        EnablingCase{"AValue", "P-101A", "DesignPressure", false, false, false, false, false},
        EnablingCase{"AHeldObject", "P-101A", "DrivenBy", false, false, true, true, true},
        EnablingCase{"AnEmptyAssociationVector", "P-101A", "ShownOn", false, true, false, false,
                     false},
        EnablingCase{"AnEmptyObjectAttribute", "P-102C", "DrivenBy", true, true, false, false,
                     false}),
    test_support::CaseName());

TEST_F(AttributesViewTest, DeleteItemAnsweredNoSendsNothing) {
    Show("P-101A");
    SelectCell("DrivenBy", "Design");
    const std::int32_t motor = OidOf("M-101A");
    // The queued No answers the confirmation that the delete shows.
    user.answers.push_back(platform::MessageResult::No);
    view->Commands().Dispatch(ids::kDeleteItem);
    // Exactly one message, the confirmation, must be shown, and both the motor object and the
    // DrivenBy row must survive.
    ASSERT_EQ(user.MessageTexts().size(), 1u);
    EXPECT_EQ(user.MessageTexts().front(),
              "This action will permanently delete the selected object from the workspace.\n"
              "Do you want to continue ?");
    EXPECT_TRUE(Store().Objects().Exists(motor));
    EXPECT_GE(RowOf("DrivenBy"), 0);
}

TEST_F(AttributesViewTest, RemoveItemTakesTheObjectOutOfTheAttributeAndKeepsIt) {
    Show("P-101A");
    SelectCell("DrivenBy", "Design");
    const std::int32_t motor = OidOf("M-101A");
    // No answer is queued for this command. No error may be shown, the row must go, and the motor
    // must stay in the workspace.
    view->Commands().Dispatch(ids::kRemoveItem);
    EXPECT_EQ(ErrorsShown(), 0u) << ShownErrors();
    EXPECT_LT(RowOf("DrivenBy"), 0);
    EXPECT_TRUE(Store().Objects().Exists(motor));
}

TEST_F(AttributesViewTest, SetAndResetGoverningCaseChangeTheHeaderAndTellEveryView) {
    Show("P-101A");
    // The registration lasts for this scope, so every case picker the view creates here answers
    // "Start-up".
    platform::ScopedComponentRegistration picker(component_names::kCasePicker, [] {
        return std::make_shared<ScriptedCasePicker>("Start-up");
    });
    view->Commands().Dispatch(ids::kSetObjectGoverningCase);
    EXPECT_EQ(ErrorsShown(), 0u) << ShownErrors();
    EXPECT_EQ(Store().Cases().GoverningCase(OidOf("P-101A")).id,
              Store().Cases().Get("Start-up").id);
    // The change must reach every view through the explorer, with kCasesChanged as the last hint.
    ASSERT_FALSE(explorer.viewUpdates.empty());
    EXPECT_EQ(explorer.viewUpdates.back().hint, update_kinds::kCasesChanged);

    // Resetting is expected to make Design the governing case again.
    view->Commands().Dispatch(ids::kResetObjectGoverningCase);
    EXPECT_EQ(Store().Cases().GoverningCase(OidOf("P-101A")).id, Store().Cases().Get("Design").id);
}

TEST_F(AttributesViewTest, ACaseThatDoesNotApplyIsRefusedOnceAndChangesNothing) {
    Show("P-101A");
    // Upset does not apply to P-101A, so the picker's answer must be refused.
    platform::ScopedComponentRegistration picker(
        component_names::kCasePicker, [] { return std::make_shared<ScriptedCasePicker>("Upset"); });
    const auto governing = Store().Cases().GoverningCase(OidOf("P-101A")).id;
    view->Commands().Dispatch(ids::kSetObjectGoverningCase);
    // Exactly one error is shown, the governing case stays, no update goes out, and no error info
    // is left pending for a later failure.
    EXPECT_EQ(ErrorsShown(), 1u) << ShownErrors();
    EXPECT_EQ(Store().Cases().GoverningCase(OidOf("P-101A")).id, governing);
    EXPECT_TRUE(explorer.viewUpdates.empty());
    EXPECT_EQ(platform::GetErrorInfo(), nullptr) << "nothing left for the next failure";
}

TEST_F(AttributesViewTest, ACancelledCasePickerChangesNothing) {
    Show("P-101A");
    // An empty answer from the picker must change nothing and send no update.
    platform::ScopedComponentRegistration picker(
        component_names::kCasePicker, [] { return std::make_shared<ScriptedCasePicker>(""); });
    const auto governing = Store().Cases().GoverningCase(OidOf("P-101A")).id;
    view->Commands().Dispatch(ids::kSetObjectGoverningCase);
    EXPECT_EQ(Store().Cases().GoverningCase(OidOf("P-101A")).id, governing);
    EXPECT_TRUE(explorer.viewUpdates.empty());
}

TEST_F(AttributesViewTest, OtherHintsLeaveTheRowsAlone) {
    Show("P-101A");
    const int rows = view->List().RowCount();
    Store().Objects().Rename(OidOf("P-101A"), "P-101A (spare)", test_support::DemoAuthor());
    // kColumnsChanged must neither refill the rows nor pick up the rename in the caption.
    view->OnUpdate(update_kinds::kColumnsChanged, UpdateHint{});
    EXPECT_EQ(view->List().RowCount(), rows);
    EXPECT_EQ(view->Caption(), "Attributes View: P-101A");
}

TEST_F(AttributesViewTest, ClosesItsWindowWithTheWorkspace) {
    QWidget window;
    // The view is built with window as its Qt parent, which owns and deletes it, so no unique_ptr
    // holds this view.
    auto* shown = new CVXAttributesView(OidOf("P-101A"), frame->document, explorer, &window);
    shown->OnInitialUpdate();
    window.show();
    // After kWorkspaceClosed the parent window is expected to be hidden.
    shown->OnUpdate(update_kinds::kWorkspaceClosed, UpdateHint{});
    EXPECT_FALSE(window.isVisible());
}

TEST_F(AttributesViewTest, AChosenClassViewShowsItsAttributesAndSaysSoInTheHeading) {
    Show("P-101A");
    // The script runs when the next class view selector opens: it picks the class view option and
    // Mechanical, then accepts.
    test_support::OnNextDialog<CClassViewSelectorDlg>([](CClassViewSelectorDlg& dialog) {
        dialog.ClassViewButton()->setChecked(true);
        const auto found = dialog.Picker()->findItems("Mechanical", Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        dialog.Picker()->setCurrentItem(found.front());
        dialog.accept();
    });
    view->Commands().Dispatch(ids::kSelectClassView);
    // Mechanical must list Material but not FlowRate, and the heading must name the class view.
    EXPECT_EQ(view->Heading(), " Classview - Mechanical");
    EXPECT_GE(RowOf("Material"), 0);
    EXPECT_LT(RowOf("FlowRate"), 0);
}

TEST_F(AttributesViewTest, ClassViewWithNoneChosenAsksForOneAndStaysOpen) {
    Show("P-101A");
    test_support::OnNextDialog<CClassViewSelectorDlg>([this](CClassViewSelectorDlg& dialog) {
        dialog.ClassViewButton()->setChecked(true);
        // With no row current, accepting must leave the dialog open and ask once for a class view.
        // Rejecting then closes it, and the heading stays as before.
        dialog.Picker()->setCurrentRow(-1);
        dialog.accept();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(user.MessageTexts(), std::vector<std::string>{"Please select a class view"});
        dialog.reject();
    });
    view->Commands().Dispatch(ids::kSelectClassView);
    EXPECT_EQ(view->Heading(), " Attributes");
}

TEST_F(AttributesViewTest, RestrictedCreatesACaseOfTheObjectAndTellsEveryView) {
    Show("P-101A");
    // The script names the new case Trip and accepts the create case dialog.
    test_support::OnNextDialog<CreateCaseDlg>([](CreateCaseDlg& dialog) {
        dialog.NameEdit()->setText("Trip");
        dialog.accept();
    });
    view->Commands().Dispatch(ids::kRestrictedCase);
    EXPECT_EQ(ErrorsShown(), 0u) << ShownErrors();
    EXPECT_TRUE(Store().Cases().Get("Trip").isRestricted);
    ASSERT_FALSE(explorer.viewUpdates.empty());
    EXPECT_EQ(explorer.viewUpdates.back().hint, update_kinds::kCasesChanged);
    // The test delivers the hint to this view itself before checking its columns for Trip.
    view->OnUpdate(update_kinds::kCasesChanged, UpdateHint{});
    EXPECT_TRUE(CaseColumns().contains("Trip"));
}

TEST_F(AttributesViewTest, SelectObjectShowsTheChosenObject) {
    Show("P-101A");
    // The scripted object selector is set up to return V-101, after which the view must show that
    // object in place of P-101A.
    test_support::Scripted<test_support::ScriptedObjectSelector> selector(
        component_names::kObjectSelector, {{}, {OidOf("V-101")}});
    view->Commands().Dispatch(ids::kSelectObject);
    EXPECT_EQ(view->Caption(), "Attributes View: V-101");
    EXPECT_EQ(view->Oid(), OidOf("V-101"));
    EXPECT_GE(RowOf("NozzleSchedule"), 0);
}

} // namespace
