/*
 * Tests for the unreleased and unretrieved summary dialogs. Each dialog fills its tree or trees
 * when constructed, and ShowReply rebuilds them from a reply string given by the test. The fixture
 * counts the errors shown, reads tree text by row path and releases documents before a dialog
 * opens. The tests check grouping, icons, empty-summary texts and how a failed reply or server
 * call is reported while the trees keep their default root texts.
 */
#include "dialogs/exchange/summary_tree.h"
#include "dialogs/exchange/unreleased_summary_dlg.h"
#include "dialogs/exchange/unretrieved_summary_dlg.h"
#include "tests/dialogs/exchange_dialog_fixture.h"
#include "tests/support/case_name.h"

#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

using namespace summary_tree;

class ExchangeSummaryDlgTest : public test_support::ExchangeDialogFixture {
protected:
    const SummaryEntry* Find(const std::vector<SummaryEntry>& entries, const std::string& name) {
        auto found = std::find_if(entries.begin(), entries.end(),
                                  [&](const SummaryEntry& entry) { return entry.name == name; });
        return found == entries.end() ? nullptr : &*found;
    }
    // Every document of the unreleased summary, wherever it is grouped.
    std::vector<SummaryEntry> Unreleased(const UnreleasedSummary& summary) {
        // Unassigned documents come first, then each folder's documents in folder order, so this
        // flat order differs from the tree's order. Released documents are not included.
        std::vector<SummaryEntry> all = summary.unassigned;
        for (const SummaryFolder& group : summary.folders) {
            all.insert(all.end(), group.documents.begin(), group.documents.end());
        }
        return all;
    }
    // Changes the side's exchange setting so the dialogs' server calls fail; the failed-call test
    // expects the text "exchanges through no hub" afterwards.
    void RemoveHub(Side& side) { SetExchange(side, "", "Instrumentation"); }
};

TEST_F(ExchangeSummaryDlgTest, UnreleasedListsTheDocumentsByFolderWithTheirClassIcons) {
    CMFCUnRelDialog dialog(Context(a));
    EXPECT_EQ(dialog.windowTitle(), "Unreleased Document Summary");
    EXPECT_EQ(ErrorsShown(), 0u) << ShownErrors();
    const QAbstractItemModel& tree = *dialog.Tree()->model();
    // Asserted rather than expected, so the index(0, 0) lookups below never run on an empty model.
    ASSERT_EQ(tree.rowCount(), 1);
    EXPECT_EQ(Text(tree, {0}), kWorkspace);
    EXPECT_TRUE(dialog.Tree()->isExpanded(tree.index(0, 0)));
    EXPECT_GT(tree.rowCount(tree.index(0, 0)), 0);
    std::vector<SummaryEntry> documents = Unreleased(dialog.Summary());
    const SummaryEntry* sheet = Find(documents, "DS-P-101A");
    ASSERT_NE(sheet, nullptr);
    // The datasheet gets icon 1 and the pump icon 0; the released and unretrieved tests expect the
    // same datasheet icon.
    EXPECT_EQ(sheet->icon, 1);
    const SummaryEntry* pump = Find(documents, "P-101A");
    ASSERT_NE(pump, nullptr);
    EXPECT_EQ(pump->icon, 0);
    EXPECT_TRUE(dialog.Summary().released.empty());
    // The dialog must show the wait cursor at least once while it loads the summary.
    EXPECT_GT(user.waitCursorShown, 0);
    // Folder groups come first, each with its documents under it.
    if (!dialog.Summary().folders.empty()) {
        const SummaryFolder& group = dialog.Summary().folders.front();
        EXPECT_EQ(Text(tree, {0, 0}).toStdString(), group.folder.name);
        EXPECT_EQ(tree.rowCount(tree.index(0, 0, tree.index(0, 0))),
                  static_cast<int>(group.documents.size()));
    }
}

