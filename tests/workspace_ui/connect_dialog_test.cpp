/*
 * Tests choosing a workspace at two levels. The first level is ConnectModel, which lists the
 * catalog's workspaces and queues new and demo entries until Commit writes their files. The second
 * is the EmbeddedConnectDialog component: its modal ConnectDialog is driven by a script that
 * OnNextDialog registers before Choose opens it. Every test starts from a temporary catalog
 * holding "Plant A" and "Plant B", and SeedMarker gives the demo content that an empty new
 * workspace lacks. The last test shows the connector reaching the dialog through the component
 * registry.
 */
#include "platform/component_registry.h"
#include "platform/error_info.h"
#include "platform/scripted_ui_host.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/dialog_script.h"
#include "tests/support/temp_dir.h"
#include "workspace_server/model/workspace_catalog.h"
#include "workspace_server/services/core/embedded_connector.h"
#include "workspace_server/services/core/embedded_workspace.h"
#include "workspace_server/storage/storage_error.h"
#include "workspace_server/ui/connect_dialog.h"
#include "workspace_server/ui/embedded_connect_dialog.h"
#include "workspace_server/ui/new_workspace_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <filesystem>
#include <gtest/gtest.h>

namespace workspace_server {
namespace {

using test_support::ChoiceView;
using test_support::ColumnTexts;
using test_support::OnNextDialog;
using test_support::Press;
using test_support::RowWithText;
using test_support::SearchBox;
using test_support::Type;

using Names = std::vector<std::string>;

// Author recorded on every change the catalog and the stores make during these tests.
const ChangeAuthor kAuthor{"tester", "Explorer", "TEST-PC"};

// Stands for the demo content: a new "Demo Plant" gets one folder named "Seeded".
void SeedMarker(WorkspaceStore& store) {
    // Creates the folder object, then files it under the root; the demo test looks for "Seeded" as
    // the root's first member.
    Oid oid = store.Objects().Create(NewObject("Folder", "Seeded"), kAuthor);
    store.Folders().Add(store.RootFolder(), oid);
}

class ConnectDialogTest : public ::testing::Test {
protected:
    // "Plant B" is created before "Plant A", yet the tests expect the list as Plant A, Plant B, so
    // the listing is sorted by name.
    ConnectDialogTest() : catalog(dir / "workspaces", kAuthor, SeedMarker) {
        catalog.Create("Plant B");
        catalog.Create("Plant A");
    }

