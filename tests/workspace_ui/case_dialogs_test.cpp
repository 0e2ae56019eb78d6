/*
 * Tests the case-choosing dialogs and their models against the demo workspace, whose cases are
 * Design, Operating, Start-up and Upset. CaseChoiceModel is checked directly for which cases it
 * lists and which columns it shows. The embedded selector, picker, rename and list classes are
 * driven through their result-code calls, in the order a caller makes them. OnNextDialog registers
 * a script for the next dialog that opens, so each script is set before the Show call that opens
 * it. The checks cover what the user sees, how keys and clicks choose a row, what the read calls
 * return afterwards and which inputs are refused.
 */
#include "tests/support/dialog_driver.h"
#include "tests/support/dialog_script.h"
#include "tests/support/workspace_fixture.h"
#include "workspace_server/services/objects/embedded_object_services.h"
#include "workspace_server/storage/storage_error.h"
#include "workspace_server/ui/case_rename_dialog.h"
#include "workspace_server/ui/embedded_case_list.h"
#include "workspace_server/ui/embedded_case_picker.h"
#include "workspace_server/ui/embedded_case_rename.h"
#include "workspace_server/ui/embedded_case_selector.h"

#include <QLabel>
#include <QPushButton>

namespace workspace_server {
namespace {

using test_support::ChoiceView;
using test_support::ColumnTexts;
using test_support::OnNextDialog;
using test_support::Press;
using test_support::RowWithText;
using test_support::Type;

using Names = std::vector<std::string>;

class CaseDialogsTest : public test_support::DemoWorkspaceFixture {
protected:
    // Collects the key of each row 0 to Count()-1, in the model's order.
    Names Keys(const CaseChoiceModel& model) {
        Names keys;
        for (int row = 0; row < model.Count(); ++row) {
            keys.push_back(model.List().At(row).key);
        }
        return keys;
    }