TEST_F(ExchangeSummaryDlgTest, ReleasedDocumentsMoveToTheirOwnGroup) {
    // Releasing before construction makes the dialog's first reply already list these two
    // documents as released.
    Release(a, {OidOf(a, "P-101A"), OidOf(a, "DS-P-101A")});
    CMFCUnRelDialog dialog(Context(a));
    EXPECT_EQ(ErrorsShown(), 0u) << ShownErrors();
    EXPECT_EQ(Find(Unreleased(dialog.Summary()), "DS-P-101A"), nullptr);
    const SummaryEntry* sheet = Find(dialog.Summary().released, "DS-P-101A");
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->icon, 1);
    EXPECT_NE(sheet->releasedOid, 0);
    const QAbstractItemModel& tree = *dialog.Tree()->model();
    const QModelIndex root = tree.index(0, 0);
    EXPECT_EQ(root.data().toString(), kWorkspace);
    // The Released group is the root's last child: with three children, last is 2.
    const int last = tree.rowCount(root) - 1;
    EXPECT_EQ(Text(tree, {0, last}), kReleased);
    // Both released documents must appear in this order, which matches the order passed to
    // Release.
    EXPECT_EQ(Children(tree, tree.index(last, 0, root)),
              (std::vector<std::string>{"P-101A", "DS-P-101A"}));
}

TEST_F(ExchangeSummaryDlgTest, AnEmptyUnreleasedSummaryShowsOnlyTheRootsText) {
    CMFCUnRelDialog dialog(Context(a));
    // ShowReply replaces the tree built at construction. An empty summary element changes the
    // root's text and leaves it with no children.
    dialog.ShowReply("<UnreleasedDataSummary/>");
    const QAbstractItemModel& tree = *dialog.Tree()->model();
    ASSERT_EQ(tree.rowCount(), 1);
    EXPECT_EQ(Text(tree, {0}), "Workspace Has No Unreleased Documents");
    EXPECT_EQ(tree.rowCount(tree.index(0, 0)), 0);
    EXPECT_EQ(ErrorsShown(), 0u) << ShownErrors();
}

TEST_F(ExchangeSummaryDlgTest, DocumentsOutsideFoldersGoUnderUnassigned) {
    CMFCUnRelDialog dialog(Context(a));
    // One folder holding one PFD, one document outside any folder and one released document.
    dialog.ShowReply(R"(<UnreleasedDataSummary>
        <Item Class="Folder" Name="Area 100" OID="3"><Item Class="PFD" Name="PFD-100" OID="4"/>
        </Item>
        <Item Class="PPID" Name="PID-7" OID="5"/>
        <ReleasedDocuments><Item Class="Datasheet" Name="DS-1" OID="6" ReleasedOID="60"/>
        </ReleasedDocuments></UnreleasedDataSummary>)");
    const QAbstractItemModel& tree = *dialog.Tree()->model();
    QModelIndex root = tree.index(0, 0);
    EXPECT_EQ(root.data().toString(), kWorkspace);
    // Groups are ordered as folders, then Unassigned, then Released.
    EXPECT_EQ(Children(tree, root), (std::vector<std::string>{"Area 100", kUnassigned, kReleased}));
    EXPECT_EQ(Text(tree, {0, 0, 0}), "PFD-100");
    EXPECT_EQ(Text(tree, {0, 1, 0}), "PID-7");
    EXPECT_EQ(Text(tree, {0, 2, 0}), "DS-1");
    // The document under Unassigned (PID-7) must carry a non-null icon in Qt::DecorationRole.
    EXPECT_FALSE(
        tree.index(0, 0, tree.index(1, 0, root)).data(Qt::DecorationRole).value<QIcon>().isNull());
    EXPECT_TRUE(dialog.Tree()->isExpanded(tree.index(0, 0, root)));
}

// One bad reply. The name is used by test_support::CaseName to name the instance.
struct FailedReplyCase {
    const char* name;
    const char* reply;
    // The child texts expected under the root after the failure.
    std::vector<std::string> shown; // under the root
};

class UnreleasedFailedReplyTest : public ExchangeSummaryDlgTest,
                                  public testing::WithParamInterface<FailedReplyCase> {};

