/*
 * Drives the CPreRetCorrel dialog over two demo workspaces. A releases objects, and the dialog is
 * opened on B's released folder to choose which of B's objects each retrieved item updates. Tests
 * either release from A and let the dialog read the server's reply, or feed a reply through
 * ShowReply. Moving the current item in the Items view fills the Targets view from ChoicesModel.
 * OK hands the correlation's two Texts lists back through Correlation, and Cancel hands back
 * nothing. Failures are counted through the fixture's recording error display: the dialog still
 * shows what it read, but it keeps OK disabled.
 */
#include "dialogs/exchange/pre_ret_correl.h"
#include "dialogs/exchange/retrieve_items_model.h"
#include "dialogs/exchange/target_choices_model.h"
#include "tests/dialogs/exchange_dialog_fixture.h"
#include "tests/support/case_name.h"

#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTreeView>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>

namespace {

// Row finds an item by name rather than by position. A name that isn't there is recorded as a test
// failure and gives -1.
class PreRetCorrelTest : public test_support::ExchangeDialogFixture {
protected:
    // A released P-101A and its datasheet, waiting in B's "Released Documents and Data".
    void ReleaseFromA() { Release(a, {OidOf(a, "P-101A"), OidOf(a, "DS-P-101A")}); }

    // The dialog is built on B's context and B's released folder; the test owns it through the
    // unique_ptr.
    std::unique_ptr<CPreRetCorrel> Open() {
        auto dialog = std::make_unique<CPreRetCorrel>(Context(b), ReleasedFolder(b));
        dialog->show();
        return dialog;
    }
    static int Row(const CPreRetCorrel& dialog, const std::string& name) {
        const CRetrieveCorrelation& correlation = dialog.ItemsModel().Correlation();
        for (int item = 0; item < correlation.ItemCount(); ++item) {
            if (correlation.Item(item).name == name) {
                return item;
            }
        }
        ADD_FAILURE() << "no item " << name;
        return -1;
    }
    // SelectItem and ChooseRow only move the current index of the views, as a user would, so that
    // the dialog's own wiring carries the change to the models.
    static void SelectItem(CPreRetCorrel& dialog, int item) {
        dialog.Items()->setCurrentIndex(dialog.ItemsModel().index(item, 0));
    }
    static void ChooseRow(CPreRetCorrel& dialog, int choice) {
        dialog.Targets()->setCurrentIndex(dialog.ChoicesModel().index(choice));
    }
};

// The full path: release from A, open on B, check the automatic matches, accept, and then retrieve
// with what the dialog handed back.
TEST_F(PreRetCorrelTest, StartsEachItemOnItsMatchAndHandsTheCorrelationBack) {
    ReleaseFromA();
    auto dialog = Open();
    EXPECT_EQ(dialog->windowTitle(), "Choose Objects for Retrieve to Update");
    EXPECT_EQ(ErrorsShown(), 0u) << ShownErrors();
    const CRetrieveCorrelation& correlation = dialog->ItemsModel().Correlation();
    ASSERT_EQ(correlation.ItemCount(), 2);
    const int pump = Row(*dialog, "P-101A");
    const int sheet = Row(*dialog, "DS-P-101A");
    // Icons by derivation: a centrifugal pump is process plant equipment.
    EXPECT_EQ(correlation.Item(pump).className, "CentrifugalPump");
    EXPECT_EQ(correlation.Item(pump).icon, 1);
    EXPECT_EQ(correlation.Item(sheet).icon, 2);
    // The pump is matched automatically to B's own P-101A, and column 1 shows that name.
    EXPECT_EQ(correlation.TargetOid(pump), OidOf(b, "P-101A"));
    EXPECT_EQ(dialog->ItemsModel().index(pump, 1).data().toString(), "P-101A");

    // Selecting the pump moves the Targets view's current row onto its chosen target, which is
    // checked, with creation at row 0.
    SelectItem(*dialog, pump);
    const CTargetChoicesModel& choices = dialog->ChoicesModel();
    EXPECT_EQ(choices.index(0).data().toString(), "Object To Be Created On Retrieve");
    const int chosen = correlation.Choice(pump);
    EXPECT_GT(chosen, 0);
    EXPECT_EQ(choices.index(chosen).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(dialog->Targets()->currentIndex().row(), chosen);

    // After OK, Correlation equals the correlation's Texts, and RetrieveFolder accepts those lists
    // and reports an update.
    dialog->OkButton()->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    const std::vector<std::string>& texts = dialog->Correlation();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts, correlation.Texts());
    // The server retrieves by them: the pump updates B's P-101A.
    std::string message;
    ASSERT_EQ(exchange.RetrieveFolder(b.workspace, ReleasedFolder(b), texts, {}, message), S_OK)
        << LastError();
    EXPECT_NE(message.find("updated"), std::string::npos) << message;
}

TEST_F(PreRetCorrelTest, ChoosingCreationIsRecordedForTheItem) {
    ReleaseFromA();
    auto dialog = Open();
    const int pump = Row(*dialog, "P-101A");
    const int sheet = Row(*dialog, "DS-P-101A");
    SelectItem(*dialog, pump);
    // Row 0 of the targets is creation, so the pump's target becomes 0 in the second list.
    ChooseRow(*dialog, 0);
    EXPECT_EQ(dialog->ItemsModel().index(pump, 1).data().toString(),
              "Object To Be Created On Retrieve");
    dialog->OkButton()->click();
    const CRetrieveCorrelation& correlation = dialog->ItemsModel().Correlation();
    // The expected lists are built by item index, because the positions of pump and sheet come
    // from Row.
    std::vector<std::string> items(2);
    std::vector<std::string> targets(2);
    items[pump] = std::to_string(correlation.Item(pump).oid);
    items[sheet] = std::to_string(correlation.Item(sheet).oid);
    targets[pump] = "0";
    targets[sheet] = std::to_string(correlation.TargetOid(sheet));
    EXPECT_EQ(dialog->Correlation(),
              (std::vector<std::string>{items[0] + "," + items[1], targets[0] + "," + targets[1]}));
}

// After Cancel, Correlation is empty, which keeps it apart from the two empty strings handed back
// when there is nothing to retrieve.
TEST_F(PreRetCorrelTest, CancelHandsNothingBack) {
    ReleaseFromA();
    auto dialog = Open();
    EXPECT_EQ(dialog->CancelButton()->text(), "&Cancel");
    dialog->CancelButton()->click();
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_TRUE(dialog->Correlation().empty());
}

// Two pumps of one class: B-2 cannot take the object A-1 updates; offered, but shown as taken.
TEST_F(PreRetCorrelTest, AnObjectTakenByOneItemCannotBeChosenForAnother) {
    auto dialog = Open();
    // ShowReply loads a reply given by the test in place of one from the server.
    dialog->ShowReply(R"(<RetrieveData>
        <Object Name="A-1" OID="801" Class="CentrifugalPump" AutoCorrelateOID="41">
          <CorrelateCandidates><Item Name="E-41" OID="41"/><Item Name="E-42" OID="42"/>
          </CorrelateCandidates></Object>
        <Object Name="B-2" OID="802" Class="CentrifugalPump">
          <CorrelateCandidates><Item Name="E-41" OID="41"/><Item Name="E-42" OID="42"/>
          </CorrelateCandidates></Object></RetrieveData>)");
    ASSERT_EQ(ErrorsShown(), 0u) << ShownErrors();
    // B-2 has no AutoCorrelateOID, so it starts on creation, and E-41, held by A-1, is shown
    // disabled.
    SelectItem(*dialog, 1);
    const CTargetChoicesModel& choices = dialog->ChoicesModel();
    EXPECT_EQ(choices.index(0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(choices.index(1).data().toString(), "E-41 (updated by A-1)");
    EXPECT_FALSE(choices.flags(choices.index(1)) & Qt::ItemIsEnabled);
    // Clicking the disabled row leaves the current row on creation. E-42 is then accepted, which
    // gives 41,42.
    ChooseRow(*dialog, 1);
    EXPECT_EQ(dialog->Targets()->currentIndex().row(), 0);
    ChooseRow(*dialog, 2);
    dialog->OkButton()->click();
    EXPECT_EQ(dialog->Correlation(), (std::vector<std::string>{"801,802", "41,42"}));
}

// A DamagedRelease becomes an entry of DamagedReleases and not a row. Only the one object is
// listed, and OK stays enabled.
TEST_F(PreRetCorrelTest, DamagedReleasesAreHandedToTheCaller) {
    auto dialog = Open();
    dialog->ShowReply(R"(<RetrieveData>
        <DamagedRelease ID="7" Workspace="A" Discipline="Instrumentation"
                        ReleasedAt="2026-12-13T09:00:00Z" Reason="package missing"/>
        <Object Name="DS-1" OID="3" Class="Datasheet"/></RetrieveData>)");
    ASSERT_EQ(dialog->DamagedReleases().size(), 1u);
    EXPECT_EQ(dialog->DamagedReleases()[0].id, 7);
    EXPECT_EQ(dialog->DamagedReleases()[0].workspace, "A");
    EXPECT_EQ(dialog->DamagedReleases()[0].discipline, "Instrumentation");
    EXPECT_EQ(dialog->DamagedReleases()[0].releasedAt, "2026-12-13T09:00:00Z");
    EXPECT_EQ(dialog->ItemsModel().rowCount(), 1);
    EXPECT_TRUE(dialog->OkButton()->isEnabled());
}

struct FailedRetrieveCase {
    const char* name;
    const char* reply;
    int itemsShown;
};

class PreRetCorrelFailureTest : public PreRetCorrelTest,
                                public testing::WithParamInterface<FailedRetrieveCase> {};

// Reported with the handler's activity; what was read is shown, but a part is never retrieved.
TEST_P(PreRetCorrelFailureTest, IsReportedShowsWhatWasReadAndRefusesOk) {
    auto dialog = Open();
    ASSERT_EQ(ErrorsShown(), 0u) << ShownErrors();
    dialog->ShowReply(GetParam().reply);
    ASSERT_EQ(ErrorsShown(), 1u);
    EXPECT_NE(ShownErrors().find("Activity=\"CPreRetCorrel::OnInitDialog\""), std::string::npos)
        << ShownErrors();
    EXPECT_EQ(dialog->ItemsModel().rowCount(), GetParam().itemsShown);
    EXPECT_FALSE(dialog->OkButton()->isEnabled());
    dialog->accept();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->Correlation().empty());
}

// The cases: a reply that is not XML, another root, and a second object without an OID after one
// good object, which leaves one row.
INSTANTIATE_TEST_SUITE_P(
    Replies, PreRetCorrelFailureTest,
    testing::Values(FailedRetrieveCase{"NotXml", "RetrieveData", 0},
                    FailedRetrieveCase{"OtherRoot", "<UnretrievedDataSummary/>", 0},
                    FailedRetrieveCase{"ItemWithoutOidPartWay",
                                       R"(<RetrieveData><Object Name="A" OID="3"/>)"
                                       R"(<Object Name="B"/></RetrieveData>)",
                                       1}),
    test_support::CaseName());

// With B's exchange set this way, the server call made when the dialog opens fails. It is reported
// like a bad reply, with no rows and OK disabled.
TEST_F(PreRetCorrelTest, AFailedServerCallIsReported) {
    SetExchange(b, "", "Process");
    auto dialog = Open();
    ASSERT_EQ(ErrorsShown(), 1u);
    EXPECT_NE(ShownErrors().find("Activity=\"CPreRetCorrel::OnInitDialog\""), std::string::npos);
    EXPECT_EQ(dialog->ItemsModel().rowCount(), 0);
    EXPECT_FALSE(dialog->OkButton()->isEnabled());
}

// With nothing released, OK is still allowed and hands back two empty lists.
TEST_F(PreRetCorrelTest, NothingToRetrieveGivesTwoEmptyLists) {
    auto dialog = Open();
    EXPECT_EQ(ErrorsShown(), 0u) << ShownErrors();
    EXPECT_EQ(dialog->ItemsModel().rowCount(), 0);
    dialog->OkButton()->click();
    EXPECT_EQ(dialog->Correlation(), (std::vector<std::string>{"", ""}));
}

// Each label is matched by its text, including the & that marks its access key, to its buddy
// widget.
TEST_F(PreRetCorrelTest, LabelsGiveTheListsAccessKeys) {
    auto dialog = Open();
    std::map<QString, QWidget*> buddies;
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
        buddies[label->text()] = label->buddy();
    }
    EXPECT_EQ(buddies["&Retrievable Items"], dialog->Items());
    EXPECT_EQ(buddies["Object To Be &Updated"], dialog->Targets());
    EXPECT_EQ(dialog->OkButton()->text(), "OK");
    EXPECT_TRUE(dialog->OkButton()->isDefault());
    // Tab goes from the items to their targets, then to the buttons.
    const std::vector<QWidget*> controls{dialog->Items(), dialog->Targets(), dialog->OkButton(),
                                         dialog->CancelButton()};
    // Walks the focus chain once around, starting from Items, and keeps only the four controls, so
    // other widgets in between don't affect the order.
    std::vector<QWidget*> order;
    QWidget* widget = dialog->Items();
    do {
        if (std::find(controls.begin(), controls.end(), widget) != controls.end()) {
            order.push_back(widget);
        }
        widget = widget->nextInFocusChain();
    } while (widget != dialog->Items());
    EXPECT_EQ(order, controls);
}

} // namespace
