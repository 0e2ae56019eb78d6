/*
 * Tests the framework's three reply readers, the release choice model and the two dialogs built on
 * their output. The reader tests check which XML entries come out and in what order, and that each
 * reader throws StorageError on a wrong root, plain text or an empty reply. The model and publish
 * dialog tests share one parsed unreleased reply. They tick and untick entries, then check which
 * OIDs the model answers and whether publishing is enabled. The releases dialog is built straight
 * from hand-made release records.
 */
#include "workspace_server/framework/framework_dialogs.h"
#include "workspace_server/framework/framework_replies.h"
#include "workspace_server/framework/release_choice_model.h"
#include "workspace_server/storage/storage_error.h"

#include <QAbstractItemModelTester>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace workspace_server {
namespace {

// One folder holding a document and an object, one item outside any folder, and a released
// document. The reader must leave the released document out.
constexpr const char* kUnreleased = R"(<UnreleasedDataSummary>
  <Item Class="Folder" Name="Area 100 Feed" OID="4">
    <Document Name="DS-P-101A" OID="40" Class="Datasheet"/>
    <Object Name="P-101A" OID="12" Class="CentrifugalPump"/>
  </Item>
  <Item Class="PFD" Name="PFD-001" OID="50"/>
  <ReleasedDocuments><Document Name="DS-P-102" OID="41" ReleasedOID="7" Class="Datasheet"/></ReleasedDocuments>
</UnreleasedDataSummary>)";

TEST(ExchangeRepliesTest, UnreleasedEntriesKeepTheirFolderAndLeaveTheReleasedOut) {
    // Entries come in document order: the folder's two children first, then PFD-001. DS-P-102
    // under ReleasedDocuments does not appear, so the count is 3.
    std::vector<ExchangeEntry> entries = framework_replies::ReadUnreleased(kUnreleased);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].oid, 40);
    EXPECT_EQ(entries[0].folder, "Area 100 Feed");
    EXPECT_EQ(entries[1].className, "CentrifugalPump");
    EXPECT_EQ(entries[2].name, "PFD-001");
    // An item that sits outside any folder carries an empty folder name.
    EXPECT_EQ(entries[2].folder, "");
}

TEST(ExchangeRepliesTest, UnretrievedAndReleasesReadEveryEntry) {
    UnretrievedSummary summary = framework_replies::ReadUnretrieved(
        R"(<UnretrievedDataSummary><UnretrievedItems><Folder Name="Released Documents and Data" OID="10"/></UnretrievedItems>
           <ReleasedDocuments><Document Name="DS-1" OID="3" ReleasedOID="9" Class="Datasheet"/></ReleasedDocuments></UnretrievedDataSummary>)");
    ASSERT_EQ(summary.folders.size(), 1u);
    EXPECT_EQ(summary.folders[0].oid, 10);
    ASSERT_EQ(summary.documents.size(), 1u);
    EXPECT_EQ(summary.documents[0].className, "Datasheet");

    std::vector<HubRelease> releases = framework_replies::ReadReleases(
        R"(<Releases><Release ID="3" Workspace="Instrumentation" Discipline="Instrumentation" ReleasedBy="ana" ReleasedAt="2026-12-13 10:00:00" Objects="1"><Item ReleasedOID="5" Class="Pump" Name="P-1"/></Release></Releases>)");
    ASSERT_EQ(releases.size(), 1u);
    EXPECT_EQ(releases[0].id, 3);
    EXPECT_EQ(releases[0].releasedBy, "ana");
    ASSERT_EQ(releases[0].items.size(), 1u);
    EXPECT_EQ(releases[0].items[0].oid, 5);
}

TEST(ExchangeRepliesTest, AnotherRootOrTextThatIsNotXmlIsRefused) {
    // A well-formed document with an unrelated root, text that is not XML, and the empty string;
    // all three readers must throw on each.
    const struct { const char* reply; } cases[] = {{"<RetrieveData/>"}, {"not xml"}, {""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        EXPECT_THROW(framework_replies::ReadUnreleased(c.reply), StorageError);
        EXPECT_THROW(framework_replies::ReadUnretrieved(c.reply), StorageError);
        EXPECT_THROW(framework_replies::ReadReleases(c.reply), StorageError);
    }
}

TEST(ReleaseChoiceModelTest, GroupsByFolderTicksEverythingAndAnswersTheTicked) {
    ReleaseChoiceModel model(framework_replies::ReadUnreleased(kUnreleased));
    // Fatal mode aborts on any model consistency break, including while check states change later
    // in the test.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Entries with an empty folder are grouped under an "Unassigned" row that follows the named
    // folder.
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.item(0)->text(), "Area 100 Feed");
    EXPECT_EQ(model.item(0)->rowCount(), 2);
    EXPECT_EQ(model.item(1)->text(), "Unassigned");
    // Every entry starts ticked, and Chosen lists OIDs in tree order: 40 and 12 under the folder,
    // then 50.
    EXPECT_EQ(model.Chosen(), (std::vector<std::int32_t>{40, 12, 50}));
    // Child 1 of the folder is P-101A (OID 12), so only that OID drops out.
    model.item(0)->child(1)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(model.Chosen(), (std::vector<std::int32_t>{40, 50}));
    model.SetAllChecked(false);
    EXPECT_TRUE(model.Chosen().empty());
}

TEST(ReleaseChoiceDialogTest, PublishNeedsATickedEntry) {
    ReleaseChoiceModel model(framework_replies::ReadUnreleased(kUnreleased));
    ReleaseChoiceDialog dialog("Publish", model);
    // The dialog follows the model's check states. With all entries ticked it is enabled, with
    // none it is disabled, and ticking PFD-001, the only unassigned entry, enables it again.
    EXPECT_TRUE(dialog.PublishButton()->isEnabled());
    model.SetAllChecked(false);
    EXPECT_FALSE(dialog.PublishButton()->isEnabled());
    model.item(1)->child(0)->setCheckState(Qt::Checked);
    EXPECT_TRUE(dialog.PublishButton()->isEnabled());
}

TEST(ReleasesDialogTest, NewestReleaseFirstWithItsItems) {
    // Release 1 is given before release 2, so the expected order in the tree comes from the dialog
    // and not from the input.
    std::vector<HubRelease> releases = {
        {1, "A", "Process", "ana", "2026-12-01 09:00:00", {{5, "P-1", "Pump", {}}}},
        {2,
         "A",
         "Process",
         "ana",
         "2026-12-02 09:00:00",
         {{5, "P-1", "Pump", {}}, {6, "V-1", "Drum", {}}}}};
    ReleasesDialog dialog(releases);
    QTreeWidget* tree = dialog.Releases();
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    // The row label has the form "Release <id> (<item count> items)".
    EXPECT_EQ(tree->topLevelItem(0)->text(0), "Release 2 (2 items)");
    EXPECT_EQ(tree->topLevelItem(0)->childCount(), 2);
    // The second row is release 1, whose only item P-1 is its first child.
    EXPECT_EQ(tree->topLevelItem(1)->child(0)->text(0), "P-1");
}

} // namespace
} // namespace workspace_server
