/*
 * Tests the document's folder commands on the demo session: listing contents, adding, pasting,
 * creating, deleting and removing, with class and object name lookups. Failures go through a
 * report-once path: the document's failureReported flag keeps a second failure in a row from
 * showing another error or refresh, and a success clears the flag. A second fixture leaves the
 * workspace unopened to check how commands answer without a connection.
 */
#include "document/doc_support.h"
#include "document/rename_request.h"
#include "platform/text.h"
#include "tests/document/session_fixture.h"
#include "workspace_server/storage/storage_error.h"

namespace {

using test_support::SessionFixture;

class FolderOperationsTest : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        OpenDemo();
        frame->refreshes = 0;
    }
    CZOVezazuzeDoc& doc() { return frame->document; }
};

// Folder -2 gives the same listing as the root, 0.
TEST_F(FolderOperationsTest, ContentsOfFolderMinusTwoAreTheRoot) {
    std::optional<std::string> fromMinusTwo;
    std::optional<std::string> fromZero;
    ASSERT_EQ(doc().GetFolderContents(-2, nullptr, nullptr, fromMinusTwo), S_OK);
    ASSERT_EQ(doc().GetFolderContents(0, nullptr, nullptr, fromZero), S_OK);
    ASSERT_TRUE(fromMinusTwo && fromZero);
    EXPECT_EQ(*fromMinusTwo, *fromZero);
    EXPECT_NE(fromZero->find("FolderContents"), std::string::npos);
}

// The second failure in a row leaves the shown-error and refresh counts at 1 because
// failureReported is already set.
TEST_F(FolderOperationsTest, TwoFailuresInARowShowOneErrorAndRefreshOnce) {
    std::optional<std::string> reply;
    EXPECT_EQ(doc().GetFolderContents(987654, nullptr, nullptr, reply),
              workspace_server::DB_E_NOTFOUND);
    EXPECT_EQ(doc().GetFolderContents(987654, nullptr, nullptr, reply),
              workspace_server::DB_E_NOTFOUND);
    EXPECT_EQ(ErrorsShown(), 1u);
    EXPECT_EQ(frame->refreshes, 1);
    EXPECT_TRUE(doc().failureReported);

    // A success in between arms the report again.
    ASSERT_EQ(doc().GetFolderContents(0, nullptr, nullptr, reply), S_OK);
    EXPECT_FALSE(doc().failureReported);
    EXPECT_EQ(doc().GetFolderContents(987654, nullptr, nullptr, reply),
              workspace_server::DB_E_NOTFOUND);
    EXPECT_EQ(ErrorsShown(), 2u);
    EXPECT_EQ(frame->refreshes, 2);
}

// The shown error carries the server's text, and the error info names the failing method as its
// source.
TEST_F(FolderOperationsTest, FailureShowsTheServersMessageAndNamesTheOperation) {
    std::optional<std::string> reply;
    doc().GetFolderContents(987654, nullptr, nullptr, reply);
    ASSERT_EQ(ErrorsShown(), 1u);
    EXPECT_NE(ShownErrors().find("There is no folder 987654"), std::string::npos) << ShownErrors();
    auto info = platform::GetErrorInfo();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->Source(), "CZOVezazuzeDoc::GetFolderContents");
}

// OIDs 0 and -5 answer "" at once. A known object's class is cached in the session after the first
// lookup, while an unknown OID answers "" with nothing cached and no error shown.
TEST_F(FolderOperationsTest, ClassNameOfZeroIsEmptyAndNamesAreCached) {
    EXPECT_EQ(doc().GetClassNameFromOid(0), "");
    EXPECT_EQ(doc().GetClassNameFromOid(-5), "");
    std::int32_t pump = OidOf("P-101A");
    EXPECT_FALSE(frame->session.CachedClassName(pump));
    EXPECT_EQ(doc().GetClassNameFromOid(pump), "CentrifugalPump");
    EXPECT_EQ(frame->session.CachedClassName(pump), "CentrifugalPump");
    EXPECT_EQ(doc().GetClassNameFromOid(987654), "");
    EXPECT_FALSE(frame->session.CachedClassName(987654));
    EXPECT_EQ(ErrorsShown(), 0u);
}

