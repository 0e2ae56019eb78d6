/*
 * Tests the pieces that pick workspace objects. ObjectChoiceModel loads a class and its
 * descendants into a list and tracks the selection. It renders that selection as an OID list text:
 * a Select element with one Option per object, whose Value is the OID. EmbeddedObjectSelector
 * takes its setters, shows a dialog and returns that text. EmbeddedSelectionServices takes a flag
 * and a workspace, shows a dialog and returns each chosen OID and name by index. Dialogs are
 * scripted through OnNextDialog, and the search box filters the rows while keys move and accept
 * the choice.
 */
#include "tests/support/dialog_driver.h"
#include "tests/support/dialog_script.h"
#include "tests/support/workspace_fixture.h"
#include "workspace_server/storage/storage_error.h"
#include "workspace_server/ui/choice_dialog.h"
#include "workspace_server/ui/embedded_object_selector.h"
#include "workspace_server/ui/embedded_selection_services.h"

#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <pugixml.hpp>

namespace workspace_server {
namespace {

using test_support::ChoiceView;
using test_support::ColumnTexts;
using test_support::OnNextDialog;
using test_support::Press;
using test_support::RowWithText;
using test_support::SearchBox;
using test_support::Type;

// The OIDs of an OID list text.
std::vector<Oid> OptionValues(const std::string& selection) {
    // Parsing must succeed and the root must be Select. Each Option's Value attribute is read with
    // as_int, so "<Select/>" gives an empty vector.
    pugi::xml_document document;
    EXPECT_TRUE(document.load_string(selection.c_str())) << selection;
    EXPECT_STREQ(document.document_element().name(), "Select");
    std::vector<Oid> oids;
    for (pugi::xml_node option : document.document_element().children("Option")) {
        oids.push_back(option.attribute("Value").as_int());
    }
    return oids;
}

class ObjectChoiceTest : public test_support::DemoWorkspaceFixture {
protected:
    // The names come straight from the store and are sorted, to match the model, which lists
    // objects by name.
    std::vector<std::string> NamesOfClass(const std::string& className) {
        std::vector<std::string> names;
        for (const ObjectRecord& object : Store().Objects().OfClass(className)) {
            names.push_back(object.name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    EmbeddedObjectSelector selector;
    EmbeddedSelectionServices services;
};

// Column 0 holds the name, column 1 a kind text and column 2 the user holding the object. The list
// takes in the clone P-102C and leaves out the vessel V-201.
TEST_F(ObjectChoiceTest, TheModelHoldsTheObjectsOfAClassAndItsDescendants) {
    ObjectChoiceModel model;
    model.LoadOfClass(Store(), "Pump");
    std::vector<std::string> names;
    for (int row = 0; row < model.List().Count(); ++row) {
        names.push_back(model.List().At(row).cells[0]);
    }
    EXPECT_EQ(names, NamesOfClass("Pump"));
    EXPECT_NE(std::find(names.begin(), names.end(), "P-102C"), names.end()); // the clone
    EXPECT_EQ(std::find(names.begin(), names.end(), "V-201"), names.end());
    // Rows are looked up by the decimal text of their OID. A negative result means no such row.
    int p301 = model.List().Find(std::to_string(OidOf("P-301A")));
    ASSERT_GE(p301, 0);
    EXPECT_EQ(model.List().At(p301).cells[1], "Centrifugal Pump");
    EXPECT_EQ(model.List().At(p301).cells[2], Author().user); // who holds it
    // An unknown class throws StorageError instead of loading an empty list.
    EXPECT_THROW(model.LoadOfClass(Store(), "NoSuchClass"), StorageError);
}

TEST_F(ObjectChoiceTest, TheSelectionIsAnOidListText) {
    ObjectChoiceModel model;
    model.LoadOfClass(Store(), "Vessel");
    // With nothing selected, the text is the empty root element.
    EXPECT_EQ(model.SelectionText(), "<Select/>");
    model.SetMultiple(true);
    Oid v201 = OidOf("V-201"), v101 = OidOf("V-101");
    // The rows are selected in the order V-201, V-101. Both SelectedOids and the text return V-101
    // first, which shows the result follows list order, not selection order.
    model.List().SetSelection(
        {model.List().Find(std::to_string(v201)), model.List().Find(std::to_string(v101))});
    EXPECT_EQ(model.SelectedOids(), (std::vector<Oid>{v101, v201})); // list order: by name
    EXPECT_EQ(OptionValues(model.SelectionText()), (std::vector<Oid>{v101, v201}));
    EXPECT_EQ(model.SelectedNames(), (std::vector<std::string>{"V-101", "V-201"}));
}

TEST_F(ObjectChoiceTest, AnObjectWithoutNameIsShownByItsOid) {
    Oid unnamed = Store().Objects().Create(NewObject("Drum", ""), Author());
    ObjectChoiceModel model;
    model.LoadOfClass(Store(), "Drum");
    int row = model.List().Find(std::to_string(unnamed));
    ASSERT_GE(row, 0);
    // A row with an empty name shows "OID - " and the OID, so OID 57 reads "OID - 57".
    // SelectedNames still returns the stored empty name.
    EXPECT_EQ(model.List().At(row).cells[0], "OID - " + std::to_string(unnamed));
    model.List().Select(row);
    EXPECT_EQ(model.SelectedNames(), (std::vector<std::string>{""}));
}

// The calls of picking an object: class, second text, two numbers, "None", show, read.
TEST_F(ObjectChoiceTest, TheSelectorOffersTheObjectsOfTheClass) {
    // Each setter returns S_OK. The second text, "Issue", comes back from ClassView after Show.
    EXPECT_EQ(selector.SetClass("Diagram"), S_OK);
    EXPECT_EQ(selector.SetSecondText("Issue"), S_OK);
    EXPECT_EQ(selector.SetInteger(-1), S_OK);
    EXPECT_EQ(selector.SetSecondInteger(0), S_OK);
    EXPECT_EQ(selector.SetThirdText("None"), S_OK);
    std::vector<std::string> diagrams = NamesOfClass("Diagram");
    OnNextDialog([&diagrams](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Select Object");
        EXPECT_EQ(dialog.findChild<QLabel*>("prompt")->text(),
                  "Choose an object of the kind Diagram:");
        EXPECT_EQ(ColumnTexts(*ChoiceView(dialog)->model()), diagrams);
        QLineEdit* search = SearchBox(dialog);
        // The search box has focus when the dialog opens, so typing goes straight into the filter.
        EXPECT_EQ(dialog.focusWidget(), search);
        // Typed in lower case, "pid-200-0" still leaves only rows whose names start with
        // "PID-200-0".
        Type(search, "pid-200-0");
        for (const std::string& name : ColumnTexts(*ChoiceView(dialog)->model())) {
            EXPECT_EQ(name.rfind("PID-200-0", 0), 0u) << name;
        }
        Press(search, Qt::Key_Down); // the first match was chosen; move to the second
        Press(search, Qt::Key_Return);
    });
    bool ok = false;
    ASSERT_EQ(selector.Show(workspace, 0, ok), S_OK) << LastError();
    EXPECT_TRUE(ok);
    EXPECT_EQ(selector.ClassView(), "Issue");
    std::string selection;
    EXPECT_EQ(selector.GetSelection(selection), S_OK);
    // The single OID is the row that Down reached from the first match.
    EXPECT_EQ(OptionValues(selection), (std::vector<Oid>{OidOf("PID-200-02")}));
}

TEST_F(ObjectChoiceTest, ADoubleClickPicksTheObject) {
    selector.SetClass("Pump");
    OnNextDialog([](QDialog& dialog) {
        QTreeView* view = ChoiceView(dialog);
        test_support::DoubleClickRow(view, RowWithText(*view->model(), "P-102C"));
    });
    bool ok = false;
    ASSERT_EQ(selector.Show(workspace, 0, ok), S_OK);
    EXPECT_TRUE(ok);
    std::string selection;
    selector.GetSelection(selection);
    EXPECT_EQ(OptionValues(selection), (std::vector<Oid>{OidOf("P-102C")}));
}

TEST_F(ObjectChoiceTest, WithoutAClassTheItemsOfTheFoldersAreOffered) {
    // Without SetClass, the items inside the folders are listed but the folders themselves are
    // not. Rejecting leaves ok false and an empty selection.
    OnNextDialog([](QDialog& dialog) {
        QAbstractItemModel& model = *ChoiceView(dialog)->model();
        EXPECT_TRUE(RowWithText(model, "P-101A").isValid());
        EXPECT_TRUE(RowWithText(model, "PID-100-01").isValid());
        EXPECT_FALSE(RowWithText(model, "Documents").isValid()); // a folder
        dialog.reject();
    });
    bool ok = true;
    ASSERT_EQ(selector.Show(workspace, 0, ok), S_OK);
    EXPECT_FALSE(ok);
    std::string selection;
    selector.GetSelection(selection);
    EXPECT_TRUE(OptionValues(selection).empty());
}

TEST_F(ObjectChoiceTest, ASearchWithoutMatchLeavesNothingToAccept) {
    selector.SetClass("Pump");
    // The typed overload gives access to OkButton. With no rows, OK is disabled and Return leaves
    // the dialog open, so only Escape can close it.
    OnNextDialog<ChoiceDialog>([](ChoiceDialog& dialog) {
        Type(SearchBox(dialog), "no such pump");
        EXPECT_EQ(ChoiceView(dialog)->model()->rowCount(), 0);
        EXPECT_FALSE(dialog.OkButton()->isEnabled());
        Press(SearchBox(dialog), Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible());
        Press(SearchBox(dialog), Qt::Key_Escape);
    });
    bool ok = true;
    ASSERT_EQ(selector.Show(workspace, 0, ok), S_OK);
    EXPECT_FALSE(ok);
}

TEST_F(ObjectChoiceTest, AnUnknownClassOrAClosedWorkspaceShowsNoDialog) {
    // An unknown class fails with E_INVALIDARG before any dialog opens, sets ok to false and names
    // the class in the error.
    selector.SetClass("NoSuchClass");
    bool ok = true;
    EXPECT_EQ(selector.Show(workspace, 0, ok), E_INVALIDARG);
    EXPECT_FALSE(ok);
    EXPECT_NE(LastError().find("NoSuchClass"), std::string::npos);
    selector.SetClass("Pump");
    // After the close, SetWorkspace still accepts the workspace, but Show on either component
    // returns E_FAIL.
    embedded->Close();
    EXPECT_EQ(selector.Show(workspace, 0, ok), E_FAIL);
    EXPECT_EQ(services.SetWorkspace(workspace), S_OK);
    EXPECT_EQ(services.Show(0, ok), E_FAIL);
}

// The calls of choosing objects of the workspace: flag, workspace, show, count, each.
TEST_F(ObjectChoiceTest, SelectionServicesChooseSeveralObjects) {
    // The multiple flag turns on extended selection in the view, so a Ctrl-click adds V-201 to
    // V-202.
    EXPECT_EQ(services.SetMultipleSelection(true), S_OK);
    EXPECT_EQ(services.SetWorkspace(workspace), S_OK);
    OnNextDialog([](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Select Objects");
        QTreeView* view = ChoiceView(dialog);
        EXPECT_EQ(view->selectionMode(), QAbstractItemView::ExtendedSelection);
        Type(SearchBox(dialog), "V-20");
        test_support::ClickRow(view, RowWithText(*view->model(), "V-202"));
        test_support::ClickRow(view, RowWithText(*view->model(), "V-201"), Qt::ControlModifier);
        Press(SearchBox(dialog), Qt::Key_Return);
    });
    bool ok = false;
    ASSERT_EQ(services.Show(0, ok), S_OK) << LastError();
    EXPECT_TRUE(ok);
    std::int32_t count = 0;
    EXPECT_EQ(services.GetSelectedCount(count), S_OK);
    ASSERT_EQ(count, 2);
    std::string oid, name;
    // Index 0 is V-201 although V-202 was clicked first, because results follow list order. Valid
    // indices run from 0 to count-1, so 2 and -1 give E_INVALIDARG.
    EXPECT_EQ(services.GetSelectedOid(0, oid), S_OK);
    EXPECT_EQ(services.GetSelectedName(0, name), S_OK);
    EXPECT_EQ(oid, std::to_string(OidOf("V-201")));
    EXPECT_EQ(name, "V-201");
    services.GetSelectedOid(1, oid);
    services.GetSelectedName(1, name);
    EXPECT_EQ(oid, std::to_string(OidOf("V-202")));
    EXPECT_EQ(name, "V-202");
    EXPECT_EQ(services.GetSelectedOid(2, oid), E_INVALIDARG);
    EXPECT_EQ(services.GetSelectedName(-1, name), E_INVALIDARG);
}

TEST_F(ObjectChoiceTest, SelectionServicesChooseOneObjectWithTheKeyboard) {
    // With one row matching "E-301", Return accepts it without a click, since the first match is
    // already chosen.
    services.SetMultipleSelection(false);
    services.SetWorkspace(workspace);
    OnNextDialog([](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Select Object");
        Type(SearchBox(dialog), "E-301");
        Press(SearchBox(dialog), Qt::Key_Return);
    });
    bool ok = false;
    ASSERT_EQ(services.Show(0, ok), S_OK);
    EXPECT_TRUE(ok);
    std::int32_t count = 0;
    services.GetSelectedCount(count);
    ASSERT_EQ(count, 1);
    std::string oid;
    services.GetSelectedOid(0, oid);
    EXPECT_EQ(oid, std::to_string(OidOf("E-301")));
}

TEST_F(ObjectChoiceTest, SelectionServicesCancelChoosesNothing) {
    services.SetWorkspace(workspace);
    OnNextDialog([](QDialog& dialog) {
        // Moving the highlight with Down and then pressing Escape chooses nothing. The count is
        // set to 0, overwriting its start value of -1.
        Press(SearchBox(dialog), Qt::Key_Down);
        Press(SearchBox(dialog), Qt::Key_Escape);
    });
    bool ok = true;
    ASSERT_EQ(services.Show(0, ok), S_OK);
    EXPECT_FALSE(ok);
    std::int32_t count = -1;
    services.GetSelectedCount(count);
    EXPECT_EQ(count, 0);
}

TEST_F(ObjectChoiceTest, SelectionServicesNeedAWorkspace) {
    bool ok = true;
    // Show before SetWorkspace returns E_UNEXPECTED, sets ok to false and says "no workspace".
    EXPECT_EQ(services.Show(0, ok), E_UNEXPECTED);
    EXPECT_FALSE(ok);
    EXPECT_NE(LastError().find("no workspace"), std::string::npos);
}

} // namespace
} // namespace workspace_server