// Reported with the handler's activity; the tree keeps what was read, under the plain root.
TEST_P(UnreleasedFailedReplyTest, IsReportedAndKeepsWhatWasRead) {
    CMFCUnRelDialog dialog(Context(a));
    // Construction must report nothing, so the single error counted after ShowReply comes from the
    // reply.
    ASSERT_EQ(ErrorsShown(), 0u) << ShownErrors();
    dialog.ShowReply(GetParam().reply);
    ASSERT_EQ(ErrorsShown(), 1u);
    // The error is tagged with the OnInitDialog activity even though ShowReply raised it.
    EXPECT_NE(ShownErrors().find("Activity=\"CMFCUnRelDialog::OnInitDialog\""), std::string::npos)
        << ShownErrors();
    const QAbstractItemModel& tree = *dialog.Tree()->model();
    EXPECT_EQ(Text(tree, {0}), kWorkspace);
    EXPECT_EQ(Children(tree, tree.index(0, 0)), GetParam().shown);
}

// Not XML, a root element for the other dialog, and a bad OID on the second item. In the last case
// D-1 was already read, so the Unassigned group stays.
INSTANTIATE_TEST_SUITE_P(
    Replies, UnreleasedFailedReplyTest,
    testing::Values(FailedReplyCase{"NotXml", "Server busy", {}},
                    FailedReplyCase{"OtherRoot", "<UnretrievedDataSummary/>", {}},
                    FailedReplyCase{"BadOidPartWay",
                                    R"(<UnreleasedDataSummary><Item Name="D-1" OID="4"/>)"
                                    R"(<Item Name="D-2" OID="four"/></UnreleasedDataSummary>)",
                                    {kUnassigned}}),
    test_support::CaseName());

TEST_F(ExchangeSummaryDlgTest, AFailedServerCallIsReportedAndClaimsNothing) {
    // With the exchange removed, both dialogs must each report one error with their own activity.
    // Their roots keep the default texts rather than the "no documents" texts.
    RemoveHub(a);
    CMFCUnRelDialog unreleased(Context(a));
    CMFCUnRetDialog unretrieved(Context(a));
    ASSERT_EQ(ErrorsShown(), 2u);
    EXPECT_NE(ShownErrors().find("Activity=\"CMFCUnRelDialog::OnInitDialog\""), std::string::npos);
    EXPECT_NE(ShownErrors().find("Activity=\"CMFCUnRetDialog::OnInitDialog\""), std::string::npos);
    EXPECT_NE(ShownErrors().find("exchanges through no hub"), std::string::npos);
    EXPECT_EQ(Text(*unreleased.Tree()->model(), {0}), kWorkspace);
    EXPECT_EQ(Text(*unretrieved.FolderTree()->model(), {0}), kUnretrievedFolders);
    EXPECT_EQ(Text(*unretrieved.DocumentTree()->model(), {0}), kUpdatedDocuments);
}

TEST_F(ExchangeSummaryDlgTest, NoServicesAreReportedToo) {
    // Both service pointers are null, so the reported error must mention E_POINTER.
    CMFCUnRelDialog dialog(ExchangeContext{a.workspace, nullptr, nullptr});
    ASSERT_EQ(ErrorsShown(), 1u);
    EXPECT_NE(ShownErrors().find("Activity=\"CMFCUnRelDialog::OnInitDialog\""), std::string::npos);
    EXPECT_NE(ShownErrors().find("E_POINTER"), std::string::npos) << ShownErrors();
    EXPECT_EQ(Text(*dialog.Tree()->model(), {0}), kWorkspace);
}

TEST_F(ExchangeSummaryDlgTest, NothingToRetrieveShowsBothTexts) {
    CMFCUnRetDialog dialog(Context(b));
    EXPECT_EQ(dialog.windowTitle(), "Unretrieved Data Summary");
    EXPECT_EQ(ErrorsShown(), 0u) << ShownErrors();
    const QAbstractItemModel& folders = *dialog.FolderTree()->model();
    const QAbstractItemModel& documents = *dialog.DocumentTree()->model();
    ASSERT_EQ(folders.rowCount(), 1);
    ASSERT_EQ(documents.rowCount(), 1);
    // Compared exactly, including the leading space.
    EXPECT_EQ(Text(folders, {0}), " There are No Unretrieved Folders");
    EXPECT_EQ(Text(documents, {0}), "There are No Documents Released Since Last Retrieval");
    EXPECT_EQ(folders.rowCount(folders.index(0, 0)), 0);
}

