/*
 * Tests EmbeddedSecurity. A client attaches it to a workspace with SetWorkspace and then to one
 * object with SetObject, before reading the owner, the restricted flag and the users who may
 * write. Changes made with SetRestricted and SetMayWrite stay in the security object until
 * ApplyChanges stores them in the workspace store. IsChanged compares the pending state with what
 * is stored. Only the owner may change anything, and ApplyChanges checks ownership again against
 * the store. Calls made in the wrong order or with bad arguments return distinct error codes.
 */
#include "platform/variant.h"
#include "tests/support/workspace_fixture.h"
#include "workspace_server/sample/demo_plant.h"
#include "workspace_server/services/objects/embedded_security.h"
#include "workspace_server/storage/storage_error.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>

namespace {

using workspace_server::EmbeddedSecurity;
using workspace_server::EmbeddedWorkspace;
using workspace_server::kDemoColleague;
using workspace_server::Oid;

class SecurityComponentTest : public test_support::DemoWorkspaceFixture {
protected:
    // A security object for the object, as a client of the given workspace opens it.
    std::unique_ptr<EmbeddedSecurity> Open(Oid oid, const WorkspacePtr& as) {
        // SetWorkspace must come before SetObject; without a workspace, SetObject fails with
        // E_INVALIDARG, as FailuresHaveClearCodes shows.
        auto security = std::make_unique<EmbeddedSecurity>();
        EXPECT_EQ(security->SetWorkspace(as), S_OK);
        EXPECT_EQ(security->SetObject(platform::Variant(oid)), S_OK) << LastError();
        return security;
    }

    // Every user offered, with whether they may write.
    static std::map<std::string, bool> Users(EmbeddedSecurity& security) {
        // Reads users in index order. EXPECT_LT against the previous name checks that names arrive
        // strictly ascending, which also rules out duplicates. The first name is compared with an
        // empty string.
        std::map<std::string, bool> users;
        std::int32_t count = 0;
        EXPECT_EQ(security.GetUserCount(count), S_OK);
        std::string previous;
        for (std::int32_t index = 0; index < count; ++index) {
            std::string user;
            bool mayWrite = false;
            EXPECT_EQ(security.GetUser(index, user, mayWrite), S_OK);
            EXPECT_LT(previous, user) << "sorted, each once";
            previous = user;
            users[user] = mayWrite;
        }
        return users;
    }

    // A second client connected to the same file as the colleague.
    WorkspacePtr Colleague() {
        // A second connection under the colleague's user name on the same file. It is kept in the
        // fixture member so it stays open for the rest of the test.
        auto other = std::make_shared<EmbeddedWorkspace>(kDemoColleague);
        other->Bind(File(), "Demo Plant");
        EXPECT_EQ(other->Open(), S_OK) << LastError();
        colleague = other;
        return other;
    }

