/*
 * Tests the case store of a workspace. Global cases keep their creation order and exactly one
 * default. Names are unique regardless of letter case. A restricted case applies only to its
 * listed objects, an object's governing case falls back to the default, and deleting a case
 * removes its attribute values and history. Each test takes the store from the workspace fixture,
 * where a case named Design already exists and is held as design. Outcomes are checked through
 * returned records or through the status code CodeOf reports for a call.
 */
#include "tests/workspace_server/workspace_fixture.h"

#include <gtest/gtest.h>

namespace workspace_server {
namespace {

using testing::CodeOf;
using testing::kAuthor;
using CaseStoreTest = testing::WorkspaceFixture;

// Reduces case records to their names, so a whole listing, order included, can be compared in one
// expectation.
std::vector<std::string> Names(const std::vector<CaseInfo>& cases) {
    std::vector<std::string> names;
    for (const CaseInfo& info : cases) {
        names.push_back(info.name);
    }
    return names;
}

TEST_F(CaseStoreTest, GlobalCasesKeepTheirOrderAndOneDefault) {
    CaseStore& cases = store->Cases();
    CaseId operating = cases.CreateGlobal("Operating");
    cases.CreateGlobal("Start-up");
    // The fixture's Design case comes first, then the new cases in the order they were created.
    EXPECT_EQ(Names(cases.List()), (std::vector<std::string>{"Design", "Operating", "Start-up"}));
    EXPECT_EQ(cases.Default().id, design);
    // Making Operating the default clears the flag on Design, so one default remains.
    cases.SetDefault(operating);
    EXPECT_EQ(cases.Default().name, "Operating");
    EXPECT_FALSE(cases.Get(design).isDefault);
    // The current default cannot be deleted, while Design can be deleted once it no longer holds
    // that role.
    EXPECT_EQ(CodeOf([&] { cases.Delete(operating); }), E_INVALIDARG);
    EXPECT_EQ(CodeOf([&] { cases.Delete(design); }), S_OK);
    EXPECT_FALSE(cases.Find("Design"));
}

TEST_F(CaseStoreTest, NamesAreUniqueWithoutRegardToCase) {
    CaseStore& cases = store->Cases();
    // DESIGN collides with the existing Design because names compare without regard to case, and
    // an empty name is refused outright.
    EXPECT_EQ(CodeOf([&] { cases.CreateGlobal("DESIGN"); }), DB_E_INTEGRITYVIOLATION);
    EXPECT_EQ(CodeOf([&] { cases.CreateGlobal(""); }), E_INVALIDARG);
    CaseId upset = cases.CreateGlobal("Upset");
    EXPECT_EQ(CodeOf([&] { cases.Rename(upset, "design"); }), DB_E_INTEGRITYVIOLATION);
    cases.Rename(upset, "UPSET"); // its own name in another spelling
    // The rename kept the new spelling, and lookups still match it in any letter case.
    EXPECT_EQ(cases.Find("upset")->name, "UPSET");
    EXPECT_EQ(cases.Find("design")->id, design);
    const char* hostile = "'; DROP TABLE cases; --";
    // Text made of quotes, semicolons and SQL keywords is stored and read back verbatim. The list
    // still holds three cases: Design, Upset and this one.
    CaseId odd = cases.CreateGlobal(hostile);
    EXPECT_EQ(cases.Get(odd).name, hostile);
    EXPECT_EQ(cases.List().size(), 3u);
}

TEST_F(CaseStoreTest, ARestrictedCaseAppliesToItsObjectsOnly) {
    CaseStore& cases = store->Cases();
    Oid reactor = NewObject("Vessel", "V-201");
    Oid pump = NewObject("CentrifugalPump", "P-1");
    CaseId upset = cases.CreateRestricted("Upset", std::vector<Oid>{reactor});
    // A new restricted case is flagged as such and does not become the default.
    EXPECT_TRUE(cases.Get(upset).isRestricted);
    EXPECT_FALSE(cases.Get(upset).isDefault);
    // A restricted case applies only to its member objects, whereas a global case such as Design
    // applies to any object.
    EXPECT_TRUE(cases.AppliesTo(upset, reactor));
    EXPECT_FALSE(cases.AppliesTo(upset, pump));
    EXPECT_TRUE(cases.AppliesTo(design, pump));
    // ApplicableTo gives the global cases plus any restricted case holding the object, here Design
    // before Upset.
    EXPECT_EQ(Names(cases.ApplicableTo(reactor)), (std::vector<std::string>{"Design", "Upset"}));
    EXPECT_EQ(Names(cases.ApplicableTo(pump)), (std::vector<std::string>{"Design"}));
    cases.AddToRestricted(upset, pump);
    // Members come back in the order they were added.
    EXPECT_EQ(cases.MembersOf(upset), (std::vector<Oid>{reactor, pump}));
    // Adding to a global case is an invalid argument, and an unknown object id such as 424242 is
    // reported as not found. A restricted case cannot become the default either.
    EXPECT_EQ(CodeOf([&] { cases.AddToRestricted(design, pump); }), E_INVALIDARG);
    EXPECT_EQ(CodeOf([&] { cases.AddToRestricted(upset, 424242); }), DB_E_NOTFOUND);
    EXPECT_EQ(CodeOf([&] { cases.SetDefault(upset); }), E_INVALIDARG);
    // Creation checks every listed member, so one unknown oid fails the whole call.
    EXPECT_EQ(CodeOf([&] { cases.CreateRestricted("Bad", std::vector<Oid>{424242}); }),
              DB_E_NOTFOUND);
    EXPECT_FALSE(cases.Find("Bad")); // the failed creation left nothing behind
}

TEST_F(CaseStoreTest, TheGoverningCaseIsTheObjectsOwnOrTheDefault) {
    CaseStore& cases = store->Cases();
    Oid reactor = NewObject("Vessel", "V-201");
    Oid pump = NewObject("CentrifugalPump", "P-1");
    CaseId operating = cases.CreateGlobal("Operating");
    CaseId upset = cases.CreateRestricted("Upset", std::vector<Oid>{reactor});
    // With no case of its own, the pump is governed by the default, Design.
    EXPECT_EQ(cases.GoverningCase(pump).id, design);
    cases.SetGoverningCase(pump, operating);
    EXPECT_EQ(cases.GoverningCase(pump).id, operating);
    // The choice is also stored on the object record, where the object store reads it.
    EXPECT_EQ(store->Objects().Get(pump).governingCase, operating);
    // A restricted case that does not include the pump cannot govern it. The reactor, a member of
    // Upset, may be governed by Upset.
    EXPECT_EQ(CodeOf([&] { cases.SetGoverningCase(pump, upset); }), E_INVALIDARG);
    cases.SetGoverningCase(reactor, upset);
    EXPECT_EQ(cases.GoverningCase(reactor).name, "Upset");
    // Passing nullopt clears the object's own choice and brings back the default.
    cases.SetGoverningCase(pump, std::nullopt);
    EXPECT_EQ(cases.GoverningCase(pump).id, design);
    // A deleted case no longer governs anything.
    cases.Delete(upset);
    EXPECT_EQ(cases.GoverningCase(reactor).id, design);
}

TEST_F(CaseStoreTest, DeletingACaseTakesItsValuesAlong) {
    CaseStore& cases = store->Cases();
    CaseId operating = cases.CreateGlobal("Operating");
    Oid pump = NewObject("CentrifugalPump", "P-1");
    store->Attributes().Set({pump, "FlowRate", operating}, AttributeValue::Real(1, "m3/h"),
                            kAuthor);
    store->Attributes().Set({pump, "FlowRate", design}, AttributeValue::Real(2, "m3/h"), kAuthor);
    // Both cases with values appear, Design first, although Operating's value was set first.
    EXPECT_EQ(cases.CasesWithValues(pump), (std::vector<CaseId>{design, operating}));
    // Deleting Operating drops its value and its history entries, while the Design value and its
    // single history entry stay.
    cases.Delete(operating);
    EXPECT_EQ(cases.CasesWithValues(pump), (std::vector<CaseId>{design}));
    EXPECT_TRUE(store->History().ForAttribute({pump, "FlowRate", operating}).empty());
    EXPECT_EQ(store->History().ForAttribute({pump, "FlowRate", design}).size(), 1u);
}

} // namespace
} // namespace workspace_server
