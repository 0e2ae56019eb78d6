/*
 * Tests ClassSelectorModel, which builds a ChoiceList of classes from the store's class catalogue,
 * and EmbeddedClassSelector, which wraps it behind result codes and shows it in a ChoiceDialog. A
 * root class limits the offer to the root and its subclasses. A current class offers its parent's
 * subtree with the current class preselected. The flag keeps abstract classes in the tree only as
 * unselectable rows. Settings come first, then Load or Show, which also works without Load, and
 * the chosen names are then read by one-based index.
 */
#include "tests/support/dialog_driver.h"
#include "tests/support/dialog_script.h"
#include "tests/support/workspace_fixture.h"
#include "workspace_server/ui/choice_dialog.h"
#include "workspace_server/ui/embedded_class_selector.h"

#include <QLabel>
#include <QPushButton>

namespace workspace_server {
namespace {

using test_support::ChoiceView;
using test_support::ColumnTexts;
using test_support::OnNextDialog;
using test_support::Press;
using test_support::RowWithText;
using test_support::SearchBox;
using test_support::Type;

class ClassSelectorTest : public test_support::DemoWorkspaceFixture {
protected:
    // Builds a model the way the selector does: root, current class and creatable-only flag are
    // set before Load reads the class catalogue.
    ClassSelectorModel Loaded(const std::string& root, const std::string& current, bool flag) {
        ClassSelectorModel model;
        model.SetRootClass(root);
        model.SetCurrentClass(current);
        model.SetCreatableOnly(flag);
        model.Load(Store().Classes());
        return model;
    }

    // Returns the keys of the rows that can be chosen, in row order, and leaves out rows kept only
    // for the tree's structure.
    std::vector<std::string> SelectableKeys(const ClassSelectorModel& model) {
        std::vector<std::string> keys;
        for (int row = 0; row < model.List().Count(); ++row) {
            if (model.List().At(row).selectable) {
                keys.push_back(model.List().At(row).key);
            }
        }
        return keys;
    }