// Folder -2 is ignored entirely, without even a refresh.
TEST_F(FolderOperationsTest, AddToFolderMinusTwoDoesNothing) {
    EXPECT_EQ(doc().AddObjectsToFolder(-2, "<Select><Option Value=\"1\" /></Select>"), S_OK);
    EXPECT_EQ(frame->refreshes, 0);
}

// An empty list, text that is not XML and an empty string are each accepted and refresh once,
// giving 3.
TEST_F(FolderOperationsTest, AddToFolderWithEmptyListStillRefreshes) {
    std::int32_t folder = OidOf("Files");
    for (const char* list : {"<Select/>", "not xml", ""}) {
        EXPECT_EQ(doc().AddObjectsToFolder(folder, list), S_OK) << list;
    }
    EXPECT_EQ(frame->refreshes, 3);
}

TEST_F(FolderOperationsTest, AddToFolderFilesTheListedObjects) {
    std::int32_t folder = OidOf("Files");
    std::int32_t pump = OidOf("P-101A");
    std::string list = platform::Format("<Select><Option Value=\"%d\" /></Select>", pump);
    ASSERT_EQ(doc().AddObjectsToFolder(folder, list), S_OK);
    EXPECT_TRUE(Store().Folders().Contains(folder, pump));
    EXPECT_EQ(frame->refreshes, 1);
}

// The items are placed unchanged inside PasteObjects, with the folder and paste type as
// attributes.
TEST_F(FolderOperationsTest, PasteRequestWrapsTheItemsUnchanged) {
    std::string items = "<PasteData FromWorkspace=\"Demo Plant\"><Object OID=\"5\" /></PasteData>";
    std::string request = document_support::PasteRequest(12, 1, items);
    EXPECT_EQ(request,
              "<PasteObjects ToFolderOID=\"12\" PasteType=\"1\">" + items + "</PasteObjects>");
}

// Paste type 1 makes a copy named "Copy of P-101A" and refreshes once.
TEST_F(FolderOperationsTest, PasteCopiesIntoTheFolderAndRefreshes) {
    std::int32_t folder = OidOf("Files");
    std::int32_t pump = OidOf("P-101A");
    std::string items = platform::Format(
        "<PasteData FromWorkspace=\"Demo Plant\"><Object OID=\"%d\" /></PasteData>", pump);
    ASSERT_EQ(doc().PasteFolderContents(folder, items, 1), S_OK) << ShownErrors();
    EXPECT_EQ(Store().Objects().FindByName("Copy of P-101A").size(), 1u);
    EXPECT_EQ(frame->refreshes, 1);
}

// A parent that does not exist gives 0 and one shown error.
TEST_F(FolderOperationsTest, NewFolderAnswersItsOidOrZero) {
    std::int32_t created = doc().NewFolder("Folder", "New Folder", 0);
    EXPECT_GT(created, 0);
    EXPECT_EQ(doc().NewFolder("Folder", "Elsewhere", 987654), 0);
    EXPECT_EQ(ErrorsShown(), 1u);
}

// Deletion goes in array order: the first folder is deleted, the unknown OID fails, and the third
// is left in place, with one error shown.
TEST_F(FolderOperationsTest, DeleteFolderAndContentsStopsAtTheFirstFailure) {
    std::int32_t first = doc().NewFolder("Folder", "First", 0);
    std::int32_t third = doc().NewFolder("Folder", "Third", 0);
    platform::VariantArray folders(1);
    folders.Append(platform::Variant(first));
    folders.Append(platform::Variant(std::int32_t{987654}));
    folders.Append(platform::Variant(third));
    EXPECT_TRUE(Failed(doc().DeleteFolderAndContents(folders)));
    EXPECT_FALSE(Store().Objects().Exists(first));
    EXPECT_TRUE(Store().Objects().Exists(third));
    EXPECT_EQ(ErrorsShown(), 1u);
}