    WorkspacePtr colleague;
};

TEST_F(SecurityComponentTest, TheOwnerSeesTheSettingsAndTheUsersTheWorkspaceKnows) {
    auto security = Open(OidOf("P-101A"), workspace);
    std::string owner;
    ASSERT_EQ(security->GetOwner(owner), S_OK);
    EXPECT_EQ(owner, Author().user);
    // Each flag starts opposite to the expected answer, so a call that failed to write it would
    // fail the check.
    bool canChange = false, restricted = true, changed = true;
    EXPECT_EQ(security->CanChange(canChange), S_OK);
    EXPECT_TRUE(canChange);
    EXPECT_EQ(security->GetRestricted(restricted), S_OK);
    EXPECT_FALSE(restricted);
    EXPECT_EQ(security->IsChanged(changed), S_OK);
    EXPECT_FALSE(changed);
    // The demo's history and claims name the colleague and the instrument engineer; the
    // owner always may write and is not offered.
    std::map<std::string, bool> users = Users(*security);
    EXPECT_EQ(users, (std::map<std::string, bool>{{kDemoColleague, false}, {"r.mendes", false}}));
}

TEST_F(SecurityComponentTest, ChangesAreKeptUntilAppliedAndThenStored) {
    Oid pump = OidOf("P-101A");
    auto security = Open(pump, workspace);
    ASSERT_EQ(security->SetRestricted(true), S_OK);
    ASSERT_EQ(security->SetMayWrite(kDemoColleague, true), S_OK);
    EXPECT_FALSE(Store().Security().Get(pump).isRestricted) << "nothing stored before Apply";
    bool changed = false;
    EXPECT_EQ(security->IsChanged(changed), S_OK);
    EXPECT_TRUE(changed);
    ASSERT_EQ(security->ApplyChanges(), S_OK) << LastError();
    workspace_server::ObjectSecurity stored = Store().Security().Get(pump);
    EXPECT_TRUE(stored.isRestricted);
    // The stored writers list holds just the colleague.
    EXPECT_EQ(stored.writers, std::vector<std::string>{kDemoColleague});
    EXPECT_EQ(security->IsChanged(changed), S_OK);
    EXPECT_FALSE(changed);

    // Setting back what is stored is no change.
    ASSERT_EQ(security->SetMayWrite(kDemoColleague, false), S_OK);
    ASSERT_EQ(security->SetMayWrite(kDemoColleague, true), S_OK);
    EXPECT_EQ(security->IsChanged(changed), S_OK);
    EXPECT_FALSE(changed);
    // A new security object reads what was stored.
    auto again = Open(pump, workspace);
    // A fresh security object shows the colleague as a writer, read back from the store.
    EXPECT_EQ(Users(*again).at(kDemoColleague), true);
}

TEST_F(SecurityComponentTest, OnlyTheOwnerMayChangeTheSettings) {
    Oid pump = OidOf("P-101A");
    auto security = Open(pump, Colleague());
    bool canChange = true;
    EXPECT_EQ(security->CanChange(canChange), S_OK);
    EXPECT_FALSE(canChange);
    // Each refused call returns E_ACCESSDENIED, the error text names the owner rule, and nothing
    // reaches the store.
    EXPECT_EQ(security->SetRestricted(true), E_ACCESSDENIED);
    EXPECT_NE(LastError().find("Only the owner"), std::string::npos);
    EXPECT_EQ(security->SetMayWrite(kDemoColleague, true), E_ACCESSDENIED);
    EXPECT_EQ(security->ApplyChanges(), E_ACCESSDENIED);
    EXPECT_FALSE(Store().Security().Get(pump).isRestricted);
    // The colleague is offered among the users as the workspace's own user; the owner not.
    std::map<std::string, bool> users = Users(*security);
    EXPECT_TRUE(users.contains(kDemoColleague));
    EXPECT_FALSE(users.contains(Author().user));
}

TEST_F(SecurityComponentTest, AnOwnerWhoGaveTheObjectAwayCannotApply) {
    // The object changed hands between opening and applying: checked again when writing.
    Oid pump = OidOf("P-101A");
    auto security = Open(pump, workspace);
    ASSERT_EQ(security->SetRestricted(true), S_OK);
    // Hands the object to the colleague directly in the database after Open, so only a check made
    // inside ApplyChanges can catch it.
    Store().GetDatabase().Execute("UPDATE objects SET owner = ? WHERE oid = ?",
                                  {std::string(kDemoColleague), pump});
    EXPECT_EQ(security->ApplyChanges(), E_ACCESSDENIED);
    EXPECT_FALSE(Store().Security().Get(pump).isRestricted);
    bool changed = false;
    EXPECT_EQ(security->IsChanged(changed), S_OK);
    EXPECT_TRUE(changed) << "the change is kept for the user to see";
}

TEST_F(SecurityComponentTest, FailuresHaveClearCodes) {
    EmbeddedSecurity unset;
    std::string owner;
    bool flag = false;
    // count starts at -1 so the test can see GetUserCount reset it to 0 even when the call fails.
    std::int32_t count = -1;
    EXPECT_EQ(unset.GetOwner(owner), E_UNEXPECTED);
    EXPECT_EQ(unset.GetUserCount(count), E_UNEXPECTED);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(unset.IsChanged(flag), E_UNEXPECTED);
    EXPECT_EQ(unset.ApplyChanges(), E_UNEXPECTED);
    EXPECT_EQ(unset.SetObject(platform::Variant(OidOf("P-101A"))), E_INVALIDARG)
        << "no workspace given";

    EmbeddedSecurity security;
    ASSERT_EQ(security.SetWorkspace(workspace), S_OK);
    // A numeric OID that names no object gives DB_E_NOTFOUND, and text that is not a number gives
    // E_INVALIDARG. Neither leaves an object set.
    EXPECT_EQ(security.SetObject(platform::Variant(999999)), workspace_server::DB_E_NOTFOUND);
    EXPECT_EQ(security.SetObject(platform::Variant("not an OID")), E_INVALIDARG);
    EXPECT_EQ(security.GetOwner(owner), E_UNEXPECTED) << "a failed SetObject leaves no object";
    // A numeric string is accepted as an OID.
    ASSERT_EQ(security.SetObject(platform::Variant(std::string("57"))), S_OK) << LastError();
    std::string user;
    // Valid indices run from 0 to count - 1, so both -1 and count are out of range.
    EXPECT_EQ(security.GetUser(-1, user, flag), DISP_E_BADINDEX);
    EXPECT_EQ(security.GetUserCount(count), S_OK);
    EXPECT_EQ(security.GetUser(count, user, flag), DISP_E_BADINDEX);
    EXPECT_EQ(security.SetMayWrite("nobody.known", true), E_INVALIDARG);
    embedded->Close();
    // Once the workspace is closed, ApplyChanges fails with E_FAIL.
    EXPECT_EQ(security.ApplyChanges(), E_FAIL);
}

} // namespace
