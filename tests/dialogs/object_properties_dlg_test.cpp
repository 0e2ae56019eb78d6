/*
 * Tests for the object properties dialog on a demo workspace that SetUp opens. The General tab
 * lists the properties from the reply the document produces. The Security tab hosts the security
 * control, and its changes are written only when OK is pressed and only by the owner. Tests use
 * ConnectAs to open other clients on the same workspace file and confirm that the server enforces
 * a stored restriction. Some tests edit the store directly, either to set state before the dialog
 * opens or to change ownership while it is open.
 */
#include "dialogs/objects/object_properties_dlg.h"
#include "dialogs/objects/security_ctrl.h"
#include "platform/component_registry.h"
#include "server/component_names.h"
#include "tests/document/session_fixture.h"
#include "workspace_server/sample/demo_plant.h"
#include "workspace_server/services/folders/embedded_folder_services.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

using workspace_server::kDemoColleague;
using workspace_server::Oid;

constexpr const char* kInstrumentEngineer = "r.mendes"; // named by the demo's history

class ObjectPropertiesDlgTest : public test_support::SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        // Must run after the base SetUp, which creates the frame and session that the demo opens
        // into.
        OpenDemo();
    }

    WorkspacePtr Workspace() { return frame->session.CurrentWorkspace(); }

    // The properties reply the document hands the dialog.
    std::string PropertiesReply(Oid oid) {
        // Fails the test unless the document returns S_OK. It passes the last recorded reply, or
        // an empty string when none was recorded.
        EXPECT_EQ(frame->document.ShowObjectProperties(oid), S_OK) << ShownErrors();
        return frame->objectProperties.empty() ? std::string() : frame->objectProperties.back();
    }

    std::unique_ptr<CObjectPropertiesDlg> Open(Oid oid) {
        // The dialog is shown so that isVisible checks and simulated clicks act on a visible
        // widget.
        auto dialog =
            std::make_unique<CObjectPropertiesDlg>(Workspace(), oid, PropertiesReply(oid));
        dialog->show();
        return dialog;
    }

    static void VisitSecurity(CObjectPropertiesDlg& dialog) {
        // Index 1 is the Security tab (see CaptionTabsAndColumns). A failed ASSERT here returns
        // only from this helper.
        dialog.Tabs()->setCurrentIndex(1);
        ASSERT_TRUE(dialog.SecurityCtrl()->isVisible());
    }

    // The user's row of the security control, checked by the keyboard as a user would.
    static void ToggleUser(CObjectPropertiesDlg& dialog, const QString& user) {
        // Finds the row by its column-0 text, focuses the view, makes the row current and presses
        // Space. The test fails if no row matches.
        QListView* view = dialog.SecurityCtrl()->UsersView();
        const QAbstractItemModel& model = *view->model();
        for (int row = 0; row < model.rowCount(); ++row) {
            if (model.index(row, 0).data().toString() == user) {
                view->setFocus();
                view->setCurrentIndex(model.index(row, 0));
                QTest::keyClick(view, Qt::Key_Space);
                return;
            }
        }
        ADD_FAILURE() << "no row for " << user.toStdString();
    }

    static Qt::CheckState CheckOf(CObjectPropertiesDlg& dialog, const QString& user) {
        const QAbstractItemModel& model = *dialog.SecurityCtrl()->UsersView()->model();
        for (int row = 0; row < model.rowCount(); ++row) {
            if (model.index(row, 0).data().toString() == user) {
                return model.index(row, 0).data(Qt::CheckStateRole).value<Qt::CheckState>();
            }
        }
        // Returned when no row matches. Tests compare against Checked or Unchecked, so a missing
        // user still fails them.
        return Qt::PartiallyChecked;
    }

    // Another client of the same workspace file, acting for the user.
    WorkspacePtr ConnectAs(const std::string& userName) {
        // A separate client that acts as userName, bound to the same file as the fixture's
        // workspace. It is kept in others so it stays alive until the fixture ends.
        auto other = std::make_shared<workspace_server::EmbeddedWorkspace>(userName);
        auto own = std::dynamic_pointer_cast<workspace_server::EmbeddedWorkspace>(Workspace());
        other->Bind(own->File(), "Demo Plant");
        EXPECT_EQ(other->Open(), S_OK);
        others.push_back(other);
        return other;
    }

    HRESULT Rename(const WorkspacePtr& as, Oid oid, const std::string& name) {
        workspace_server::EmbeddedFolderServices folders;
        // Sends a DisplayName change through the folder services as the given client and returns
        // the server's HRESULT, such as E_ACCESSDENIED when the writer is not granted. The OID and
        // name are pasted into the XML as they are.
        return folders.SetObjectAttributes(
            "<Attributes OID=\"" + std::to_string(oid) +
                "\"><Attribute Name=\"DisplayName\" DataType=\"String\"><String Data=\"" + name +
                "\" IsSet=\"1\"/></Attribute></Attributes>",
            as);
    }

    // Reads the security record straight from the store, independent of the dialog's state.
    workspace_server::ObjectSecurity Stored(Oid oid) { return Store().Security().Get(oid); }

    std::vector<WorkspacePtr> others;
};

