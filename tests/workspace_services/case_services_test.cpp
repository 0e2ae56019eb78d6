/*
 * Drives the case services of EmbeddedObjectServices against the demo workspace fixture. Outcomes
 * are checked in the case store, the attribute store, the history and, once, the database
 * directly. The tests cover creating global and restricted cases, name rules, deleting and
 * renaming, the global default, copying or removing one object's values in a case, and setting or
 * resetting governing cases. Refused calls must return a specific HRESULT, put a matching phrase
 * in LastError, zero the out id and leave the cases unchanged. Governing-case changes must be
 * all-or-nothing over the objects given.
 */
#include "tests/support/workspace_fixture.h"
#include "workspace_server/services/objects/embedded_object_services.h"
#include "workspace_server/storage/storage_error.h"

#include <gtest/gtest.h>

using namespace workspace_server;

namespace {

// Appends the items in order. Because they are Variants, tests can mix OIDs with a string to check
// that non-OID entries are refused.
platform::VariantArray OidArray(std::initializer_list<platform::Variant> items) {
    platform::VariantArray array(1);
    for (const platform::Variant& item : items) {
        array.Append(item);
    }
    return array;
}

class CaseServicesTest : public test_support::DemoWorkspaceFixture {
protected:
    CaseStore& Cases() { return Store().Cases(); }
    // Looks a case up by name; the tests use it only for cases known to exist.
    CaseId CaseOf(const char* name) { return Cases().Get(name).id; }
    std::vector<std::string> CaseNames() {
        std::vector<std::string> names;
        for (const CaseInfo& info : Cases().List()) {
            names.push_back(info.name);
        }
        return names;
    }
    // The object's values in one case, without the name: (attribute, index, value).
    std::vector<std::tuple<std::string, int, AttributeValue>> ValuesIn(Oid oid, CaseId caseId) {
        std::vector<std::tuple<std::string, int, AttributeValue>> values;
        for (const ValueRecord& record :
             Store().Attributes().Read(oid, std::span<const CaseId>(&caseId, 1))) {
            // DisplayName is left out so that comparisons between cases ignore the object's name.
            // A scalar value gets index -1 in the tuple.
            if (record.attribute != "DisplayName") {
                values.emplace_back(record.attribute, record.index.value_or(-1), record.value);
            }
        }
        return values;
    }

