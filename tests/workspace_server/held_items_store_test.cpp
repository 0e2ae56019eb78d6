/*
 * Checks the per-user listings of claimed objects and checked-out files. Each listing holds only
 * that user's items in a fixed order, matched exactly on the login name. The helpers reduce each
 * listing to names or OIDs and also assert that every returned record belongs to the user asked
 * for.
 */
#include "tests/workspace_server/workspace_fixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace workspace_server {
namespace {

// What one user holds: the objects claimed and the files checked out by that user only.
class HeldItemsStoreTest : public testing::WorkspaceFixture {
protected:
    std::vector<std::string> ClaimedNames(const std::string& user) {
        std::vector<std::string> names;
        for (const ObjectRecord& record : store->Objects().ClaimedBy(user)) {
            EXPECT_EQ(record.claimedBy, user);
            names.push_back(record.name);
        }
        return names;
    }
    std::vector<Oid> CheckedOut(const std::string& user) {
        std::vector<Oid> oids;
        for (const StoredFile& file : store->Files().CheckedOutBy(user)) {
            EXPECT_EQ(file.checkedOutBy, user);
            oids.push_back(file.oid);
        }
        return oids;
    }
    // Each file is given content before any test checks it out.
    Oid NewFile(const char* name) {
        Oid oid = NewObject("File", name);
        store->Files().Store(oid, name, std::string("content of ") + name);
        return oid;
    }
};

TEST_F(HeldItemsStoreTest, ClaimedByListsOnlyTheUsersClaimsByName) {
    Oid zulu = NewObject("File", "Zulu");
    Oid alpha = NewObject("File", "Alpha");
    Oid other = NewObject("File", "Mike");
    NewObject("File", "Never claimed");
    store->Objects().Claim(zulu, "j.doe");
    store->Objects().Claim(alpha, "j.doe");
    store->Objects().Claim(other, "a.kowalski");

    // Zulu was claimed first, so the result shows the listing is sorted by name, not by claim
    // order.
    EXPECT_EQ(ClaimedNames("j.doe"), (std::vector<std::string>{"Alpha", "Zulu"}));
    EXPECT_EQ(ClaimedNames("a.kowalski"), std::vector<std::string>{"Mike"});
    EXPECT_TRUE(ClaimedNames("J.DOE").empty()); // a login name is matched exactly
    EXPECT_TRUE(ClaimedNames("").empty());

    store->Objects().Release(alpha);
    EXPECT_EQ(ClaimedNames("j.doe"), std::vector<std::string>{"Zulu"});
}

TEST_F(HeldItemsStoreTest, CheckedOutByListsOnlyTheUsersCheckOutsWithTheirWorkingCopies) {
    Oid first = NewFile("Line List.xlsx");
    Oid second = NewFile("Plot Plan.dwg");
    Oid colleagues = NewFile("Datasheet.pdf");
    NewFile("Not checked out.txt");
    store->Files().CheckOut(second, "j.doe", "/home/j.doe/Plot Plan.dwg");
    store->Files().CheckOut(first, "j.doe", "/home/j.doe/Line List.xlsx");
    store->Files().CheckOut(colleagues, "a.kowalski", "/home/a.kowalski/Datasheet.pdf");

    // The second file was checked out first yet comes second here, so the listing does not follow
    // check-out order.
    EXPECT_EQ(CheckedOut("j.doe"), (std::vector<Oid>{first, second}));
    EXPECT_EQ(CheckedOut("a.kowalski"), std::vector<Oid>{colleagues});
    EXPECT_TRUE(CheckedOut("").empty());
    auto files = store->Files().CheckedOutBy("j.doe");
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].workingCopy, "/home/j.doe/Line List.xlsx");
    EXPECT_EQ(files[0].fileName, "Line List.xlsx");
    EXPECT_FALSE(files[0].checkedOutAt.empty());

    store->Files().EndCheckOut(first, "j.doe");
    EXPECT_EQ(CheckedOut("j.doe"), std::vector<Oid>{second});
}

TEST_F(HeldItemsStoreTest, AUserNameThatLooksLikeSqlIsOnlyAName) {
    Oid oid = NewObject("File", "Target");
    // The user name holds quotes and SQL keywords. It must be stored and matched as plain text,
    // returning only its own claim, while a similar string matches nothing.
    const std::string user = "x' OR '1'='1";
    store->Objects().Claim(oid, user);
    store->Objects().Claim(NewObject("File", "Other"), "j.doe");

    EXPECT_EQ(ClaimedNames(user), std::vector<std::string>{"Target"});
    EXPECT_TRUE(ClaimedNames("' OR 1=1 --").empty());
}

} // namespace
} // namespace workspace_server