    EmbeddedClassSelector selector;
};

// With the flag off, the root and each of its subclasses are offered, so the count is the number
// of subclasses plus one, and abstract Document is included. Classes outside the root, such as
// Folder, are absent. No class is preselected when there is no current class.
TEST_F(ClassSelectorTest, UnderARootEveryDerivedClassIsOffered) {
    ClassSelectorModel model = Loaded("FolderItem", "", false);
    auto derived = Store().Classes().Subclasses("FolderItem");
    EXPECT_EQ(model.OfferedCount(), static_cast<int>(derived.size()) + 1);
    EXPECT_EQ(model.TreeRoot(), "FolderItem");
    EXPECT_GE(model.List().Find("CentrifugalPump"), 0);
    EXPECT_GE(model.List().Find("Document"), 0); // abstract, but the flag is off
    EXPECT_EQ(model.List().Find("Folder"), -1);
    EXPECT_EQ(model.List().Find("NozzleSchedule"), -1);
    // The tree follows the derivation.
    int pump = model.List().Find("Pump");
    EXPECT_EQ(model.List().At(model.List().Find("CentrifugalPump")).parent, pump);
    EXPECT_TRUE(model.SelectedNames().empty());
}

// With the flag on, the offered count equals the number of concrete subclasses.
// ProcessPlantEquipment stays in the list so its concrete descendants keep their place, but it is
// not selectable and SelectKey refuses it.
TEST_F(ClassSelectorTest, TheFlagOffersOnlyClassesThatCanBeCreated) {
    ClassSelectorModel model = Loaded("FolderItem", "", true);
    int concrete = 0;
    for (const ClassInfo* info : Store().Classes().Subclasses("FolderItem")) {
        concrete += info->isAbstract ? 0 : 1;
    }
    EXPECT_EQ(model.OfferedCount(), concrete);
    int equipment = model.List().Find("ProcessPlantEquipment");
    ASSERT_GE(equipment, 0); // kept for the tree's structure
    EXPECT_FALSE(model.List().At(equipment).selectable);
    EXPECT_FALSE(model.List().SelectKey("ProcessPlantEquipment"));
    for (const std::string& key : SelectableKeys(model)) {
        EXPECT_FALSE(Store().Classes().Get(key).isAbstract) << key;
    }
}

TEST_F(ClassSelectorTest, ACurrentClassIsOfferedWithItsNeighbours) {
    // Lookup of the current class ignores case and stores the catalogue's spelling. Without a root
    // the tree starts at the current class's parent, so Pump and its two pump subclasses are
    // offered, with the current class preselected.
    ClassSelectorModel model = Loaded("", "centrifugalpump", true);
    EXPECT_EQ(model.TreeRoot(), "Pump");
    EXPECT_EQ(model.CurrentClass(), "CentrifugalPump");
    EXPECT_EQ(model.CurrentDisplayName(), "Centrifugal Pump");
    EXPECT_EQ(SelectableKeys(model),
              (std::vector<std::string>{"Pump", "CentrifugalPump", "ReciprocatingPump"}));
    EXPECT_EQ(model.SelectedNames(), (std::vector<std::string>{"CentrifugalPump"}));
    // A root given as well keeps the tree at the root.
    ClassSelectorModel rooted = Loaded("Vessel", "Drum", false);
    EXPECT_EQ(rooted.TreeRoot(), "Vessel");
    EXPECT_EQ(rooted.SelectedNames(), (std::vector<std::string>{"Drum"}));
}

// With neither a root nor a current class, every catalogue class is offered and TreeRoot stays
// empty.
TEST_F(ClassSelectorTest, WithoutRootOrCurrentClassEveryClassIsOffered) {
    ClassSelectorModel model = Loaded("", "", false);
    EXPECT_EQ(model.OfferedCount(), static_cast<int>(Store().Classes().Classes().size()));
    EXPECT_TRUE(model.TreeRoot().empty());
}

// For an unknown root or an unknown current class, Load returns E_INVALIDARG, LastError names the
// problem and the offered count reads 0. Each case uses a fresh selector so one failure cannot
// carry into the next.
TEST_F(ClassSelectorTest, UnknownClassesAreRefused) {
    for (const auto& [root, current] : {std::pair<std::string, std::string>{"NoSuchClass", ""},
                                        {"", "NoSuchClass"},
                                        {"FolderItem", "<Pump & \"x\">"}}) {
        EmbeddedClassSelector fresh;
        fresh.SetRootClass(root);
        fresh.SetCurrentClass(current);
        EXPECT_EQ(fresh.Load(workspace), E_INVALIDARG) << root << current;
        EXPECT_NE(LastError().find("There is no class named"), std::string::npos);
        std::int32_t count = -1;
        EXPECT_EQ(fresh.GetOfferedCount(count), S_OK);
        EXPECT_EQ(count, 0);
    }
}

// After the workspace is closed, both Load and Show return E_FAIL, and Show clears ok.
TEST_F(ClassSelectorTest, AClosedWorkspaceIsRefused) {
    embedded->Close();
    selector.SetRootClass("FolderItem");
    EXPECT_EQ(selector.Load(workspace), E_FAIL);
    bool ok = true;
    EXPECT_EQ(selector.Show(workspace, 0, ok), E_FAIL);
    EXPECT_FALSE(ok);
}

// The calls of creating an object: root "FolderItem", flag false, show, read the name.
TEST_F(ClassSelectorTest, CreatingAnObjectPicksTheClassByTyping) {
    // Both setters return S_OK. Show loads the classes itself, since Load is never called here.
    EXPECT_EQ(selector.SetRootClass("FolderItem"), S_OK);
    EXPECT_EQ(selector.SetFlag(false), S_OK);
    OnNextDialog([](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Select Class");
        // The prompt uses the root's display name.
        EXPECT_EQ(dialog.findChild<QLabel*>("prompt")->text(),
                  "Choose a class of the kind Folder Item:");
        QLineEdit* search = SearchBox(dialog);
        EXPECT_EQ(dialog.focusWidget(), search);
        // Typing the class name keeps the matching row and its ancestors visible. Column 1 lists
        // their class names from the root down.
        Type(search, "CentrifugalPump");
        EXPECT_EQ(ColumnTexts(*ChoiceView(dialog)->model(), 1),
                  (std::vector<std::string>{"FolderItem", "ReleasableItem", "ProcessPlantEquipment",
                                            "Pump", "CentrifugalPump"}));
        // Return in the search box accepts the dialog with the match the search selected.
        Press(search, Qt::Key_Return);
    });
    bool ok = false;
    ASSERT_EQ(selector.Show(workspace, 0, ok), S_OK) << LastError();
    EXPECT_TRUE(ok);
    std::string name;
    // Names are read by one-based index, so 1 is the only chosen class. Index 2 and index 0 both
    // return E_INVALIDARG, and the call with 2 also clears the name.
    EXPECT_EQ(selector.GetSelectedClassName(1, name), S_OK);
    EXPECT_EQ(name, "CentrifugalPump");
    EXPECT_EQ(selector.GetSelectedClassName(2, name), E_INVALIDARG);
    EXPECT_EQ(name, "");
    EXPECT_EQ(selector.GetSelectedClassName(0, name), E_INVALIDARG);
}

// The calls of choosing another class: current class, flag, load, count, show, read.
TEST_F(ClassSelectorTest, ChangingAClassMovesWithTheArrowKeys) {
    selector.SetCurrentClass("CentrifugalPump");
    selector.SetFlag(true);
    ASSERT_EQ(selector.Load(workspace), S_OK) << LastError();
    std::int32_t offered = 0;
    EXPECT_EQ(selector.GetOfferedCount(offered), S_OK);
    // Three classes are offered: Pump and its two pump subclasses.
    EXPECT_EQ(offered, 3);
    OnNextDialog([](QDialog& dialog) {
        EXPECT_EQ(dialog.findChild<QLabel*>("prompt")->text(),
                  "The current class is Centrifugal Pump. Choose a class for it:");
        QTreeView* view = ChoiceView(dialog);
        // The preselected current class starts as the view's current row.
        EXPECT_EQ(view->currentIndex().data().toString(), "Centrifugal Pump");
        Press(SearchBox(dialog), Qt::Key_Down); // arrows move the list, typing stays here
        EXPECT_EQ(view->currentIndex().data().toString(), "Reciprocating Pump");
        // Key_Enter, the keypad key, accepts the dialog just as Return does.
        Press(SearchBox(dialog), Qt::Key_Enter);
    });
    bool ok = false;
    ASSERT_EQ(selector.Show(workspace, 0, ok), S_OK) << LastError();
    EXPECT_TRUE(ok);
    std::int32_t count = 0;
    EXPECT_EQ(selector.GetSelectedCount(count), S_OK);
    EXPECT_EQ(count, 1);
    std::string name;
    EXPECT_EQ(selector.GetSelectedClassName(1, name), S_OK);
    EXPECT_EQ(name, "ReciprocatingPump");
}

// A root with no subclasses that is concrete under the flag offers only itself.
TEST_F(ClassSelectorTest, ALeafRootOffersOneClass) {
    selector.SetRootClass("CentrifugalPump");
    selector.SetFlag(true);
    ASSERT_EQ(selector.Load(workspace), S_OK);
    std::int32_t offered = 0;
    selector.GetOfferedCount(offered);
    EXPECT_EQ(offered, 1);
}

// Escape in the search box rejects the dialog. The selection count is 0, and reading name 1 fails
// and clears the string, even though Drum was preselected as the current class.
TEST_F(ClassSelectorTest, EscapeCancelsAndChoosesNothing) {
    selector.SetCurrentClass("Drum");
    OnNextDialog([](QDialog& dialog) { Press(SearchBox(dialog), Qt::Key_Escape); });
    bool ok = true;
    ASSERT_EQ(selector.Show(workspace, 0, ok), S_OK);
    EXPECT_FALSE(ok);
    std::int32_t count = -1;
    selector.GetSelectedCount(count);
    EXPECT_EQ(count, 0);
    std::string name = "x";
    EXPECT_EQ(selector.GetSelectedClassName(1, name), E_INVALIDARG);
    EXPECT_EQ(name, "");
}

// OK and Enter stay inactive while no selectable row is chosen. A search that matches only an
// abstract class selects nothing, and double-clicking that row does not accept. Typing 'Drum'
// selects it through the search, which enables OK, and double-clicking it closes the dialog.
TEST_F(ClassSelectorTest, OkWaitsForAClassThatCanBeChosen) {
    selector.SetRootClass("FolderItem");
    selector.SetFlag(true);
    OnNextDialog<ChoiceDialog>([](ChoiceDialog& dialog) {
        EXPECT_FALSE(dialog.OkButton()->isEnabled());
        Press(SearchBox(dialog), Qt::Key_Return); // nothing chosen: Enter does nothing
        EXPECT_TRUE(dialog.isVisible());
        Type(SearchBox(dialog), "Process Plant Equipment"); // matches an abstract class only
        EXPECT_FALSE(dialog.OkButton()->isEnabled());
        QTreeView* view = ChoiceView(dialog);
        QModelIndex abstract = RowWithText(*view->model(), "Process Plant Equipment");
        test_support::DoubleClickRow(view, abstract);
        EXPECT_TRUE(dialog.isVisible());
        SearchBox(dialog)->clear();
        Type(SearchBox(dialog), "Drum");
        EXPECT_TRUE(dialog.OkButton()->isEnabled());
        test_support::DoubleClickRow(view, RowWithText(*view->model(), "Drum"));
    });
    bool ok = false;
    ASSERT_EQ(selector.Show(workspace, 0, ok), S_OK);
    EXPECT_TRUE(ok);
    std::string name;
    selector.GetSelectedClassName(1, name);
    EXPECT_EQ(name, "Drum");
}

// SetMultipleChoice lets Ctrl+click add a second row. The names come back in the order the rows
// are shown, Column before Tank, not in click order.
TEST_F(ClassSelectorTest, SeveralClassesCanBeChosenWhenAsked) {
    selector.SetRootClass("Vessel");
    selector.SetMultipleChoice(true);
    OnNextDialog([](QDialog& dialog) {
        QTreeView* view = ChoiceView(dialog);
        test_support::ClickRow(view, RowWithText(*view->model(), "Tank"));
        test_support::ClickRow(view, RowWithText(*view->model(), "Column"), Qt::ControlModifier);
        Press(SearchBox(dialog), Qt::Key_Return);
    });
    bool ok = false;
    ASSERT_EQ(selector.Show(workspace, 0, ok), S_OK);
    EXPECT_TRUE(ok);
    std::int32_t count = 0;
    selector.GetSelectedCount(count);
    ASSERT_EQ(count, 2);
    std::string first, second;
    selector.GetSelectedClassName(1, first);
    selector.GetSelectedClassName(2, second);
    EXPECT_EQ((std::vector<std::string>{first, second}),
              (std::vector<std::string>{"Column", "Tank"})); // in the order shown
}

// The int32 window handle is looked up in the process. The owner's own handle becomes the dialog's
// parent, and the dialog is modal.
TEST_F(ClassSelectorTest, TheDialogIsModalOverItsOwner) {
    QWidget owner;
    owner.show();
    auto handle = static_cast<std::int32_t>(owner.winId());
    selector.SetRootClass("Pump");
    OnNextDialog([&owner](QDialog& dialog) {
        EXPECT_EQ(dialog.parentWidget(), &owner);
        EXPECT_TRUE(dialog.isModal());
        dialog.reject();
    });
    bool ok = true;
    ASSERT_EQ(selector.Show(workspace, handle, ok), S_OK);
    EXPECT_FALSE(ok);
    // A handle the process does not know leaves the dialog without owner.
    OnNextDialog([](QDialog& dialog) {
        EXPECT_EQ(dialog.parentWidget(), nullptr);
        dialog.reject();
    });
    ASSERT_EQ(selector.Show(workspace, 0x7ffffff0, ok), S_OK);
}

} // namespace
} // namespace workspace_server
