/*
 * Tests the object menu that object_menu::Build fills and the context menu made from it. Entries
 * flattens a menu to its texts, with "-" for each separator. Submenu finds a submenu by its exact
 * text, mnemonic ampersand included. The first test needs no workspace. The fixture tests set up
 * the view, check command handling and enablement through the command table, and then check which
 * entries the context menu keeps and how often the frame prepares a popup.
 */
#include "tests/views/commands/object_commands_fixture.h"
#include "views/common/view_command_ids.h"
#include "views/folder/commands/object_menu.h"

#include <QAction>
#include <QMenu>

namespace {

namespace ids = view_command_ids;
using test_support::ObjectCommandsTest;

// Separators become "-", so their positions are checked along with the entry texts.
QStringList Entries(const QMenu& menu) {
    QStringList texts;
    for (QAction* action : menu.actions()) {
        texts << (action->isSeparator() ? "-" : action->text());
    }
    return texts;
}

// Returns the first action that has a submenu and exactly this text, or nullptr, which the tests
// assert against before use.
QMenu* Submenu(const QMenu& menu, const QString& title) {
    for (QAction* action : menu.actions()) {
        if (action->menu() && action->text() == title) {
            return action->menu();
        }
    }
    return nullptr;
}

// Pins the top-level order and separators, the New submenu's first entry, and the same four status
// entries in each of Open, Print and Save.
TEST(ObjectMenu, GroupsTheCommandsWithTheNewFolderEntryFirstInItsSubmenu) {
    QMenu menu("&Object");
    object_menu::Build(menu);
    EXPECT_EQ(Entries(menu), (QStringList{"&New",
                                          "&Create...",
                                          "Cre&ate Datasheet...",
                                          "Co&py...",
                                          "Clo&ne...",
                                          "-",
                                          "Clai&m...",
                                          "&UnClaim...",
                                          "-",
                                          "Add &Object...",
                                          "Add &Diagram...",
                                          "Add Da&tasheet...",
                                          "Add &File...",
                                          "-",
                                          "&Remove",
                                          "&Delete...",
                                          "-",
                                          "&Copy",
                                          "&Paste",
                                          "-",
                                          "Pac&kages",
                                          "&Files",
                                          "C&ases",
                                          "-",
                                          "&Attributes...",
                                          "&Properties",
                                          "&Local Method",
                                          "F&ind on Diagram",
                                          "-",
                                          "Document &State",
                                          "&Open",
                                          "P&rint",
                                          "Sa&ve",
                                          "Co&mpare",
                                          "-",
                                          "Re&lease",
                                          "&Publish...",
                                          "Retrie&ve",
                                          "Auto &Retrieve"}));
    QMenu* newMenu = Submenu(menu, "&New");
    ASSERT_NE(newMenu, nullptr);
    EXPECT_EQ(newMenu->actions().front()->data().toInt(), ids::kNewFolder);
    for (const char* title : {"&Open", "P&rint", "Sa&ve"}) {
        ASSERT_NE(Submenu(menu, title), nullptr);
        EXPECT_EQ(Entries(*Submenu(menu, title)),
                  (QStringList{"C&urrent", "&Submitted", "&Checked", "&Issued"}));
    }
    // Each action's data is the command id it dispatches. Index 3 is the fourth status entry,
    // Issued, and index 0 is the first, Current.
    EXPECT_EQ(Submenu(menu, "&Open")->actions().at(3)->data().toInt(), 32983);
    EXPECT_EQ(Submenu(menu, "P&rint")->actions().at(0)->data().toInt(), 32984);
    EXPECT_EQ(Submenu(menu, "Sa&ve")->actions().at(3)->data().toInt(), 33011);
}

using ObjectContextMenuTest = ObjectCommandsTest;

// The demo has no exchange hub: the exchange commands are handled but stay disabled.
TEST_F(ObjectContextMenuTest, ExchangeCommandsNeedAHub) {
    QMenu menu("&Object");
    object_menu::Build(menu);
    view->shownFolder = OidOf("Area 100 Feed");
    view->rows = {Row("P-101A")};
    view->SelectAll();
    explorer.treeFolder = Tree("Area 100 Feed", "Area 100 Feed");
    // All four exchange ids are handled by the table yet report disabled, because the demo has no
    // hub.
    for (int id : {ids::kReleaseObjects, ids::kPublish, ids::kRetrieve, ids::kAutoRetrieve}) {
        EXPECT_TRUE(commands.Handles(id)) << id;
        EXPECT_FALSE(commands.Update(id).enabled) << id;
    }
    // The context menu is built for the "Object" kind from the main object menu. It keeps claim,
    // local method, attributes and properties, and leaves out Release and Publish.
    QMenu* context = object_menu::FillContextMenu(explorer, "Object", {&menu}, commands);
    QStringList entries = Entries(*context);
    EXPECT_TRUE(entries.contains("Clai&m..."));
    EXPECT_TRUE(entries.contains("&Local Method"));
    EXPECT_TRUE(entries.contains("&Attributes..."));
    EXPECT_TRUE(entries.contains("&Properties"));
    EXPECT_FALSE(entries.contains("Re&lease"));
    EXPECT_FALSE(entries.contains("&Publish..."));
    // The Cases submenu for an object carries the object-case entries, with a separator after the
    // first two.
    QMenu* cases = Submenu(*context, "C&ases");
    ASSERT_NE(cases, nullptr);
    EXPECT_EQ(Entries(*cases), (QStringList{"C&opy Object Case...", "Re&move Object Case...", "-",
                                            "Set &Object Governing Case...",
                                            "&Reset Object Governing Case", "&Restricted..."}));
    // The frame prepares the menu, and each submenu as it is about to show.
    EXPECT_EQ(explorer.preparedPopups, 1);
    QMenu* newMenu = Submenu(*context, "&New");
    ASSERT_NE(newMenu, nullptr);
    // Emitting aboutToShow on the New submenu makes the frame prepare a second popup.
    emit newMenu->aboutToShow();
    EXPECT_EQ(explorer.preparedPopups, 2);
}

} // namespace

namespace {

// With a hub, "&Publish..." publishes the selected documents, or with nothing selected (the
// main menu's command, which the active view takes) lets the user choose.
TEST_F(ObjectContextMenuTest, PublishTakesDocumentsOrAChoice) {
    frame->session.integrationMode = 2;
    view->shownFolder = OidOf("Area 100 Feed");
    // Publish is enabled with nothing selected or with only a diagram selected, and disabled as
    // soon as a pump is among the rows.
    const struct {
        const char* name;
        std::vector<std::string> rows;
        bool enabled;
    } cases[] = {{"nothing selected", {}, true},
                 {"a diagram", {"PID-100-01"}, true},
                 {"a pump", {"P-101A"}, false},
                 {"a diagram and a pump", {"PID-100-01", "P-101A"}, false}};
    for (const auto& c : cases) {
        view->rows.clear();
        for (const std::string& name : c.rows) {
            view->rows.push_back(Row(name));
        }
        // Each case rebuilds the rows and selects them all, so the empty case has no selection.
        view->SelectAll();
        EXPECT_EQ(commands.Update(ids::kPublish).enabled, c.enabled) << c.name;
    }
}

} // namespace