    // Sorted file names in the catalog folder, so a test can see which workspaces really exist on
    // disk and not just in the model.
    Names Files() {
        Names names;
        for (const auto& entry : std::filesystem::directory_iterator(catalog.Folder())) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // Runs the connect dialog with the script as the user.
    bool Choose(std::string& chosen, const std::function<void(ConnectDialog&)>& user) {
        // The script has to be registered before Choose, because Choose does not return until the
        // modal dialog closes.
        OnNextDialog<ConnectDialog>(user);
        bool ok = false;
        // Choose returns S_OK even when the user cancels; whether the user confirmed comes back in
        // ok.
        EXPECT_EQ(component.Choose(catalog, 0, chosen, ok), S_OK);
        return ok;
    }

    test_support::TempDir dir;
    WorkspaceCatalog catalog;
    EmbeddedConnectDialog component;
};

TEST_F(ConnectDialogTest, TheModelListsAndAddsWorkspaces) {
    ConnectModel model(catalog);
    model.Load();
    // On load the first workspace in sorted order is selected.
    EXPECT_EQ(model.List().SelectedKeys(), (Names{"Plant A"}));
    EXPECT_EQ(model.ChosenName(), "Plant A");
    EXPECT_TRUE(model.CanAddDemo());
    EXPECT_FALSE(model.HasPending());

    // Empty and path-escaping names get the catalog's own wording; a name already taken gets the
    // model's message.
    EXPECT_EQ(model.NewNameProblem(""), WorkspaceCatalog::NameProblem(""));
    EXPECT_EQ(model.NewNameProblem("../escape"), WorkspaceCatalog::NameProblem("../escape"));
    EXPECT_EQ(model.NewNameProblem("Plant A"), "A workspace named \"Plant A\" exists already.");
    // A bad name makes AddNewWorkspace return the problem text and add no row, so the count stays
    // at two.
    EXPECT_EQ(model.AddNewWorkspace("a/b"), WorkspaceCatalog::NameProblem("a/b"));
    EXPECT_EQ(model.List().Count(), 2);

    // An empty return means the name was accepted; it is selected and counts as taken at once,
    // although no file exists yet.
    EXPECT_EQ(model.AddNewWorkspace("Plant C"), "");
    EXPECT_EQ(model.ChosenName(), "Plant C");
    EXPECT_NE(model.NewNameProblem("Plant C"), ""); // asked for already
    // The demo can be queued only once; a second AddDemo returns false and changes nothing.
    EXPECT_TRUE(model.AddDemo());
    EXPECT_FALSE(model.CanAddDemo());
    EXPECT_FALSE(model.AddDemo());
    EXPECT_EQ(model.ChosenName(), "Demo Plant");
    EXPECT_TRUE(model.HasPending());
    // Nothing is made before the dialog is confirmed.
    EXPECT_EQ(Files(), (Names{"Plant A.vxws", "Plant B.vxws"}));
    // Commit writes every queued workspace, and only the demo gets the SeedMarker content.
    model.Commit();
    EXPECT_FALSE(model.HasPending());
    EXPECT_EQ(Files(), (Names{"Demo Plant.vxws", "Plant A.vxws", "Plant B.vxws", "Plant C.vxws"}));
    auto demo = catalog.Open("Demo Plant");
    EXPECT_EQ(demo->Folders().Members(demo->RootFolder()).at(0).name, "Seeded");
}

TEST_F(ConnectDialogTest, ACommitThatFailsKeepsWhatWasMade) {
    ConnectModel model(catalog);
    model.Load();
    model.AddNewWorkspace("Plant C");
    model.AddNewWorkspace("Plant D");
    // Creating "Plant D" behind the model makes Commit throw STG_E_FILEALREADYEXISTS. The
    // workspace made before the failure is kept, so Commit does not roll back.
    catalog.Create("Plant D"); // another client was quicker
    try {
        model.Commit();
        ADD_FAILURE() << "The commit made a workspace that exists";
    } catch (const StorageError& error) {
        EXPECT_EQ(error.Code(), STG_E_FILEALREADYEXISTS);
    }
    EXPECT_TRUE(catalog.Exists("Plant C"));
}

TEST_F(ConnectDialogTest, OpensTheWorkspaceTheUserChooses) {
    std::string chosen;
    // Focus starts in the search box; typing "b" and pressing Return confirms "Plant B".
    bool ok = Choose(chosen, [](ConnectDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Open Workspace");
        EXPECT_EQ(ColumnTexts(*ChoiceView(dialog)->model()), (Names{"Plant A", "Plant B"}));
        EXPECT_TRUE(dialog.OkButton()->isEnabled()); // the first is chosen
        EXPECT_EQ(dialog.OkButton()->text(), "&Open");
        EXPECT_EQ(dialog.focusWidget(), SearchBox(dialog));
        Type(SearchBox(dialog), "b");
        Press(SearchBox(dialog), Qt::Key_Return);
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(chosen, "Plant B");
}

TEST_F(ConnectDialogTest, CancelChangesNothing) {
    std::string chosen = "x";
    bool ok = Choose(chosen, [](ConnectDialog& dialog) {
        // The nested script answers the New Workspace dialog that NewButton opens from inside the
        // connect dialog.
        OnNextDialog<NewWorkspaceDialog>([](NewWorkspaceDialog& asked) {
            Type(asked.NameEdit(), "Plant C");
            Press(asked.NameEdit(), Qt::Key_Return);
        });
        dialog.NewButton()->click();
        // New and demo rows are appended after the existing ones, but Escape discards them and no
        // file is written.
        dialog.DemoButton()->click();
        EXPECT_EQ(ColumnTexts(*ChoiceView(dialog)->model()),
                  (Names{"Plant A", "Plant B", "Plant C", "Demo Plant"}));
        Press(SearchBox(dialog), Qt::Key_Escape);
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(chosen, "");
    EXPECT_EQ(Files(), (Names{"Plant A.vxws", "Plant B.vxws"}));
}

TEST_F(ConnectDialogTest, ANewWorkspaceWithABadNameIsRefused) {
    // The cases are a parent-directory path, a leading dot, a separator and an existing name. Each
    // one keeps OK disabled and shows a problem, and Return leaves the dialog open.
    const char* badNames[] = {"../escape", ".hidden", "a/b", "Plant A"};
    std::string chosen;
    bool ok = Choose(chosen, [&badNames](ConnectDialog& dialog) {
        OnNextDialog<NewWorkspaceDialog>([&badNames](NewWorkspaceDialog& asked) {
            EXPECT_EQ(asked.windowTitle(), "New Workspace");
            EXPECT_FALSE(asked.OkButton()->isEnabled());
            EXPECT_EQ(asked.ProblemLabel()->text(), ""); // nothing typed, nothing to scold
            for (const char* name : badNames) {
                asked.NameEdit()->clear();
                Type(asked.NameEdit(), name);
                EXPECT_FALSE(asked.OkButton()->isEnabled()) << name;
                EXPECT_NE(asked.ProblemLabel()->text(), "") << name;
                Press(asked.NameEdit(), Qt::Key_Return); // refused: the dialog stays
                EXPECT_TRUE(asked.isVisible()) << name;
            }
            // After the loop the label still holds the message for the last bad name, "Plant A".
            EXPECT_EQ(asked.ProblemLabel()->text().toStdString(),
                      "A workspace named \"Plant A\" exists already.");
            asked.NameEdit()->clear();
            Type(asked.NameEdit(), "../escape");
            EXPECT_EQ(asked.ProblemLabel()->text().toStdString(),
                      WorkspaceCatalog::NameProblem("../escape"));
            Press(asked.NameEdit(), Qt::Key_Escape);
        });
        dialog.NewButton()->click();
        EXPECT_EQ(ColumnTexts(*ChoiceView(dialog)->model()), (Names{"Plant A", "Plant B"}));
        dialog.reject();
    });
    EXPECT_FALSE(ok);
    // The escaping name must not have produced a file even in the folder above the catalog's.
    EXPECT_FALSE(std::filesystem::exists(dir / "escape.vxws"));
    EXPECT_EQ(Files(), (Names{"Plant A.vxws", "Plant B.vxws"}));
}

TEST_F(ConnectDialogTest, ANewWorkspaceIsMadeAndOpenedOnOk) {
    std::string chosen;
    bool ok = Choose(chosen, [](ConnectDialog& dialog) {
        OnNextDialog<NewWorkspaceDialog>([](NewWorkspaceDialog& asked) {
            // Surrounding spaces are trimmed and the non-ASCII text added with insert is kept. "
            // Unit 7 " plus "– Ünïcødé  " therefore becomes "Unit 7 – Ünïcødé".
            Type(asked.NameEdit(), "  Unit 7 ");
            asked.NameEdit()->insert(QString::fromUtf8("– Ünïcødé  ")); // beyond the keyboard
            EXPECT_TRUE(asked.OkButton()->isEnabled());
            Press(asked.NameEdit(), Qt::Key_Return);
        });
        dialog.NewButton()->click();
        QTreeView* view = ChoiceView(dialog);
        QModelIndex added = RowWithText(*view->model(), QString::fromUtf8("Unit 7 – Ünïcødé"));
        ASSERT_TRUE(added.isValid());
        // A queued workspace shows "New, empty" in the second column and is selected right away.
        EXPECT_EQ(view->model()->index(added.row(), 1).data().toString(), "New, empty");
        EXPECT_TRUE(view->selectionModel()->isRowSelected(added.row(), {}));
        Press(SearchBox(dialog), Qt::Key_Return);
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(chosen, "Unit 7 – Ünïcødé");
    EXPECT_TRUE(catalog.Exists(chosen));
    // A plain new workspace gets no seeded content, so its root folder is empty.
    EXPECT_TRUE(
        catalog.Open(chosen)->Folders().Members(catalog.Open(chosen)->RootFolder()).empty());
}

TEST_F(ConnectDialogTest, TheDemoIsOfferedOnlyWhileMissing) {
    std::string chosen;
    bool ok = Choose(chosen, [](ConnectDialog& dialog) {
        EXPECT_TRUE(dialog.DemoButton()->isEnabled());
        // Adding the demo clears the search, so the new row is visible; double-clicking a row
        // confirms the dialog.
        Type(SearchBox(dialog), "zzz"); // a search does not hide what is added
        dialog.DemoButton()->click();
        EXPECT_FALSE(dialog.DemoButton()->isEnabled());
        EXPECT_EQ(SearchBox(dialog)->text(), "");
        test_support::DoubleClickRow(ChoiceView(dialog),
                                     RowWithText(*ChoiceView(dialog)->model(), "Demo Plant"));
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(chosen, "Demo Plant");
    ASSERT_TRUE(catalog.Exists("Demo Plant"));
    // With the demo in the folder the button stays off.
    Choose(chosen, [](ConnectDialog& dialog) {
        EXPECT_FALSE(dialog.DemoButton()->isEnabled());
        dialog.reject();
    });
}

TEST_F(ConnectDialogTest, AFailedCreationIsShownAndTheDialogStays) {
    // The scripted host collects message boxes instead of showing them, so the error can be
    // inspected.
    platform::ScriptedUiHost host;
    std::string chosen;
    bool ok = Choose(chosen, [this, &host](ConnectDialog& dialog) {
        OnNextDialog<NewWorkspaceDialog>([](NewWorkspaceDialog& asked) {
            Type(asked.NameEdit(), "Plant C");
            asked.accept();
        });
        dialog.NewButton()->click();
        // The name is taken between queueing and OK. The commit therefore fails, the error is
        // reported through the host, and the dialog stays open.
        catalog.Create("Plant C"); // another client was quicker
        dialog.accept();
        EXPECT_TRUE(dialog.isVisible());
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].text, "A workspace named \"Plant C\" exists already.");
        EXPECT_EQ(host.messages[0].icon, platform::MessageIcon::Error);
        // The list shows the folder again, with the other client's workspace chosen.
        EXPECT_EQ(ColumnTexts(*ChoiceView(dialog)->model(), 1), (Names{"", "", ""}));
        dialog.accept();
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(chosen, "Plant C");
}

TEST_F(ConnectDialogTest, TheConnectorAsksThroughTheRegisteredDialog) {
    // Registers the component under kConnectDialogComponent for the life of this object, so
    // EmbeddedConnector gets the dialog from the registry.
    platform::ScopedComponentRegistration registration(
        kConnectDialogComponent, [] { return std::make_shared<EmbeddedConnectDialog>(); });
    // A second catalog over the same folder sees the workspaces the fixture created.
    auto shared = std::make_shared<WorkspaceCatalog>(dir / "workspaces", kAuthor, SeedMarker);
    EmbeddedConnector connector(shared);
    auto workspace = std::make_shared<EmbeddedWorkspace>();
    OnNextDialog<ConnectDialog>([](ConnectDialog& dialog) {
        test_support::DoubleClickRow(ChoiceView(dialog),
                                     RowWithText(*ChoiceView(dialog)->model(), "Plant B"));
    });
    bool connected = false;
    ASSERT_EQ(connector.Connect(workspace, 0, connected), S_OK);
    EXPECT_TRUE(connected);
    // A confirmed choice points the workspace at that workspace's file path in the catalog.
    EXPECT_EQ(workspace->File(), shared->PathOf("Plant B"));
    // Cancelling connects nothing.
    auto other = std::make_shared<EmbeddedWorkspace>();
    OnNextDialog<ConnectDialog>([](ConnectDialog& dialog) { dialog.reject(); });
    ASSERT_EQ(connector.Connect(other, 0, connected), S_OK);
    EXPECT_FALSE(connected);
    EXPECT_TRUE(other->File().empty());
    platform::GetErrorInfo();
}

} // namespace
} // namespace workspace_server