TEST_F(ObjectPropertiesDlgTest, CaptionTabsAndColumns) {
    auto dialog = Open(OidOf("P-101A"));
    EXPECT_EQ(dialog->windowTitle(), "Object Properties");
    ASSERT_EQ(dialog->Tabs()->count(), 2);
    EXPECT_EQ(dialog->Tabs()->tabText(0), "General");
    EXPECT_EQ(dialog->Tabs()->tabText(1), "Security");
    EXPECT_EQ(dialog->Tabs()->currentIndex(), 0);
    QTreeWidget* list = dialog->PropertyList();
    EXPECT_TRUE(list->isVisible());
    EXPECT_FALSE(dialog->SecurityCtrl()->isVisible());
    EXPECT_EQ(list->headerItem()->text(0), "Property");
    EXPECT_EQ(list->headerItem()->text(1), "Value");
    // The Property column is fixed at 100 pixels wide.
    EXPECT_EQ(list->columnWidth(0), 100);
    // The server's reply, row for row.
    ASSERT_GT(list->topLevelItemCount(), 0);
    EXPECT_EQ(list->topLevelItem(0)->text(0), "Name");
    EXPECT_EQ(list->topLevelItem(0)->text(1), "P-101A");
}

TEST_F(ObjectPropertiesDlgTest, ThreePropertiesShowAsThreeRowsInReplyOrder) {
    // Built from a literal reply without being shown. It checks that rows follow the reply's
    // element order.
    CObjectPropertiesDlg dialog(Workspace(), OidOf("P-101A"),
                                "<ObjectProperties><Property Name=\"Name\" Value=\"P-101A\"/>"
                                "<Property Name=\"Owner\" Value=\"j.doe\"/>"
                                "<Property Name=\"Class\" Value=\"Centrifugal Pump\"/>"
                                "</ObjectProperties>");
    QTreeWidget* list = dialog.PropertyList();
    ASSERT_EQ(list->topLevelItemCount(), 3);
    const char* expected[][2] = {
        {"Name", "P-101A"}, {"Owner", "j.doe"}, {"Class", "Centrifugal Pump"}};
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(list->topLevelItem(row)->text(0), expected[row][0]);
        EXPECT_EQ(list->topLevelItem(row)->text(1), expected[row][1]);
    }
}

TEST_F(ObjectPropertiesDlgTest, ClosingWithoutVisitingSecurityAppliesNothing) {
    Oid pump = OidOf("P-101A");
    auto dialog = Open(pump);
    EXPECT_TRUE(dialog->HasSecurity());
    QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // Unless the Security tab is visited, the control is never attached, and OK writes nothing.
    EXPECT_FALSE(dialog->IsSecurityAttached());
    EXPECT_FALSE(Stored(pump).isRestricted);
    EXPECT_EQ(ErrorsShown(), 0u) << ShownErrors();
}

TEST_F(ObjectPropertiesDlgTest, TheOwnerRestrictsAndGrantsAndTheServerHoldsToIt) {
    Oid pump = OidOf("P-101A");
    auto dialog = Open(pump);
    VisitSecurity(*dialog);
    CVXCSecurityCtrl* security = dialog->SecurityCtrl();
    EXPECT_TRUE(dialog->IsSecurityAttached());
    EXPECT_NE(security->OwnerLabel()->text().indexOf(
                  QString::fromStdString(test_support::DemoAuthor().user)),
              -1);
    EXPECT_TRUE(security->RestrictedBox()->isEnabled());
    EXPECT_FALSE(security->UsersView()->isEnabled()) << "users matter only when restricted";
    // Clicks 4 pixels from the box's left edge, at half its height, instead of at QTest's default
    // centre point.
    QTest::mouseClick(security->RestrictedBox(), Qt::LeftButton, {},
                      QPoint(4, security->RestrictedBox()->height() / 2));
    ASSERT_TRUE(security->RestrictedBox()->isChecked());
    EXPECT_TRUE(security->UsersView()->isEnabled());
    ToggleUser(*dialog, kDemoColleague);
    EXPECT_EQ(CheckOf(*dialog, kDemoColleague), Qt::Checked);
    EXPECT_EQ(CheckOf(*dialog, kInstrumentEngineer), Qt::Unchecked);
    // Ticking boxes writes nothing to the store until OK is pressed.
    EXPECT_FALSE(Stored(pump).isRestricted) << "nothing is written before OK";

    QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted) << ShownErrors();
    EXPECT_TRUE(Stored(pump).isRestricted);
    // Once OK stores the restriction, a rename by the ungranted user must be refused and leave the
    // name unchanged, while the granted colleague's rename succeeds.
    EXPECT_EQ(Rename(ConnectAs(kInstrumentEngineer), pump, "P-101X"), E_ACCESSDENIED);
    EXPECT_EQ(Store().Objects().Get(pump).name, "P-101A");
    EXPECT_EQ(Rename(ConnectAs(kDemoColleague), pump, "P-101K"), S_OK);
    EXPECT_EQ(Store().Objects().Get(pump).name, "P-101K");
}

