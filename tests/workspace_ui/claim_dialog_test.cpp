/*
 * Tests the claim and unclaim dialogs through their embedded wrappers, which take a workspace and
 * an object id and return result codes. A claim runs Initialise, ShowModal, Apply and GetResultOid
 * in that order, and a release runs IsClaimed, ShowModal and Apply. Each helper registers a script
 * with OnNextDialog that plays the user's part once the modal dialog appears. The tests then read
 * claims back from the demo store, which holds free pumps, objects the test user has claimed and
 * V-201 claimed by a colleague. Calls out of order or on a closed workspace return error codes
 * instead.
 */
#include "tests/support/dialog_driver.h"
#include "tests/support/dialog_script.h"
#include "tests/support/workspace_fixture.h"
#include "workspace_server/sample/demo_plant.h"
#include "workspace_server/storage/storage_error.h"
#include "workspace_server/ui/claim_dialog.h"
#include "workspace_server/ui/embedded_claim_dialog.h"
#include "workspace_server/ui/embedded_unclaim_dialog.h"
#include "workspace_server/ui/unclaim_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace workspace_server {
namespace {

using test_support::OnNextDialog;
using test_support::Press;

class ClaimDialogTest : public test_support::DemoWorkspaceFixture {
protected:
    // Reads the claimant directly from the store. The result is an empty string when the object is
    // free.
    std::string ClaimedBy(Oid oid) { return Store().Objects().Get(oid).claimedBy; }

    // The calls of claiming: initialise, show modal, apply, read the result.
    std::int32_t Claim(Oid oid, const std::function<void(ClaimDialog&)>& user) {
        EmbeddedClaimDialog dialog;
        // Initialise loads the object together with the caller's note, and a null note is passed
        // here.
        EXPECT_EQ(dialog.Initialise(workspace, oid, platform::Variant::Null()), S_OK)
            << LastError();
        OnNextDialog<ClaimDialog>(user);
        bool ok = false;
        EXPECT_EQ(dialog.ShowModal(0, ok), S_OK);
        // A cancelled dialog skips Apply and reports 0, the same value a refused claim leaves in
        // GetResultOid.
        if (!ok) {
            return 0;
        }
        EXPECT_EQ(dialog.Apply(workspace, platform::Variant(), platform::Variant()), S_OK)
            << LastError();
        // Starts at -1 so that a call which writes nothing shows up in the result.
        std::int32_t result = -1;
        EXPECT_EQ(dialog.GetResultOid(result), S_OK);
        return result;
    }