    // Each test gets its own services object. Calls pass the fixture's workspace, and results are
    // read back from the store.
    std::shared_ptr<IVXObjectServices> services = std::make_shared<EmbeddedObjectServices>();
};

// --- global cases ---------------------------------------------------------------------

TEST_F(CaseServicesTest, AGlobalCaseIsCreatedForEveryObjectAndAnswersItsId) {
    std::int32_t id = 0;
    ASSERT_EQ(services->CreateGlobalCase(workspace, "Turndown", id), S_OK) << LastError();
    CaseInfo created = Cases().Get("Turndown");
    EXPECT_EQ(created.id, id);
    EXPECT_FALSE(created.isRestricted);
    EXPECT_FALSE(created.isDefault);
    EXPECT_EQ(CaseNames().back(), "Turndown");
    // A new global case is unrestricted, is not the default, comes last in the list and applies to
    // existing objects.
    EXPECT_TRUE(Cases().AppliesTo(id, OidOf("P-101A")));
}

TEST_F(CaseServicesTest, CaseNamesAreKeptVerbatim) {
    // Quotes, markup, SQL-like text, non-ASCII text and exactly 64 characters are all accepted and
    // read back unchanged.
    for (const std::string& name :
         std::vector<std::string>{"Case \"A\" <b>&amp;</b>", "'); DELETE FROM cases; --",
                                  "Ausgangsfall Ü 案例", std::string(64, 'c')}) {
        std::int32_t id = 0;
        ASSERT_EQ(services->CreateGlobalCase(workspace, name, id), S_OK) << LastError();
        EXPECT_EQ(Cases().Get(id).name, name);
    }
    // The four demo cases plus the four created here.
    EXPECT_EQ(Cases().List().size(), 8u);
}

TEST_F(CaseServicesTest, ADuplicateEmptyOrAbsurdCaseNameIsRefused) {
    // Each bad name comes with the code it must give and a phrase the error text must contain.
    // Duplicates match regardless of letter case, whitespace alone counts as empty, and 65
    // characters is one over the limit. The same name is tried for global creation, local creation
    // and as a rename target.
    const struct {
        std::string name;
        HRESULT code;
        const char* why;
    } cases[] = {
        {"Design", DB_E_INTEGRITYVIOLATION, "exists already"},
        {"OPERATING", DB_E_INTEGRITYVIOLATION, "exists already"},
        {"upset", DB_E_INTEGRITYVIOLATION, "exists already"},
        {"", E_INVALIDARG, "The case name is empty"},
        {" \t ", E_INVALIDARG, "The case name is empty"},
        {"Line\nbreak", E_INVALIDARG, "control character"},
        {std::string("Nul\0byte", 8), E_INVALIDARG, "control character"},
        {std::string(65, 'c'), E_INVALIDARG, "longer than 64"},
        {"Bad \xC3", E_INVALIDARG, "not valid text"},
    };
    auto before = CaseNames();
    for (const auto& test : cases) {
        std::int32_t id = -1;
        std::int32_t localId = -1;
        EXPECT_EQ(services->CreateGlobalCase(workspace, test.name, id), test.code) << test.why;
        EXPECT_NE(LastError().find(test.why), std::string::npos) << test.why;
        // A refused create resets the out id from -1 to 0.
        EXPECT_EQ(id, 0);
        EXPECT_EQ(
            services->CreateLocalCase(workspace, test.name, OidArray({OidOf("P-101A")}), localId),
            test.code)
            << test.why;
        EXPECT_EQ(localId, 0);
        EXPECT_EQ(services->RenameCase(workspace, "Start-up", test.name), test.code) << test.why;
    }
    platform::GetErrorInfo();
    // No case was added or renamed by any of the refusals.
    EXPECT_EQ(CaseNames(), before);
}

TEST_F(CaseServicesTest, DeletingACaseTakesItsValuesAndItsGoverningChoices) {
    Oid pump = OidOf("P-101A"); // governed by Operating
    CaseId operating = CaseOf("Operating");
    ASSERT_EQ(Cases().GoverningCase(pump).id, operating);
    // The case name is matched regardless of letter case.
    ASSERT_EQ(services->DeleteCase(workspace, "operating"), S_OK) << LastError();
    EXPECT_FALSE(Cases().Find("Operating"));
    // P-101A had chosen Operating. That choice is cleared, and the object falls back to the
    // default, Design.
    EXPECT_EQ(Cases().GoverningCase(pump).name, "Design");
    EXPECT_FALSE(Store().Objects().Get(pump).governingCase);
    for (CaseId caseId : Cases().CasesWithValues(pump)) {
        EXPECT_NE(caseId, operating);
    }
    // Queries the table itself to confirm that no value row with the deleted case id is left.
    EXPECT_EQ(
        Store()
            .GetDatabase()
            .QueryInt64("SELECT COUNT(*) FROM attribute_values WHERE case_id = ?", {operating})
            .value_or(-1),
        0);
}

TEST_F(CaseServicesTest, TheGlobalDefaultCaseCannotBeDeletedByAnyOfItsSpellings) {
    // Design is refused in any letter case while it is the default.
    for (const char* name : {"Design", "design", "DESIGN"}) {
        EXPECT_EQ(services->DeleteCase(workspace, name), E_ACCESSDENIED) << name;
        EXPECT_NE(LastError().find("global default case"), std::string::npos);
    }
    EXPECT_TRUE(Cases().Find("Design"));
    // Once another case is the default, it can go.
    ASSERT_EQ(services->SetGlobalDefaultCase(workspace, "Operating"), S_OK) << LastError();
    // Operating is now the default and is refused in turn, while Design, no longer the default,
    // can be deleted.
    EXPECT_EQ(services->DeleteCase(workspace, "Operating"), E_ACCESSDENIED);
    EXPECT_EQ(services->DeleteCase(workspace, "Design"), S_OK) << LastError();
}

TEST_F(CaseServicesTest, UnknownCasesAreFailures) {
    // None of these names matches a case, and every service that takes a case name must answer
    // DB_E_NOTFOUND for each of them.
    for (const char* name : {"Default", "No such case", "", "Design' OR '1'='1"}) {
        EXPECT_EQ(services->DeleteCase(workspace, name), DB_E_NOTFOUND) << name;
        EXPECT_NE(LastError().find("There is no case named"), std::string::npos);
        EXPECT_EQ(services->RenameCase(workspace, name, "Fresh"), DB_E_NOTFOUND) << name;
        EXPECT_EQ(services->SetGlobalDefaultCase(workspace, name), DB_E_NOTFOUND) << name;
        EXPECT_EQ(services->ObjectCaseCopy(workspace, OidOf("P-101A"), "", name, "Design"),
                  DB_E_NOTFOUND);
        EXPECT_EQ(services->ObjectCaseCopy(workspace, OidOf("P-101A"), "", "Design", name),
                  DB_E_NOTFOUND);
        EXPECT_EQ(services->ObjectCaseRemove(workspace, OidOf("P-101A"), name), DB_E_NOTFOUND);
        EXPECT_EQ(services->SetGoverningCase(workspace, name, OidArray({OidOf("P-101A")})),
                  DB_E_NOTFOUND);
    }
    platform::GetErrorInfo();
    // Still only the four demo cases.
    EXPECT_EQ(Cases().List().size(), 4u);
}

TEST_F(CaseServicesTest, RenamingKeepsTheCaseAndItsValues) {
    // Holds the id, which the rename must keep.
    CaseId startUp = CaseOf("Start-up");
    Oid pump = OidOf("P-101A");
    auto values = ValuesIn(pump, startUp);
    ASSERT_EQ(services->RenameCase(workspace, "Start-up", "Commissioning"), S_OK) << LastError();
    EXPECT_FALSE(Cases().Find("Start-up"));
    EXPECT_EQ(Cases().Get("Commissioning").id, startUp);
    EXPECT_EQ(ValuesIn(pump, startUp), values);
    // A change of letter case alone is no clash with itself.
    ASSERT_EQ(services->RenameCase(workspace, "Commissioning", "COMMISSIONING"), S_OK);
    EXPECT_EQ(Cases().Get(startUp).name, "COMMISSIONING");
    // Design exists, so renaming to "design" clashes regardless of letter case.
    EXPECT_EQ(services->RenameCase(workspace, "COMMISSIONING", "design"), DB_E_INTEGRITYVIOLATION);
    // The default case may be renamed; it stays the default.
    ASSERT_EQ(services->RenameCase(workspace, "Design", "Basis of Design"), S_OK);
    EXPECT_EQ(Cases().Default().name, "Basis of Design");
}

TEST_F(CaseServicesTest, TheGlobalDefaultIsOneGlobalCase) {
    // The lower-case "start-up" finds Start-up. The default flag moves to it, so Design is no
    // longer the default.
    ASSERT_EQ(services->SetGlobalDefaultCase(workspace, "start-up"), S_OK) << LastError();
    EXPECT_EQ(Cases().Default().name, "Start-up");
    EXPECT_FALSE(Cases().Get("Design").isDefault);
    // An object without a governing case of its own follows the default.
    EXPECT_EQ(Cases().GoverningCase(OidOf("P-101B")).name, "Start-up");
    // Upset is restricted, so it cannot become the global default, and the default stays Start-up.
    EXPECT_EQ(services->SetGlobalDefaultCase(workspace, "Upset"), E_INVALIDARG);
    EXPECT_NE(LastError().find("restricted"), std::string::npos);
    EXPECT_EQ(Cases().Default().name, "Start-up");
}

// --- restricted cases ------------------------------------------------------------------

TEST_F(CaseServicesTest, ALocalCaseAppliesOnlyToItsObjects) {
    Oid a = OidOf("P-101A"), b = OidOf("P-101B");
    std::int32_t id = 0;
    // a is listed twice, but membership keeps each object once, in the order first seen.
    ASSERT_EQ(services->CreateLocalCase(workspace, "Cavitation", OidArray({a, b, a}), id), S_OK)
        << LastError();
    CaseInfo created = Cases().Get(id);
    EXPECT_EQ(created.name, "Cavitation");
    EXPECT_TRUE(created.isRestricted);
    EXPECT_EQ(Cases().MembersOf(id), (std::vector<Oid>{a, b}));
    EXPECT_FALSE(Cases().AppliesTo(id, OidOf("P-102A")));
}

TEST_F(CaseServicesTest, ALocalCaseNeedsKnownObjects) {
    // An empty list, an unknown OID and a string entry each refuse the whole case. The error text
    // gives the reason or the missing OID.
    const struct {
        platform::VariantArray oids;
        HRESULT code;
        const char* why;
    } cases[] = {
        {OidArray({}), E_INVALIDARG, "at least one object"},
        {OidArray({OidOf("P-101A"), 999999}), DB_E_NOTFOUND, "999999"},
        {OidArray({OidOf("P-101A"), "P-101B"}), E_INVALIDARG, "not an OID"},
    };
    for (const auto& test : cases) {
        std::int32_t id = -1;
        EXPECT_EQ(services->CreateLocalCase(workspace, "Cavitation", test.oids, id), test.code)
            << test.why;
        EXPECT_NE(LastError().find(test.why), std::string::npos) << test.why;
        EXPECT_EQ(id, 0);
    }
    // None of the refusals left a partial case behind.
    EXPECT_FALSE(Cases().Find("Cavitation"));
}

// --- an object's cases -----------------------------------------------------------------

TEST_F(CaseServicesTest, CopyingAnObjectCaseOverwritesTheTargetCase) {
    Oid pump = OidOf("P-101A");
    CaseId design = CaseOf("Design"), startUp = CaseOf("Start-up");
    // For the pump, Start-up starts with an OperatingPressure that Design lacks.
    ASSERT_TRUE(Store().Attributes().Get({pump, "OperatingPressure", startUp}));
    ASSERT_EQ(services->ObjectCaseCopy(workspace, pump, "", "Design", "start-up"), S_OK)
        << LastError();
    // Afterwards the target's values equal the source's, so values missing from Design are removed
    // from Start-up rather than kept.
    EXPECT_EQ(ValuesIn(pump, startUp), ValuesIn(pump, design));
    // Design has no operating pressure, so the copy has none either.
    EXPECT_FALSE(Store().Attributes().Get({pump, "OperatingPressure", startUp}));
    // The copy writes history rows in the target case under the current login.
    auto history = Store().History().Latest({pump, "Manufacturer", startUp});
    ASSERT_TRUE(history);
    EXPECT_EQ(history->newValue, "Vortan Pumps");
    EXPECT_EQ(history->user, CurrentLoginName());
    // Other objects keep their own values.
    EXPECT_TRUE(Store().Attributes().Get({OidOf("P-101B"), "OperatingPressure", startUp}));
}

TEST_F(CaseServicesTest, ObjectCaseCopyErrors) {
    Oid pump = OidOf("P-101A");
    auto before = ValuesIn(pump, CaseOf("Operating"));
    EXPECT_EQ(services->ObjectCaseCopy(workspace, 999999, "", "Design", "Operating"),
              DB_E_NOTFOUND);
    // Upset is restricted to the reactor loop.
    EXPECT_EQ(services->ObjectCaseCopy(workspace, pump, "", "Design", "Upset"), E_INVALIDARG);
    EXPECT_NE(LastError().find("does not apply"), std::string::npos);
    EXPECT_EQ(services->ObjectCaseCopy(workspace, pump, "", "Upset", "Operating"), E_INVALIDARG);
    EXPECT_EQ(ValuesIn(pump, CaseOf("Operating")), before);
    // Within the restricted case's objects the copy works.
    Oid reactor = OidOf("V-201");
    ASSERT_EQ(services->ObjectCaseCopy(workspace, reactor, "", "Upset", "Operating"), S_OK)
        << LastError();
    EXPECT_EQ(ValuesIn(reactor, CaseOf("Operating")), ValuesIn(reactor, CaseOf("Upset")));
}

TEST_F(CaseServicesTest, RemovingAnObjectCaseTakesOnlyThatObjectsValuesInIt) {
    Oid pump = OidOf("P-101A");
    CaseId operating = CaseOf("Operating");
    ASSERT_FALSE(ValuesIn(pump, operating).empty());
    auto design = ValuesIn(pump, CaseOf("Design"));
    // Only P-101A's Operating values go. Its Design values, other objects' Operating values and
    // the case itself all stay, and history records an empty new value.
    ASSERT_EQ(services->ObjectCaseRemove(workspace, pump, "Operating"), S_OK) << LastError();
    EXPECT_TRUE(ValuesIn(pump, operating).empty());
    EXPECT_EQ(ValuesIn(pump, CaseOf("Design")), design);
    EXPECT_FALSE(ValuesIn(OidOf("P-101B"), operating).empty());
    EXPECT_EQ(Store().History().Latest({pump, "FlowRate", operating})->newValue, "");
    EXPECT_TRUE(Cases().Find("Operating"));

    EXPECT_EQ(services->ObjectCaseRemove(workspace, 999999, "Operating"), DB_E_NOTFOUND);
}

// --- governing cases ---------------------------------------------------------------------

TEST_F(CaseServicesTest, TheGoverningCaseIsSetAndResetForTheObjectsGiven) {
    Oid a = OidOf("P-101B"), b = OidOf("P-102A");
    CaseId startUp = CaseOf("Start-up");
    ASSERT_EQ(services->SetGoverningCase(workspace, "Start-up", OidArray({a, b})), S_OK)
        << LastError();
    // The object record now holds Start-up's id as its governing case.
    EXPECT_EQ(Store().Objects().Get(a).governingCase, std::optional<CaseId>(startUp));
    EXPECT_EQ(Cases().GoverningCase(b).id, startUp);
    EXPECT_EQ(Cases().GoverningCase(OidOf("P-102B")).name, "Design");

    Oid reactor = OidOf("V-201"); // governed by Upset
    // Reset clears the choice, so V-201 falls back to Design even though it was on Upset. b keeps
    // Start-up because it was not listed.
    ASSERT_EQ(services->ResetGoverningCase(workspace, OidArray({a, reactor})), S_OK) << LastError();
    EXPECT_FALSE(Store().Objects().Get(a).governingCase);
    EXPECT_EQ(Cases().GoverningCase(reactor).name, "Design");
    EXPECT_EQ(Cases().GoverningCase(b).id, startUp);
}

TEST_F(CaseServicesTest, AGoverningCaseThatCannotBeSetForEveryObjectIsSetForNone) {
    Oid pump = OidOf("P-101B"), reactor = OidOf("V-201");
    // Each list holds one object that fails. The call must fail and leave V-201 on Upset and
    // P-101B with no choice, so the valid objects were not changed either.
    const struct {
        const char* caseName;
        platform::VariantArray oids;
        HRESULT code;
    } cases[] = {
        {"Upset", OidArray({reactor, pump}), E_INVALIDARG}, // Upset does not apply to the pump
        {"Operating", OidArray({reactor, 999999}), DB_E_NOTFOUND},
        {"Operating", OidArray({reactor, "x"}), E_INVALIDARG},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(services->SetGoverningCase(workspace, test.caseName, test.oids), test.code)
            << test.caseName;
        EXPECT_EQ(Cases().GoverningCase(reactor).name, "Upset");
        EXPECT_FALSE(Store().Objects().Get(pump).governingCase);
    }
    // Reset is all-or-nothing in the same way.
    EXPECT_EQ(services->ResetGoverningCase(workspace, OidArray({reactor, 999999})), DB_E_NOTFOUND);
    EXPECT_EQ(Cases().GoverningCase(reactor).name, "Upset");
    platform::GetErrorInfo();
}

} // namespace