TEST_F(ObjectPropertiesDlgTest, ANonOwnerSeesTheSettingsReadOnly) {
    Oid pump = OidOf("P-101A");
    // Restricted with only the engineer as writer, and ownership moved to the colleague through
    // SQL, so the session's user opens the dialog as a non-owner.
    Store().Security().Set(pump, {true, {kInstrumentEngineer}});
    Store().GetDatabase().Execute("UPDATE objects SET owner = ? WHERE oid = ?",
                                  {std::string(kDemoColleague), pump});
    auto dialog = Open(pump);
    VisitSecurity(*dialog);
    CVXCSecurityCtrl* security = dialog->SecurityCtrl();
    EXPECT_TRUE(security->RestrictedBox()->isChecked());
    EXPECT_FALSE(security->RestrictedBox()->isEnabled());
    EXPECT_NE(security->NoteLabel()->text().indexOf(kDemoColleague), -1);
    EXPECT_EQ(CheckOf(*dialog, kInstrumentEngineer), Qt::Checked);
    ToggleUser(*dialog, kInstrumentEngineer);
    // For a non-owner the toggle leaves the check unchanged.
    EXPECT_EQ(CheckOf(*dialog, kInstrumentEngineer), Qt::Checked) << "rows cannot be checked";
    QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // OK from a non-owner must leave the stored writers as they were.
    EXPECT_EQ(Stored(pump).writers, std::vector<std::string>{kInstrumentEngineer});
    EXPECT_EQ(ErrorsShown(), 0u) << ShownErrors();
}

TEST_F(ObjectPropertiesDlgTest, CancelAppliesNothing) {
    Oid pump = OidOf("P-101A");
    auto dialog = Open(pump);
    VisitSecurity(*dialog);
    dialog->SecurityCtrl()->RestrictedBox()->click();
    ToggleUser(*dialog, kDemoColleague);
    // Escape rejects the dialog, so neither the restriction nor the grant reaches the store.
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_FALSE(Stored(pump).isRestricted);
    EXPECT_TRUE(Stored(pump).writers.empty());
}

TEST_F(ObjectPropertiesDlgTest, ARefusedApplyIsReportedAndTheDialogKeepsTheChanges) {
    Oid pump = OidOf("P-101A");
    auto dialog = Open(pump);
    VisitSecurity(*dialog);
    dialog->SecurityCtrl()->RestrictedBox()->click();
    // The object changes hands while the dialog is open.
    Store().GetDatabase().Execute("UPDATE objects SET owner = ? WHERE oid = ?",
                                  {std::string(kDemoColleague), pump});
    QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    // The refused apply keeps the dialog open with the unapplied tick and reports one error about
    // the owner.
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(ErrorsShown(), 1u);
    EXPECT_NE(ShownErrors().find("Only the owner"), std::string::npos) << ShownErrors();
    EXPECT_TRUE(dialog->SecurityCtrl()->RestrictedBox()->isChecked());
    EXPECT_FALSE(Stored(pump).isRestricted);
}

TEST_F(ObjectPropertiesDlgTest, WithoutTheSecurityComponentThePropertiesStillShow) {
    // For this scope the security component resolves to a null pointer. The properties still load,
    // and the Security tab shows a disabled box with a "not available" note.
    platform::ScopedComponentRegistration missing{component_names::kSecurity,
                                                  [] { return platform::ComponentPtr(); }};
    Oid pump = OidOf("P-101A");
    auto dialog = Open(pump);
    EXPECT_FALSE(dialog->HasSecurity());
    EXPECT_GT(dialog->PropertyList()->topLevelItemCount(), 0);
    VisitSecurity(*dialog);
    EXPECT_FALSE(dialog->SecurityCtrl()->RestrictedBox()->isEnabled());
    EXPECT_NE(dialog->SecurityCtrl()->NoteLabel()->text().indexOf("not available"), -1);
    QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(Stored(pump).isRestricted);
    EXPECT_EQ(ErrorsShown(), 0u) << ShownErrors();
}

TEST_F(ObjectPropertiesDlgTest, AnObjectTheServerCannotReadOpensWithoutSecurity) {
    // OID 999999 with an empty reply. No rows are shown, no security is available, and exactly one
    // error is reported.
    auto dialog = std::make_unique<CObjectPropertiesDlg>(Workspace(), 999999, "");
    EXPECT_FALSE(dialog->HasSecurity());
    EXPECT_EQ(dialog->PropertyList()->topLevelItemCount(), 0);
    EXPECT_EQ(ErrorsShown(), 1u) << "the failure is reported once";
}

} // namespace