    // The calls of releasing: is it claimed, show modal, apply.
    bool Unclaim(Oid oid, const std::function<void(UnclaimDialog&)>& user) {
        EmbeddedUnclaimDialog dialog;
        bool claimed = false;
        EXPECT_EQ(dialog.IsClaimed(workspace, oid, claimed), S_OK) << LastError();
        // Every caller passes an object someone has claimed, so IsClaimed must report true before
        // the dialog is shown.
        EXPECT_TRUE(claimed);
        OnNextDialog<UnclaimDialog>(user);
        bool ok = false;
        EXPECT_EQ(dialog.ShowModal(0, ok), S_OK);
        // Apply runs only after OK, so a cancel leaves the claim untouched.
        if (ok) {
            EXPECT_EQ(dialog.Apply(workspace, platform::Variant()), S_OK) << LastError();
        }
        return ok;
    }
};

// For a free object ClaimModel starts on Object and still allows a switch to Copy. For an object
// another user holds, claiming the object itself is refused: Copy is preset, and SetChoice(Object)
// returns false without changing it. Load throws StorageError for an id the store lacks.
TEST_F(ClaimDialogTest, TheModelOffersACopyOnlyOfAnObjectAnotherUserHolds) {
    ClaimModel free;
    free.SetSubject(ClaimSubject::Load(Store(), OidOf("P-101A"), Author().user));
    EXPECT_TRUE(free.CanClaimObject());
    EXPECT_EQ(free.GetChoice(), ClaimModel::Choice::Object);
    EXPECT_TRUE(free.SetChoice(ClaimModel::Choice::Copy));
    EXPECT_EQ(free.Subject().classDisplayName, "Centrifugal Pump");

    ClaimModel held;
    held.SetSubject(ClaimSubject::Load(Store(), OidOf("V-201"), Author().user));
    EXPECT_EQ(held.Subject().claimedBy, kDemoColleague);
    EXPECT_TRUE(held.Subject().IsClaimedByOther());
    EXPECT_FALSE(held.CanClaimObject());
    EXPECT_EQ(held.GetChoice(), ClaimModel::Choice::Copy);
    EXPECT_FALSE(held.SetChoice(ClaimModel::Choice::Object));
    EXPECT_EQ(held.GetChoice(), ClaimModel::Choice::Copy);

    ClaimSubject own = ClaimSubject::Load(Store(), OidOf("P-301A"), Author().user);
    EXPECT_TRUE(own.IsClaimedByUser());
    EXPECT_THROW(ClaimSubject::Load(Store(), 999999, Author().user), StorageError);
}

// The free object opens with Claim Object checked and focused, so Return accepts it. The result is
// the object's own id.
TEST_F(ClaimDialogTest, ClaimingAFreeObjectClaimsItForTheUser) {
    Oid pump = OidOf("P-101A");
    std::int32_t result = Claim(pump, [&](ClaimDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Claim Object");
        EXPECT_EQ(dialog.findChild<QLabel*>("objectName")->text(), "P-101A");
        EXPECT_EQ(dialog.findChild<QLabel*>("claimedBy")->text(), "Nobody");
        EXPECT_TRUE(dialog.ClaimObjectButton()->isChecked());
        EXPECT_EQ(dialog.focusWidget(), dialog.ClaimObjectButton());
        Press(dialog.ClaimObjectButton(), Qt::Key_Return);
    });
    EXPECT_EQ(result, pump);
    EXPECT_EQ(ClaimedBy(pump), Author().user);
}

// Choosing Copy leaves the original free and returns a new, different id claimed by the user.
TEST_F(ClaimDialogTest, ClaimingACopyMakesANewClaimedObject) {
    Oid pump = OidOf("P-101B");
    std::int32_t result = Claim(pump, [](ClaimDialog& dialog) {
        dialog.ClaimCopyButton()->click();
        Press(dialog.ClaimCopyButton(), Qt::Key_Return);
    });
    ASSERT_GT(result, 0);
    EXPECT_NE(result, pump);
    EXPECT_EQ(ClaimedBy(result), Author().user);
    EXPECT_EQ(ClaimedBy(pump), "");
}

// With the Object button disabled, accepting directly still yields a copy, and the colleague keeps
// the original.
TEST_F(ClaimDialogTest, AnObjectAnotherUserHoldsCanOnlyBeCopied) {
    Oid reactor = OidOf("V-201");
    std::int32_t result = Claim(reactor, [](ClaimDialog& dialog) {
        EXPECT_FALSE(dialog.ClaimObjectButton()->isEnabled());
        EXPECT_TRUE(dialog.ClaimCopyButton()->isChecked());
        EXPECT_EQ(dialog.findChild<QLabel*>("claimedBy")->text(), kDemoColleague);
        EXPECT_NE(dialog.findChild<QLabel*>("explanation")->text().indexOf("only claim a copy"),
                  -1);
        dialog.accept();
    });
    ASSERT_GT(result, 0);
    EXPECT_NE(result, reactor);
    EXPECT_EQ(ClaimedBy(reactor), kDemoColleague);
    EXPECT_EQ(ClaimedBy(result), Author().user);
}

// Escape rejects the dialog, so Claim returns 0, the object stays free and no copy is added to the
// store.
TEST_F(ClaimDialogTest, CancelClaimsNothing) {
    Oid pump = OidOf("P-102A");
    std::int64_t objects = Store().Objects().Count();
    EXPECT_EQ(Claim(pump, [](ClaimDialog& dialog) { Press(&dialog, Qt::Key_Escape); }), 0);
    EXPECT_EQ(ClaimedBy(pump), "");
    EXPECT_EQ(Store().Objects().Count(), objects);
}

// The note contains markup characters. PlainText keeps the label from rendering them, so the text
// shown equals the string passed in.
TEST_F(ClaimDialogTest, TheCallersNoteIsShownAsPlainText) {
    EmbeddedClaimDialog dialog;
    ASSERT_EQ(dialog.Initialise(workspace, OidOf("P-101A"),
                                platform::Variant(std::string("<b>Needed</b> for & rerating"))),
              S_OK);
    OnNextDialog<ClaimDialog>([](ClaimDialog& shown) {
        QLabel* note = shown.findChild<QLabel*>("note");
        ASSERT_NE(note, nullptr);
        EXPECT_EQ(note->text(), "<b>Needed</b> for & rerating");
        EXPECT_EQ(note->textFormat(), Qt::PlainText);
        shown.reject();
    });
    bool ok = true;
    EXPECT_EQ(dialog.ShowModal(0, ok), S_OK);
    EXPECT_FALSE(ok);
}

// ShowModal and Apply return E_UNEXPECTED before a successful Initialise, and ShowModal clears ok.
// An unknown id gives DB_E_NOTFOUND and leaves the dialog uninitialised. Once the workspace is
// closed, Initialise returns E_FAIL.
TEST_F(ClaimDialogTest, TheClaimDialogRefusesCallsOutOfOrder) {
    EmbeddedClaimDialog dialog;
    bool ok = true;
    EXPECT_EQ(dialog.ShowModal(0, ok), E_UNEXPECTED);
    EXPECT_FALSE(ok);
    EXPECT_EQ(dialog.Apply(workspace, {}, {}), E_UNEXPECTED);
    EXPECT_EQ(dialog.Initialise(workspace, 999999, {}), DB_E_NOTFOUND);
    EXPECT_EQ(dialog.ShowModal(0, ok), E_UNEXPECTED);
    embedded->Close();
    EXPECT_EQ(dialog.Initialise(workspace, 1, {}), E_FAIL);
}

TEST_F(ClaimDialogTest, ApplyFollowsTheClaimRulesOfTheServices) {
    // Another user takes the object between the dialog and Apply.
    Oid pump = OidOf("P-102B");
    EmbeddedClaimDialog dialog;
    ASSERT_EQ(dialog.Initialise(workspace, pump, {}), S_OK);
    Store().Objects().Claim(pump, kDemoColleague);
    // Apply checks the claim again rather than relying on what Initialise saw. It returns
    // E_ACCESSDENIED, sets the result id to 0 and leaves the colleague's claim in place.
    EXPECT_EQ(dialog.Apply(workspace, {}, {}), E_ACCESSDENIED);
    std::int32_t result = -1;
    dialog.GetResultOid(result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ClaimedBy(pump), kDemoColleague);
}

// The question names the object, and Return presses the enabled release button. Apply then clears
// the claim.
TEST_F(ClaimDialogTest, ReleasingOwnClaim) {
    Oid pump = OidOf("P-301A");
    bool released = Unclaim(pump, [](UnclaimDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Unclaim Object");
        EXPECT_TRUE(dialog.ReleaseButton()->isEnabled());
        EXPECT_NE(dialog.findChild<QLabel*>("question")->text().indexOf("P-301A"), -1);
        Press(&dialog, Qt::Key_Return);
    });
    EXPECT_TRUE(released);
    EXPECT_EQ(ClaimedBy(pump), "");
}

// Rejecting skips Apply, so the user's claim on E-301 stays.
TEST_F(ClaimDialogTest, CancelKeepsTheClaim) {
    Oid exchanger = OidOf("E-301");
    EXPECT_FALSE(Unclaim(exchanger, [](UnclaimDialog& dialog) { dialog.reject(); }));
    EXPECT_EQ(ClaimedBy(exchanger), Author().user);
}

// The release button is disabled for a colleague's claim, so Return leaves the dialog open and
// only Escape closes it.
TEST_F(ClaimDialogTest, AnotherUsersClaimCannotBeReleased) {
    Oid reactor = OidOf("V-201");
    bool released = Unclaim(reactor, [](UnclaimDialog& dialog) {
        EXPECT_FALSE(dialog.ReleaseButton()->isEnabled());
        EXPECT_NE(dialog.findChild<QLabel*>("question")->text().indexOf(kDemoColleague), -1);
        Press(&dialog, Qt::Key_Return); // the disabled default does nothing
        EXPECT_TRUE(dialog.isVisible());
        Press(&dialog, Qt::Key_Escape);
    });
    EXPECT_FALSE(released);
    // Even asked directly, the services refuse.
    EmbeddedUnclaimDialog dialog;
    bool claimed = false;
    // IsClaimed alone prepares Apply, so no dialog is needed for the claimant check to run.
    ASSERT_EQ(dialog.IsClaimed(workspace, reactor, claimed), S_OK);
    EXPECT_EQ(dialog.Apply(workspace, {}), E_ACCESSDENIED);
    EXPECT_EQ(ClaimedBy(reactor), kDemoColleague);
}

// IsClaimed sets claimed to false both for a free object and for an unknown id, and the unknown id
// also returns DB_E_NOTFOUND. After these calls, ShowModal and Apply return E_UNEXPECTED.
TEST_F(ClaimDialogTest, AFreeObjectIsNotClaimed) {
    EmbeddedUnclaimDialog dialog;
    bool claimed = true;
    EXPECT_EQ(dialog.IsClaimed(workspace, OidOf("P-101A"), claimed), S_OK);
    EXPECT_FALSE(claimed);
    EXPECT_EQ(dialog.IsClaimed(workspace, 999999, claimed), DB_E_NOTFOUND);
    EXPECT_FALSE(claimed);
    bool ok = true;
    EXPECT_EQ(dialog.ShowModal(0, ok), E_UNEXPECTED);
    EXPECT_EQ(dialog.Apply(workspace, {}), E_UNEXPECTED);
}

} // namespace
} // namespace workspace_server