// An element holding OID text is converted and deleted; an element that is not a number gives
// DISP_E_TYPEMISMATCH.
TEST_F(FolderOperationsTest, DeleteFolderAndContentsConvertsEachElement) {
    std::int32_t folder = doc().NewFolder("Folder", "Text OID", 0);
    platform::VariantArray folders(1);
    folders.Append(platform::Variant(std::to_string(folder)));
    EXPECT_EQ(doc().DeleteFolderAndContents(folders), S_OK) << ShownErrors();
    EXPECT_FALSE(Store().Objects().Exists(folder));
    platform::VariantArray bad(1);
    bad.Append(platform::Variant("not a number"));
    EXPECT_EQ(doc().DeleteFolderAndContents(bad), DISP_E_TYPEMISMATCH);
}

TEST_F(FolderOperationsTest, RemoveFromFolderTakesTheObjectsOut) {
    std::int32_t folder = OidOf("Files");
    std::int32_t pump = OidOf("P-101A");
    doc().AddObjectsToFolder(folder,
                             platform::Format("<Select><Option Value=\"%d\"/></Select>", pump));
    // The array is handed over to RemoveFromFolder; a null array gives E_POINTER.
    auto oids = std::make_unique<platform::VariantArray>(1);
    oids->Append(platform::Variant(pump));
    EXPECT_EQ(doc().RemoveFromFolder(folder, std::move(oids)), S_OK);
    EXPECT_FALSE(Store().Folders().Contains(folder, pump));
    EXPECT_EQ(doc().RemoveFromFolder(folder, nullptr), E_POINTER);
}

// Both calls are passed straight to the host frame, which records what was asked for.
TEST_F(FolderOperationsTest, ShowFolderAndFilterGoToTheHost) {
    doc().ShowFolder(12);
    doc().ShowFilter("Pumps");
    EXPECT_EQ(frame->shownFolders, std::vector<std::int32_t>{12});
    EXPECT_EQ(frame->shownFilters, std::vector<std::string>{"Pumps"});
}

// Skips OpenDemo, so no workspace is open.
class ClosedWorkspaceTest : public SessionFixture {};

// Subfolders fail with E_FAIL and the closed-connection description in the error info, yet nothing
// is shown to the user.
TEST_F(ClosedWorkspaceTest, SubFoldersFailWithTheClosedMessageAndShowNothing) {
    std::string reply;
    EXPECT_EQ(frame->document.GetSubFolders(0, 2, reply), E_FAIL);
    auto info = platform::GetErrorInfo();
    ASSERT_TRUE(info);
    EXPECT_NE(info->Description().find("Workspace connection is not currently open"),
              std::string::npos);
    EXPECT_EQ(ErrorsShown(), 0u);
}

// Without a connection, the listing succeeds with no reply, no error and no refresh.
TEST_F(ClosedWorkspaceTest, ContentsAnswerNothingWithoutFailing) {
    std::optional<std::string> reply;
    EXPECT_EQ(frame->document.GetFolderContents(0, nullptr, nullptr, reply), S_OK);
    EXPECT_FALSE(reply);
    EXPECT_EQ(ErrorsShown(), 0u);
    EXPECT_EQ(frame->refreshes, 0);
}

// The copy answers OID 0 and the folder delete gives E_POINTER.
TEST_F(ClosedWorkspaceTest, OperationsWithoutAWorkspaceObjectFailWithEPointer) {
    EXPECT_EQ(frame->document.ObjectCopy(5), 0);
    EXPECT_EQ(frame->document.DeleteFoldersOnly(5), E_POINTER);
}

} // namespace

// A named object gives its name; OID 0 and an OID the server lacks give "" without any error or
// message.
TEST_F(FolderOperationsTest, ObjectNamesOfUnknownOrMissingObjectsAreEmptyAndNotShown) {
    EXPECT_EQ(doc().GetObjectName(OidOf("Area 100 Feed")), "Area 100 Feed");
    EXPECT_EQ(doc().GetObjectName(0), "");
    EXPECT_EQ(doc().GetObjectName(999999), ""); // the server knows no such object
    EXPECT_EQ(ErrorsShown(), 0u) << ShownErrors();
    EXPECT_TRUE(user.messages.empty());
}