TEST_F(ExchangeSummaryDlgTest, UnretrievedListsFoldersAndDocumentsReleasedByOthers) {
    // The release happens through one context and the dialog opens through another. Only DS-P-101A
    // is expected among the updated documents, and the folder tree holds a single released-data
    // group.
    Release(a, {OidOf(a, "P-101A"), OidOf(a, "DS-P-101A")});
    CMFCUnRetDialog dialog(Context(b));
    EXPECT_EQ(ErrorsShown(), 0u) << ShownErrors();
    const QAbstractItemModel& folders = *dialog.FolderTree()->model();
    const QAbstractItemModel& documents = *dialog.DocumentTree()->model();
    EXPECT_EQ(Text(folders, {0}), kUnretrievedFolders);
    EXPECT_EQ(Children(folders, folders.index(0, 0)),
              std::vector<std::string>{"Released Documents and Data"});
    EXPECT_EQ(Text(documents, {0}), kUpdatedDocuments);
    EXPECT_EQ(Children(documents, documents.index(0, 0)), std::vector<std::string>{"DS-P-101A"});
    // at(0) throws if the summary has no documents, failing the test instead of reading past the
    // end.
    EXPECT_EQ(dialog.Summary().documents.at(0).icon, 1);
    EXPECT_TRUE(dialog.FolderTree()->isExpanded(folders.index(0, 0)));
    EXPECT_TRUE(dialog.DocumentTree()->isExpanded(documents.index(0, 0)));
}

class UnretrievedFailedReplyTest : public ExchangeSummaryDlgTest,
                                   public testing::WithParamInterface<FailedReplyCase> {};

TEST_P(UnretrievedFailedReplyTest, IsReportedAndKeepsWhatWasRead) {
    CMFCUnRetDialog dialog(Context(b));
    ASSERT_EQ(ErrorsShown(), 0u) << ShownErrors();
    dialog.ShowReply(GetParam().reply);
    ASSERT_EQ(ErrorsShown(), 1u);
    EXPECT_NE(ShownErrors().find("Activity=\"CMFCUnRetDialog::OnInitDialog\""), std::string::npos)
        << ShownErrors();
    const QAbstractItemModel& folders = *dialog.FolderTree()->model();
    EXPECT_EQ(Text(folders, {0}), kUnretrievedFolders);
    EXPECT_EQ(Children(folders, folders.index(0, 0)), GetParam().shown);
    EXPECT_EQ(Text(*dialog.DocumentTree()->model(), {0}), kUpdatedDocuments);
}

// An unclosed element counts as not XML. In the last case F-1 was read before the OID of -1
// failed, so it stays under the root.
INSTANTIATE_TEST_SUITE_P(
    Replies, UnretrievedFailedReplyTest,
    testing::Values(FailedReplyCase{"NotXml", "<UnretrievedDataSummary>", {}},
                    FailedReplyCase{"OtherRoot", "<UnreleasedDataSummary/>", {}},
                    FailedReplyCase{"BadOidPartWay",
                                    R"(<UnretrievedDataSummary><UnretrievedItems>)"
                                    R"(<Item Name="F-1" OID="4"/><Item Name="F-2" OID="-1"/>)"
                                    R"(</UnretrievedItems></UnretrievedDataSummary>)",
                                    {"F-1"}}),
    test_support::CaseName());

// Every label must carry an '&' access key, and the two trees must be among the labels' buddies.
// OK is the default button, and clicking it accepts the dialog.
TEST_F(ExchangeSummaryDlgTest, LabelsGiveTheTreesAccessKeys) {
    CMFCUnRetDialog dialog(Context(b));
    std::vector<QWidget*> buddies;
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        EXPECT_TRUE(label->text().contains('&')) << label->text().toStdString();
        buddies.push_back(label->buddy());
    }
    EXPECT_NE(std::find(buddies.begin(), buddies.end(), dialog.FolderTree()), buddies.end());
    EXPECT_NE(std::find(buddies.begin(), buddies.end(), dialog.DocumentTree()), buddies.end());
    EXPECT_EQ(dialog.OkButton()->text(), "OK");
    EXPECT_TRUE(dialog.OkButton()->isDefault());
    dialog.show();
    dialog.OkButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

} // namespace