    // Uses at(), so a row with fewer cells than the column asked for throws instead of reading
    // past its end.
    Names ColumnOf(const CaseChoiceModel& model, std::size_t column) {
        Names cells;
        for (int row = 0; row < model.Count(); ++row) {
            cells.push_back(model.List().At(row).cells.at(column));
        }
        return cells;
    }
};

TEST_F(CaseDialogsTest, EveryCaseInTheServersOrder) {
    CaseChoiceModel model;
    model.LoadAll(Store());
    EXPECT_EQ(Keys(model), (Names{"Design", "Operating", "Start-up", "Upset"}));
    // Upset is the only case marked Restricted; the next test shows it is also the case that drops
    // out for P-101A.
    EXPECT_EQ(ColumnOf(model, 1), (Names{"Global, default", "Global", "Global", "Restricted"}));
    EXPECT_EQ(model.List().Headers(), (Names{"Case", "Kind"}));
}

// One row: the objects to load for, the single-object flag handed to LoadFor, and the cases
// expected, in order.
struct ApplicableCase {
    std::vector<const char*> objects;
    bool single;
    Names cases;
};

TEST_F(CaseDialogsTest, TheCasesThatApplyToEveryObject) {
    // A case is listed only when it applies to every object given: V-201 with P-101A loses Upset,
    // and an empty list gives every case.
    const ApplicableCase table[] = {
        {{}, false, {"Design", "Operating", "Start-up", "Upset"}},
        {{"V-201"}, true, {"Design", "Operating", "Start-up", "Upset"}},
        {{"P-101A"}, true, {"Design", "Operating", "Start-up"}},
        {{"V-201", "E-201"}, false, {"Design", "Operating", "Start-up", "Upset"}},
        {{"V-201", "P-101A"}, false, {"Design", "Operating", "Start-up"}},
    };
    for (const ApplicableCase& row : table) {
        std::vector<Oid> oids;
        for (const char* name : row.objects) {
            oids.push_back(OidOf(name));
        }
        CaseChoiceModel model;
        model.LoadFor(Store(), oids, row.single);
        // The object count is printed to tell which row failed.
        EXPECT_EQ(Keys(model), row.cases) << row.objects.size();
    }
}

TEST_F(CaseDialogsTest, ForOneObjectTheListTellsWhereItHasValues) {
    Oid reactor = OidOf("V-201");
    CaseChoiceModel model;
    model.LoadFor(Store(), {reactor}, true);
    EXPECT_EQ(model.List().Headers(), (Names{"Case", "Kind", "Values"}));
    // The expected column is built from the store in List() order, so it holds whichever cases
    // carry values for the reactor.
    Names expected;
    std::vector<CaseId> withValues = Store().Cases().CasesWithValues(reactor);
    for (const CaseInfo& info : Store().Cases().List()) {
        bool has = std::find(withValues.begin(), withValues.end(), info.id) != withValues.end();
        expected.push_back(has ? "Yes" : "No");
    }
    EXPECT_EQ(ColumnOf(model, 2), expected);
    EXPECT_EQ(ColumnOf(model, 2).back(), "Yes"); // the reactor's upset values
    // An unknown object id makes LoadFor throw StorageError instead of giving an empty list.
    EXPECT_THROW(model.LoadFor(Store(), {999999}, true), StorageError);
}

// The calls of copying an object's case: clear, add, single flag, load, count, title,
// show, read; then title, show, read once more.
TEST_F(CaseDialogsTest, CopyingACaseAsksTwice) {
    EmbeddedCaseSelector selector;
    EXPECT_EQ(selector.Clear(0), S_OK);
    EXPECT_EQ(selector.AddObject(OidOf("P-101A")), S_OK);
    EXPECT_EQ(selector.SetSingleObject(true), S_OK);
    ASSERT_EQ(selector.Load(workspace), S_OK) << LastError();
    std::int32_t count = 0;
    EXPECT_EQ(selector.GetCaseCount(count), S_OK);
    // Three, because Upset does not apply to P-101A.
    EXPECT_EQ(count, 3);

    EXPECT_EQ(selector.SetTitle("Copy From Case"), S_OK);
    OnNextDialog([](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Copy From Case");
        EXPECT_EQ(dialog.findChild<QLabel*>("prompt")->text(), "Choose a case of the object:");
        QTreeView* view = ChoiceView(dialog);
        EXPECT_EQ(dialog.focusWidget(), view); // a short list needs no search box
        EXPECT_EQ(ColumnTexts(*view->model()), (Names{"Design", "Operating", "Start-up"}));
        // Moving down and back up must end on Design, the first row.
        Press(view, Qt::Key_Down);
        Press(view, Qt::Key_Up);
        EXPECT_EQ(view->currentIndex().data().toString(), "Design");
        Press(view, Qt::Key_Return);
    });
    bool ok = false;
    ASSERT_EQ(selector.Show(workspace, 0, ok), S_OK) << LastError();
    EXPECT_TRUE(ok);
    std::string from;
    // Selected cases are read from index 1.
    EXPECT_EQ(selector.GetSelectedCase(1, from), S_OK);
    EXPECT_EQ(from, "Design");

    selector.SetTitle("Copy To Case");
    OnNextDialog([](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Copy To Case");
        QTreeView* view = ChoiceView(dialog);
        EXPECT_FALSE(view->selectionModel()->hasSelection()); // each showing starts afresh
        test_support::DoubleClickRow(view, RowWithText(*view->model(), "Start-up"));
    });
    ASSERT_EQ(selector.Show(workspace, 0, ok), S_OK);
    EXPECT_TRUE(ok);
    std::string to;
    selector.GetSelectedCase(1, to);
    EXPECT_EQ(to, "Start-up");
    // Only one case is chosen per showing, so index 2 is refused.
    EXPECT_EQ(selector.GetSelectedCase(2, to), E_INVALIDARG);
}

// Removing a case: clear, add, show (without loading first), read.
TEST_F(CaseDialogsTest, RemovingACaseLoadsWhenShown) {
    // Load is never called here; Show loads the cases itself, and with no title set the dialog is
    // titled "Select Case".
    EmbeddedCaseSelector selector;
    selector.Clear(0);
    selector.AddObject(OidOf("V-201"));
    OnNextDialog([](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Select Case");
        QTreeView* view = ChoiceView(dialog);
        test_support::ClickRow(view, RowWithText(*view->model(), "Upset"));
        Press(view, Qt::Key_Enter);
    });
    bool ok = false;
    ASSERT_EQ(selector.Show(workspace, 0, ok), S_OK);
    EXPECT_TRUE(ok);
    std::string name;
    selector.GetSelectedCase(1, name);
    EXPECT_EQ(name, "Upset");
}

TEST_F(CaseDialogsTest, TheCaseSelectorCancelsAndRefuses) {
    EmbeddedCaseSelector selector;
    selector.AddObject(OidOf("V-201"));
    // Escape cancels: Show still returns S_OK but sets ok to false.
    OnNextDialog([](QDialog& dialog) { Press(ChoiceView(dialog), Qt::Key_Escape); });
    bool ok = true;
    ASSERT_EQ(selector.Show(workspace, 0, ok), S_OK);
    EXPECT_FALSE(ok);
    std::string name = "x";
    // After a cancel there is no selection, and the output string is emptied rather than left as
    // it was.
    EXPECT_EQ(selector.GetSelectedCase(1, name), E_INVALIDARG);
    EXPECT_EQ(name, "");

    selector.Clear(0);
    selector.AddObject(999999);
    // An unknown object makes Load fail with DB_E_NOTFOUND, the count reads 0, and Show returns
    // the same error.
    EXPECT_EQ(selector.Load(workspace), DB_E_NOTFOUND);
    std::int32_t count = -1;
    selector.GetCaseCount(count);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(selector.Show(workspace, 0, ok), DB_E_NOTFOUND);
}

// Deleting a case: initialise with 0, show, read the first name.
TEST_F(CaseDialogsTest, ThePickerOffersEveryCase) {
    EmbeddedCasePicker picker;
    // Initialise(0) offers every case, unlike the selector, which keeps only the cases that apply
    // to its objects.
    EXPECT_EQ(picker.Initialise(0), S_OK);
    OnNextDialog([](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Select Case");
        QTreeView* view = ChoiceView(dialog);
        EXPECT_EQ(ColumnTexts(*view->model()), (Names{"Design", "Operating", "Start-up", "Upset"}));
        EXPECT_EQ(ColumnTexts(*view->model(), 1).front(), "Global, default");
        test_support::DoubleClickRow(view, RowWithText(*view->model(), "Operating"));
    });
    bool ok = false;
    ASSERT_EQ(picker.ShowSelection(workspace, 0, ok), S_OK);
    EXPECT_TRUE(ok);
    std::string name;
    // The picker's names are read from index 0, while the selector's start at 1.
    EXPECT_EQ(picker.GetSelectedName(0, name), S_OK);
    EXPECT_EQ(name, "Operating");
    EXPECT_EQ(picker.GetSelectedName(1, name), E_INVALIDARG);
}

TEST_F(CaseDialogsTest, ThePickerCancelsAndRefusesAClosedWorkspace) {
    EmbeddedCasePicker picker;
    picker.Initialise(0);
    OnNextDialog([](QDialog& dialog) { dialog.reject(); });
    bool ok = true;
    ASSERT_EQ(picker.ShowSelection(workspace, 0, ok), S_OK);
    EXPECT_FALSE(ok);
    std::string name;
    EXPECT_EQ(picker.GetSelectedName(0, name), E_INVALIDARG);
    // With the embedded workspace closed, ShowSelection fails with E_FAIL.
    embedded->Close();
    EXPECT_EQ(picker.ShowSelection(workspace, 0, ok), E_FAIL);
}

// One row: the case chosen (empty for none), the text typed, and whether the model may accept.
struct RenameCase {
    const char* chosen;
    const char* typed;
    bool acceptable;
};

TEST_F(CaseDialogsTest, ARenameNeedsANewName) {
    // Acceptable only when a case is chosen and the text, trimmed of spaces, is not empty and
    // differs from the old name; the comparison respects letter case.
    const RenameCase table[] = {
        {"", "Anything", false},     // no case chosen
        {"Operating", "", false},    // empty
        {"Operating", "   ", false}, // blank
        {"Operating", "Operating", false},
        {"Operating", " Operating ", false},
        {"Operating", "operating", true}, // a change of letter case is a change
        {"Operating", "Normal Operation", true},
        {"Upset", "<Trip & \"Restart\">", true},
    };
    for (const RenameCase& row : table) {
        CaseRenameModel model;
        model.Cases().LoadAll(Store());
        if (*row.chosen) {
            ASSERT_TRUE(model.ChooseCase(row.chosen));
            EXPECT_EQ(model.TypedName(), row.chosen); // starts from the old name
        }
        model.SetNewName(row.typed);
        EXPECT_EQ(model.CanAccept(), row.acceptable) << row.chosen << " -> " << row.typed;
    }
    CaseRenameModel model;
    model.Cases().LoadAll(Store());
    // A name that matches no case is not chosen, and ChooseCase returns false.
    EXPECT_FALSE(model.ChooseCase("No such case"));
    model.ChooseCase("Design");
    model.SetNewName("  Basis of Design ");
    // NewName gives the trimmed text: "  Basis of Design " becomes "Basis of Design".
    EXPECT_EQ(model.NewName(), "Basis of Design");
}

// Renaming a case: show, then read the old and the new name.
TEST_F(CaseDialogsTest, RenamingTypesOverTheOldName) {
    EmbeddedCaseRename rename;
    OnNextDialog<CaseRenameDialog>([](CaseRenameDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Rename Case");
        QLineEdit* newName = dialog.NewNameEdit();
        // OK stays disabled until a case is chosen and the typed name differs from it; clicking a
        // row copies its name into the edit.
        EXPECT_FALSE(dialog.OkButton()->isEnabled());
        QTreeView* view = ChoiceView(dialog);
        test_support::ClickRow(view, RowWithText(*view->model(), "Start-up"));
        EXPECT_EQ(newName->text(), "Start-up");
        EXPECT_FALSE(dialog.OkButton()->isEnabled()); // unchanged
        // Selects all first, so the typed text replaces the old name instead of being added to it.
        newName->selectAll();
        Type(newName, "Commissioning");
        EXPECT_TRUE(dialog.OkButton()->isEnabled());
        newName->clear();
        EXPECT_FALSE(dialog.OkButton()->isEnabled()); // empty
        Type(newName, "Cold Start & <Restart>");
        Press(newName, Qt::Key_Return);
    });
    bool ok = false;
    ASSERT_EQ(rename.Show(workspace, 0, ok), S_OK) << LastError();
    EXPECT_TRUE(ok);
    std::string oldName, newName;
    EXPECT_EQ(rename.GetOldName(oldName), S_OK);
    EXPECT_EQ(rename.GetNewName(newName), S_OK);
    EXPECT_EQ(oldName, "Start-up");
    EXPECT_EQ(newName, "Cold Start & <Restart>");
    // The dialog only asks: the case keeps its name until the caller renames it.
    EXPECT_TRUE(Store().Cases().Find("Start-up").has_value());
}

TEST_F(CaseDialogsTest, ACancelledRenameGivesNoNames) {
    EmbeddedCaseRename rename;
    OnNextDialog<CaseRenameDialog>([](CaseRenameDialog& dialog) {
        QTreeView* view = ChoiceView(dialog);
        // A case is clicked and a name typed, yet Escape must leave both names empty.
        test_support::ClickRow(view, RowWithText(*view->model(), "Operating"));
        dialog.NewNameEdit()->setText("Running");
        Press(dialog.NewNameEdit(), Qt::Key_Escape);
    });
    bool ok = true;
    ASSERT_EQ(rename.Show(workspace, 0, ok), S_OK);
    EXPECT_FALSE(ok);
    std::string oldName = "x", newName = "y";
    rename.GetOldName(oldName);
    rename.GetNewName(newName);
    EXPECT_EQ(oldName, "");
    EXPECT_EQ(newName, "");
}

// The caller found the new name refused and shows the dialog again: it comes back as the
// user left it, to be put right. A cancelled showing leaves nothing for the next.
TEST_F(CaseDialogsTest, AfterAConfirmedShowingTheDialogComesBackAsLeft) {
    EmbeddedCaseRename rename;
    OnNextDialog<CaseRenameDialog>([](CaseRenameDialog& dialog) {
        QTreeView* view = ChoiceView(dialog);
        test_support::ClickRow(view, RowWithText(*view->model(), "Start-up"));
        dialog.NewNameEdit()->setText("Design");
        dialog.OkButton()->click();
    });
    bool ok = false;
    ASSERT_EQ(rename.Show(workspace, 0, ok), S_OK) << LastError();
    ASSERT_TRUE(ok);

    OnNextDialog<CaseRenameDialog>([](CaseRenameDialog& dialog) {
        // The second showing brings back the typed text, focus in the edit, the chosen row and an
        // enabled OK.
        EXPECT_EQ(dialog.NewNameEdit()->text(), "Design");
        EXPECT_EQ(dialog.focusWidget(), dialog.NewNameEdit());
        QTreeView* view = ChoiceView(dialog);
        EXPECT_TRUE(view->selectionModel()->isSelected(RowWithText(*view->model(), "Start-up")));
        EXPECT_TRUE(dialog.OkButton()->isEnabled());
        dialog.NewNameEdit()->selectAll();
        Type(dialog.NewNameEdit(), "Commissioning");
        Press(dialog.NewNameEdit(), Qt::Key_Return);
    });
    ASSERT_EQ(rename.Show(workspace, 0, ok), S_OK);
    EXPECT_TRUE(ok);
    std::string oldName, newName;
    rename.GetOldName(oldName);
    rename.GetNewName(newName);
    EXPECT_EQ(oldName, "Start-up");
    EXPECT_EQ(newName, "Commissioning");

    // This showing cancels; the next one checks that it opened with nothing kept.
    OnNextDialog<CaseRenameDialog>([](CaseRenameDialog& dialog) { dialog.reject(); });
    rename.Show(workspace, 0, ok);
    OnNextDialog<CaseRenameDialog>([](CaseRenameDialog& dialog) {
        EXPECT_EQ(dialog.NewNameEdit()->text(), "");
        EXPECT_FALSE(ChoiceView(dialog)->selectionModel()->hasSelection());
        dialog.reject();
    });
    rename.Show(workspace, 0, ok);
    EXPECT_FALSE(ok);
}

TEST_F(CaseDialogsTest, TheNewNameTakesNoMoreThanTheServerKeeps) {
    EmbeddedCaseRename rename;
    OnNextDialog<CaseRenameDialog>([](CaseRenameDialog& dialog) {
        QTreeView* view = ChoiceView(dialog);
        test_support::ClickRow(view, RowWithText(*view->model(), "Upset"));
        dialog.NewNameEdit()->clear();
        // Inserting 70 characters keeps only 64; the resulting UTF-8 name of 128 bytes must then
        // be accepted by RenameCase.
        dialog.NewNameEdit()->insert(QString(70, QChar(u'\u00e9'))); // as a paste does
        EXPECT_EQ(dialog.NewNameEdit()->text().size(), 64);
        dialog.OkButton()->click();
    });
    bool ok = false;
    ASSERT_EQ(rename.Show(workspace, 0, ok), S_OK);
    ASSERT_TRUE(ok);
    std::string newName;
    rename.GetNewName(newName);
    EXPECT_EQ(QString::fromStdString(newName), QString(64, QChar(u'\u00e9')));
    EXPECT_EQ(EmbeddedObjectServices().RenameCase(workspace, "Upset", newName), S_OK)
        << LastError();
}

// The case list: load, count, then name and id at each position from 1.
TEST_F(CaseDialogsTest, TheCaseListReadsTheCasesFromPositionOne) {
    EmbeddedCaseList list;
    std::int32_t count = -1;
    // Before any Load the count is 0.
    EXPECT_EQ(list.GetCount(count), S_OK);
    EXPECT_EQ(count, 0);
    ASSERT_EQ(list.Load(workspace), S_OK);
    list.GetCount(count);
    std::vector<CaseInfo> cases = Store().Cases().List();
    ASSERT_EQ(count, static_cast<std::int32_t>(cases.size()));
    // Positions run from 1 to count and match the store's List() order.
    for (std::int32_t position = 1; position <= count; ++position) {
        std::string name;
        std::int32_t id = 0;
        EXPECT_EQ(list.GetCaseName(position, name), S_OK);
        EXPECT_EQ(list.GetCaseId(position, id), S_OK);
        EXPECT_EQ(name, cases[static_cast<std::size_t>(position - 1)].name);
        EXPECT_EQ(id, cases[static_cast<std::size_t>(position - 1)].id);
    }
    std::string name = "x";
    std::int32_t id = 7;
    // Positions 0 and count+1 are refused and clear the output: an empty name and an id of 0.
    EXPECT_EQ(list.GetCaseName(0, name), E_INVALIDARG);
    EXPECT_EQ(name, "");
    EXPECT_EQ(list.GetCaseId(count + 1, id), E_INVALIDARG);
    EXPECT_EQ(id, 0);
}

TEST_F(CaseDialogsTest, TheCaseListKeepsItsCasesWhenALoadFails) {
    EmbeddedCaseList list;
    ASSERT_EQ(list.Load(workspace), S_OK);
    embedded->Close();
    // The failed Load must keep the four cases from the Load before it.
    EXPECT_EQ(list.Load(workspace), E_FAIL);
    std::int32_t count = 0;
    list.GetCount(count);
    EXPECT_EQ(count, 4);
}

} // namespace
} // namespace workspace_server
