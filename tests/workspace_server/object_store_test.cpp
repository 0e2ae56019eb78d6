/*
 * Checks object creation, identity, status fields, renaming with history, lookup by name and
 * class, class changes and deletion with its cascades. A fixed clock makes creation times known.
 * Several tests query the database directly to confirm which rows remain.
 */
#include "tests/workspace_server/workspace_fixture.h"

#include <gtest/gtest.h>

namespace workspace_server {
namespace {

using testing::CodeOf;
using testing::kAuthor;
using ObjectStoreTest = testing::WorkspaceFixture;

TEST_F(ObjectStoreTest, CreatesObjectsWithTheirFields) {
    // With the clock fixed, the creation time is a known string, and a new object's modified time
    // equals it.
    store->SetClock([] {
        return std::chrono::sys_days{std::chrono::year{2024} / 5 / 6} + std::chrono::hours{9};
    });
    Oid oid = NewObject("CentrifugalPump", "P-101A");
    EXPECT_GT(oid, 0);
    ObjectRecord pump = store->Objects().Get(oid);
    EXPECT_EQ(pump.oid, oid);
    EXPECT_EQ(pump.className, "CentrifugalPump");
    EXPECT_EQ(pump.name, "P-101A");
    EXPECT_EQ(pump.owner, "j.doe");
    EXPECT_FALSE(pump.IsClaimed());
    EXPECT_FALSE(pump.IsLocked());
    EXPECT_FALSE(pump.isShared);
    EXPECT_TRUE(pump.inScope);
    EXPECT_EQ(pump.cloneOf, 0);
    EXPECT_FALSE(pump.governingCase.has_value());
    EXPECT_EQ(pump.createdAt, "2024-05-06 09:00:00");
    EXPECT_EQ(pump.modifiedAt, pump.createdAt);
    EXPECT_EQ(store->Objects().ClassName(oid), "CentrifugalPump");
}

TEST_F(ObjectStoreTest, OidsArePositiveIncreasingAndNeverReused) {
    Oid first = NewObject("Tank", "T-1");
    Oid second = NewObject("Tank", "T-2");
    EXPECT_GT(second, first);
    // After the highest OID is deleted, creating again must still give a larger OID, so ids are
    // not reused even at the top.
    store->Objects().Delete(second);
    Oid third = NewObject("Tank", "T-3");
    EXPECT_GT(third, second);
    EXPECT_FALSE(store->Objects().Exists(second));
}

TEST_F(ObjectStoreTest, RefusesAbstractAndUnknownClasses) {
    // CodeOf gives S_OK when nothing is thrown. Pump can be created, an abstract class is an
    // invalid argument and an unknown class is not found.
    EXPECT_EQ(CodeOf([&] { NewObject("Pump", "P-1"); }), S_OK);
    EXPECT_EQ(CodeOf([&] { NewObject("ProcessPlantEquipment", "X"); }), E_INVALIDARG);
    EXPECT_EQ(CodeOf([&] { NewObject("NoSuchClass", "X"); }), DB_E_NOTFOUND);
    EXPECT_EQ(CodeOf([&] { store->Objects().Get(99999); }), DB_E_NOTFOUND);
    // Find and ClassName answer an unknown OID with an empty result instead of throwing, unlike
    // Get.
    EXPECT_FALSE(store->Objects().Find(99999));
    EXPECT_EQ(store->Objects().ClassName(99999), "");
}

TEST_F(ObjectStoreTest, KeepsClaimsLocksSharingScopeAndClones) {
    ObjectStore& objects = store->Objects();
    Oid oid = NewObject("Drum", "V-101");
    objects.Claim(oid, "a.kowalski");
    objects.Lock(oid, "r.mendes");
    objects.SetShared(oid, true);
    objects.SetInScope(oid, false);
    ObjectRecord drum = objects.Get(oid);
    EXPECT_EQ(drum.claimedBy, "a.kowalski");
    EXPECT_FALSE(drum.claimedAt.empty());
    EXPECT_EQ(drum.lockedBy, "r.mendes");
    EXPECT_TRUE(drum.isShared);
    EXPECT_FALSE(drum.inScope);

    // Releasing clears the claim time as well as the claimer.
    objects.Release(oid);
    objects.Unlock(oid);
    drum = objects.Get(oid);
    EXPECT_FALSE(drum.IsClaimed());
    EXPECT_TRUE(drum.claimedAt.empty());
    EXPECT_FALSE(drum.IsLocked());

    Oid clone =
        objects.Create(workspace_server::NewObject("Drum", "V-101 (2)", false, true, oid), kAuthor);
    EXPECT_EQ(objects.Get(clone).cloneOf, oid);
    // Deleting the original keeps the clone and resets its cloneOf to 0, and any later call on the
    // deleted OID is not found.
    objects.Delete(oid);
    EXPECT_EQ(objects.Get(clone).cloneOf, 0); // the clone outlives its original
    EXPECT_EQ(CodeOf([&] { objects.Claim(oid, "x"); }), DB_E_NOTFOUND);
}

TEST_F(ObjectStoreTest, RenamingWritesTheHistory) {
    Oid oid = NewObject("Tank", "T-1");
    store->Objects().Rename(oid, "T-101", kAuthor);
    EXPECT_EQ(store->Objects().Get(oid).name, "T-101");
    // Creation already writes the first DisplayName entry, so one rename gives two. The name
    // belongs to no case, hence the empty case name.
    auto history = store->History().ForAttribute({oid, "DisplayName"});
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[0].newValue, "T-1");
    EXPECT_EQ(history[1].newValue, "T-101");
    EXPECT_EQ(history[1].user, "j.doe");
    EXPECT_EQ(history[1].application, "Explorer");
    EXPECT_EQ(history[1].computer, "WS-01");
    EXPECT_EQ(history[1].caseName, "");
}

TEST_F(ObjectStoreTest, FindsObjectsByNameAndClass) {
    Oid pump = NewObject("CentrifugalPump", "X-1");
    Oid tank = NewObject("Tank", "X-1");
    NewObject("Tank", "X-2");
    EXPECT_EQ(store->Objects().FindByName("X-1").size(), 2u);
    // The lowercase class filter pump selects the CentrifugalPump but not the Tank of the same
    // name.
    auto pumps = store->Objects().FindByName("X-1", "pump");
    ASSERT_EQ(pumps.size(), 1u);
    EXPECT_EQ(pumps[0].oid, pump);
    EXPECT_TRUE(store->Objects().FindByName("X-1", "NoSuchClass").empty());
    auto vessels = store->Objects().OfClass("Vessel");
    ASSERT_EQ(vessels.size(), 2u);
    EXPECT_EQ(vessels[0].oid, tank);
    // FindMany skips the unknown OID and keeps the order of the input.
    auto many = store->Objects().FindMany(std::vector<Oid>{tank, 424242, pump});
    ASSERT_EQ(many.size(), 2u);
    EXPECT_EQ(many[0].oid, tank);
    EXPECT_EQ(many[1].oid, pump);
}

TEST_F(ObjectStoreTest, ChangingTheClassKeepsOnlyTheValuesItStillHas) {
    Oid oid = NewObject("CentrifugalPump", "P-1");
    store->Attributes().Set({oid, "DesignPressure", design}, AttributeValue::Real(10, "kPag"),
                            kAuthor);
    store->Attributes().Set({oid, "FlowRate", design}, AttributeValue::Real(5, "m3/h"), kAuthor);
    // Drum keeps DesignPressure but has no FlowRate, so only one value row remains. Changing to
    // Vessel is accepted, while FolderItem is refused as an invalid argument.
    store->Objects().ChangeClass(oid, "Drum");
    EXPECT_EQ(store->Objects().ClassName(oid), "Drum");
    EXPECT_TRUE(store->Attributes().Get({oid, "DesignPressure", design}));
    EXPECT_EQ(store->GetDatabase().QueryInt64("SELECT COUNT(*) FROM attribute_values WHERE oid = ?",
                                              {oid}),
              1);
    EXPECT_EQ(CodeOf([&] { store->Objects().ChangeClass(oid, "Vessel"); }), S_OK);
    EXPECT_EQ(CodeOf([&] { store->Objects().ChangeClass(oid, "FolderItem"); }), E_INVALIDARG);
}

TEST_F(ObjectStoreTest, NamesAreStoredVerbatim) {
    const char* names[] = {
        "'; DROP TABLE objects; --",  "O'Neil \"quoted\"", "Ünïcødé ✓ 日本語", "", "  padded  ",
        "<Tag attr=\"x\">&amp;</Tag>"};
    // Each name must read back unchanged and be found exactly once by exact name, including the
    // empty one and one holding SQL text.
    for (const char* name : names) {
        Oid oid = NewObject("Tank", name);
        EXPECT_EQ(store->Objects().Get(oid).name, name);
        ASSERT_EQ(store->Objects().FindByName(name).size(), 1u) << name;
    }
    // The six tanks make six objects, so the bound of seven also needs an object that existed
    // before the loop.
    EXPECT_GE(store->Objects().Count(), 7); // the table is still there, with every row
}

TEST_F(ObjectStoreTest, DeletingRemovesMembershipsValuesAndReferences) {
    Oid folder = NewObject("Folder", "F");
    Oid motor = NewObject("Motor", "M-1");
    Oid pump = NewObject("CentrifugalPump", "P-1");
    store->Folders().Add(folder, motor);
    // The pump refers to the motor, so deleting the motor tests that references held by other
    // objects are cleared too.
    store->Attributes().Set({pump, "DrivenBy", design}, AttributeValue::Reference(motor), kAuthor);
    store->Attributes().Set({motor, "Power", design}, AttributeValue::Real(30, "kW"), kAuthor);
    store->Objects().Delete(motor);
    EXPECT_FALSE(store->Folders().Contains(folder, motor));
    auto drivenBy = store->Attributes().Get({pump, "DrivenBy", design});
    ASSERT_TRUE(drivenBy);
    // The pump's reference value row stays but now points at OID 0.
    EXPECT_EQ(drivenBy->reference, 0);
    // The deleted object's history rows go with it.
    EXPECT_EQ(
        store->GetDatabase().QueryInt64("SELECT COUNT(*) FROM history WHERE oid = ?", {motor}), 0);
}

} // namespace
} // namespace workspace_server
