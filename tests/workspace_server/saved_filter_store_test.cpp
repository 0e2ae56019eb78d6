/*
 * Tests the saved-filter store against a small set of objects that every test starts from: three
 * pumps, a drum and a motor. Each test builds a filter from a class name and a list of conditions,
 * then evaluates it directly through Run, or saves it and runs it by name. The suites cover how
 * each operator compares text, dates, numbers with and without units, references, cases and object
 * fields. They also cover which filters Create refuses, listing and deleting, migration of an
 * older workspace, the batch read of attribute values and operator-name parsing.
 */
#include "tests/workspace_server/workspace_fixture.h"
#include "workspace_server/model/schema.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace workspace_server {
namespace {

using testing::CodeOf;
using testing::kAuthor;

// A few pumps, a vessel and a motor with values to filter on.
class SavedFilterStoreTest : public testing::WorkspaceFixture {
protected:
    // The base SetUp must run first because it provides the store that every later call writes
    // through.
    void SetUp() override {
        WorkspaceFixture::SetUp();
        // The Operating case holds only P-1's operating pressure, so a condition naming this case
        // finds P-1, while the same condition on the default case finds nothing.
        operating = store->Cases().CreateGlobal("Operating");
        // The pumps differ in unit and material so that comparisons can tell them apart: P-1 is
        // 2400 kPag and CS, P-2 is 31 barg (3100 kPag) and SS316.
        p1 = Make("CentrifugalPump", "P-1", "2400", "kPag", "CS", "2023-08-21", 1);
        p2 = Make("CentrifugalPump", "P-2", "31", "barg", "SS316", "2023-05-30", 2);
        // Empty strings and zero stages leave every attribute of P-3 unset, so P-3 is the unset
        // case in the Material and stages tests.
        p3 = Make("ReciprocatingPump", "P-3", "", "", "", "", 0);
        v1 = Make("Drum", "V-1", "1050", "kPag", "SS316", "2023-06-02", 0);
        // The motor gets no attributes at all; it only matches conditions on object fields,
        // IsNotSet and NotEquals.
        motor = NewObject("Motor", "M-1");
        Set(p1, "DrivenBy", design, AttributeValue::Reference(motor));
        Set(p1, "OperatingPressure", operating, AttributeValue::Real(1650, "kPag"));
        // A substitution stands where the number is not known yet.
        Set(p3, "DesignPressure", design, AttributeValue::Substituted("TBD", "kPag"));
    }

    // Each empty string or zero stage count skips that attribute, so the object has no value
    // rather than an empty one. Every value goes into the design case, and the pressure text is
    // parsed with std::stod, so "2400" is stored as the real 2400.
    Oid Make(const char* className, const char* name, const char* pressure, const char* unit,
             const char* material, const char* purchased, int stages) {
        Oid oid = NewObject(className, name);
        if (*pressure) {
            Set(oid, "DesignPressure", design, AttributeValue::Real(std::stod(pressure), unit));
        }
        if (*material) {
            Set(oid, "Material", design, AttributeValue::Text(material));
        }
        if (*purchased) {
            Set(oid, "PurchaseDate", design, AttributeValue::Text(purchased));
        }
        if (stages) {
            Set(oid, "NumberOfStages", design, AttributeValue::Integer(stages));
        }
        return oid;
    }

    // Writes one value, keyed by object, attribute name and case, with the fixture's author.
    void Set(Oid oid, const char* attribute, CaseId caseId, const AttributeValue& value) {
        store->Attributes().Set(ValueKey{oid, attribute, caseId}, value, kAuthor);
    }

    // Evaluates a filter that is never stored, so no saved filter is created. Results are compared
    // as ordered vectors, so the order returned is part of what is checked.
    std::vector<Oid> Run(const char* className, std::vector<SavedFilterCondition> conditions) {
        return store->SavedFilters().Evaluate({"probe", "Probe", className, std::move(conditions)});
    }

    CaseId operating = 0;
    Oid p1 = 0, p2 = 0, p3 = 0, v1 = 0, motor = 0;
};

// The expected order follows the object names, not the order of creation: the motor was created
// last but M-1 comes first. A class with no objects gives an empty list.
TEST_F(SavedFilterStoreTest, AClassSelectsItsObjectsAndThoseOfDerivedClassesByName) {
    EXPECT_EQ(Run("Pump", {}), (std::vector<Oid>{p1, p2, p3}));
    EXPECT_EQ(Run("ProcessPlantEquipment", {}), (std::vector<Oid>{motor, p1, p2, p3, v1}));
    EXPECT_EQ(Run("ReciprocatingPump", {}), (std::vector<Oid>{p3}));
    EXPECT_TRUE(Run("Compressor", {}).empty());
}

// The label becomes the test name. The expected entries are object names in the order the filter
// returns them.
struct OperatorCase {
    const char* label;
    SavedFilterCondition condition;
    std::vector<const char*> expected;
};

class FilterOperatorTest : public SavedFilterStoreTest,
                           public ::testing::WithParamInterface<OperatorCase> {};

// Every condition runs against ProcessPlantEquipment so that all five objects are candidates. Oids
// are mapped to names so that failures are readable.
TEST_P(FilterOperatorTest, SelectsTheObjectsThatMeetTheCondition) {
    std::vector<std::string> names;
    for (Oid oid : Run("ProcessPlantEquipment", {GetParam().condition})) {
        names.push_back(store->Objects().Get(oid).name);
    }
    EXPECT_EQ(names,
              std::vector<std::string>(GetParam().expected.begin(), GetParam().expected.end()));
}

using Op = SavedFilterOperator;

// Worked cases: NotEquals keeps M-1 and P-3, which lack Material. "CS" sorts before "D" as text,
// but "SS316" does not. Dates compare as text, so 2023-08-21 and 2023-06-02 fall after 2023-06-01
// and 2023-05-30 does not. Without a unit, stored numbers compare as they are, so 2400 and 1050
// exceed 900 and 31 is below 100. With kPag, P-2 becomes 3100 and passes 3000 while P-1's 2400
// fails. With barg, V-1 becomes 10.5 and passes 20. All five objects share one owner.
INSTANTIATE_TEST_SUITE_P(
    Operators, FilterOperatorTest,
    ::testing::Values(
        // Text compares without regard to letter case.
        OperatorCase{"TextEquals", {"Material", "", Op::Equals, "ss316"}, {"P-2", "V-1"}},
        OperatorCase{"TextNotEqualsKeepsUnset",
                     {"Material", "", Op::NotEquals, "SS316"},
                     {"M-1", "P-1", "P-3"}},
        OperatorCase{"TextContains", {"Material", "", Op::Contains, "s3"}, {"P-2", "V-1"}},
        OperatorCase{"TextLessOrdersAsText", {"Material", "", Op::Less, "D"}, {"P-1"}},
        OperatorCase{
            "DateGreater", {"PurchaseDate", "", Op::Greater, "2023-06-01"}, {"P-1", "V-1"}},
        OperatorCase{"IsSet", {"Material", "", Op::IsSet, ""}, {"P-1", "P-2", "V-1"}},
        OperatorCase{"IsNotSet", {"Material", "", Op::IsNotSet, ""}, {"M-1", "P-3"}},
        // Numbers compare as numbers: "900" < "1050" as numbers, not as text.
        OperatorCase{
            "NumberGreaterAsStored", {"DesignPressure", "", Op::Greater, "900"}, {"P-1", "V-1"}},
        OperatorCase{"NumberLessAsStored", {"DesignPressure", "", Op::Less, "100"}, {"P-2"}},
        OperatorCase{
            "NumberEqualsOtherSpelling", {"DesignPressure", "", Op::Equals, "2400.0"}, {"P-1"}},
        // With a unit every value is converted first: 31 barg is 3100 kPag.
        OperatorCase{"NumberInUnit", {"DesignPressure", "", Op::Greater, "3000", "kPag"}, {"P-2"}},
        OperatorCase{"NumberInOtherUnit", {"DesignPressure", "", Op::Less, "20", "barg"}, {"V-1"}},
        // A substitution only is not set: it meets no comparison.
        OperatorCase{
            "SubstitutionIsNotSet", {"DesignPressure", "", Op::IsNotSet, ""}, {"M-1", "P-3"}},
        OperatorCase{"IntegerContainsItsText", {"NumberOfStages", "", Op::Contains, "2"}, {"P-2"}},
        OperatorCase{"ObjectByReferencedName", {"DrivenBy", "", Op::Equals, "m-1"}, {"P-1"}},
        OperatorCase{"CaseChosen", {"OperatingPressure", "Operating", Op::IsSet, ""}, {"P-1"}},
        OperatorCase{"DefaultCaseWhenNoneNamed", {"OperatingPressure", "", Op::IsSet, ""}, {}},
        OperatorCase{
            "ObjectFieldName", {"DisplayName", "", Op::Contains, "p-"}, {"P-1", "P-2", "P-3"}},
        OperatorCase{"ObjectFieldOwner",
                     {"Owner", "", Op::Equals, "j.doe"},
                     {"M-1", "P-1", "P-2", "P-3", "V-1"}}),
    [](const ::testing::TestParamInfo<OperatorCase>& test) { return test.param.label; });

// Only P-2 passes both conditions: P-1 has a material but 2400 kPag is not above 2500, and P-3 has
// no material.
TEST_F(SavedFilterStoreTest, AllConditionsMustHold) {
    EXPECT_EQ(Run("Pump", {{"Material", "", Op::IsSet, ""},
                           {"DesignPressure", "", Op::Greater, "2500", "kPag"}}),
              (std::vector<Oid>{p2}));
}

// A claim is recorded on the object and is not an attribute value, so the filter reads it through
// the ClaimedBy field and compares it without regard to letter case.
TEST_F(SavedFilterStoreTest, ClaimsAreTestedThroughTheClaimedByField) {
    store->Objects().Claim(p2, "a.kowalski");
    EXPECT_EQ(Run("Pump", {{"ClaimedBy", "", Op::IsNotSet, ""}}), (std::vector<Oid>{p1, p3}));
    EXPECT_EQ(Run("Pump", {{"ClaimedBy", "", Op::Equals, "A.Kowalski"}}), (std::vector<Oid>{p2}));
}

// List orders by title, so "All Equipment" comes first although it was created second. Get, Run
// and Delete all match the name without regard to letter case.
TEST_F(SavedFilterStoreTest, SavedFiltersAreListedByTitleAndRunByNameInAnyCase) {
    SavedFilterStore& filters = store->SavedFilters();
    filters.Create(
        {"stainless", "Stainless Pumps", "Pump", {{"Material", "", Op::Equals, "SS316"}}});
    filters.Create({"all", "All Equipment", "ProcessPlantEquipment", {}});
    std::vector<SavedFilterInfo> list = filters.List();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].name, "all");
    EXPECT_EQ(list[1].title, "Stainless Pumps");

    SavedFilter stored = filters.Get("STAINLESS");
    EXPECT_EQ(stored.className, "Pump");
    ASSERT_EQ(stored.conditions.size(), 1u);
    EXPECT_EQ(stored.conditions[0].op, Op::Equals);
    EXPECT_EQ(stored.conditions[0].value, "SS316");
    EXPECT_EQ(filters.Run("Stainless"), (std::vector<Oid>{p2}));

    // Once a filter is deleted it can no longer be found, and running it fails with DB_E_NOTFOUND
    // instead of returning an empty list.
    EXPECT_TRUE(filters.Delete("ALL"));
    EXPECT_FALSE(filters.Find("all").has_value());
    EXPECT_EQ(CodeOf([&] { filters.Run("all"); }), DB_E_NOTFOUND);
}

// An empty title falls back to the name, and the lower-case class name is stored in its defined
// spelling.
TEST_F(SavedFilterStoreTest, AFilterWithoutTitleIsShownByItsName) {
    store->SavedFilters().Create({"Pumps", "", "pump", {}});
    EXPECT_EQ(store->SavedFilters().List().at(0).title, "Pumps");
    EXPECT_EQ(store->SavedFilters().Get("Pumps").className, "Pump");
}

// The name and the condition value contain quote, separator and markup characters. They must come
// back unchanged and act only as data.
TEST_F(SavedFilterStoreTest, NamesAreStoredVerbatim) {
    const std::string name = "x'); DROP TABLE objects; -- <a href=\"&\">";
    store->SavedFilters().Create(
        {name, name, "Pump", {{"Material", "", Op::Equals, "' OR 1=1 --"}}});
    EXPECT_EQ(store->SavedFilters().List().at(0).name, name);
    // No material equals that text, so the run is empty. The object count then shows that nothing
    // was removed.
    EXPECT_TRUE(store->SavedFilters().Run(name).empty());
    EXPECT_EQ(store->Objects().Count(), 6); // the root folder and the five objects
}

// Each case gives a filter that Create must reject, and the HRESULT it must fail with.
struct RefusedFilter {
    const char* label;
    SavedFilter filter;
    HRESULT code;
};

class RefusedFilterTest : public SavedFilterStoreTest,
                          public ::testing::WithParamInterface<RefusedFilter> {};

// The empty list afterwards shows that a refused filter leaves no partial record behind.
TEST_P(RefusedFilterTest, IsRefusedAndNotStored) {
    EXPECT_EQ(CodeOf([&] { store->SavedFilters().Create(GetParam().filter); }), GetParam().code);
    EXPECT_TRUE(store->SavedFilters().List().empty());
}

// The checks are: a name of spaces only or of 256 characters, a class or case that is not defined,
// an attribute the class lacks, a value that is not a number for a number attribute, a unit that
// is unknown or of another dimension, a vector attribute, and a value given to IsSet.
INSTANTIATE_TEST_SUITE_P(
    Checks, RefusedFilterTest,
    ::testing::Values(
        RefusedFilter{"BlankName", {"  ", "T", "Pump", {}}, E_INVALIDARG},
        RefusedFilter{"LongName", {std::string(256, 'x'), "T", "Pump", {}}, E_INVALIDARG},
        RefusedFilter{"UnknownClass", {"f", "T", "Pumpkin", {}}, DB_E_NOTFOUND},
        RefusedFilter{"UnknownAttribute",
                      {"f", "T", "Pump", {{"Colour", "", Op::Equals, "red"}}},
                      DISP_E_MEMBERNOTFOUND},
        // Diameter belongs to vessels, not to pumps.
        RefusedFilter{"AttributeOfAnotherBranch",
                      {"f", "T", "Pump", {{"Diameter", "", Op::IsSet, ""}}},
                      DISP_E_MEMBERNOTFOUND},
        RefusedFilter{"UnknownCase",
                      {"f", "T", "Pump", {{"Material", "Nowhere", Op::IsSet, ""}}},
                      DB_E_NOTFOUND},
        RefusedFilter{"NotANumber",
                      {"f", "T", "Pump", {{"DesignPressure", "", Op::Greater, "high"}}},
                      DISP_E_TYPEMISMATCH},
        RefusedFilter{"UnitOfAnotherDimension",
                      {"f", "T", "Pump", {{"DesignPressure", "", Op::Greater, "5", "degC"}}},
                      DISP_E_TYPEMISMATCH},
        RefusedFilter{"UnknownUnit",
                      {"f", "T", "Pump", {{"DesignPressure", "", Op::Greater, "5", "furlong"}}},
                      DISP_E_TYPEMISMATCH},
        RefusedFilter{
            "Vector", {"f", "T", "Vessel", {{"NozzleSizes", "", Op::IsSet, ""}}}, E_INVALIDARG},
        RefusedFilter{"ValueForIsSet",
                      {"f", "T", "Pump", {{"Material", "", Op::IsSet, "CS"}}},
                      E_INVALIDARG}),
    [](const ::testing::TestParamInfo<RefusedFilter>& test) { return test.param.label; });

// Names are unique without regard to letter case. The refused second filter leaves the first one
// as it was.
TEST_F(SavedFilterStoreTest, ATakenNameIsRefusedWhateverItsLetterCase) {
    store->SavedFilters().Create({"Pumps", "Pumps", "Pump", {}});
    EXPECT_EQ(CodeOf([&] {
                  store->SavedFilters().Create({"PUMPS", "Other", "Vessel", {}});
              }),
              DB_E_INTEGRITYVIOLATION);
    EXPECT_EQ(store->SavedFilters().Get("pumps").className, "Pump");
}

// A filter on the base class may test an attribute defined only on a subclass; objects without
// that attribute simply fail the condition. Create has no expectation of its own, so an exception
// from it fails the test.
TEST_F(SavedFilterStoreTest, AnAttributeOfASubclassCanBeTested) {
    // StrokesPerMinute belongs to reciprocating pumps only; other pumps have no value.
    Set(p3, "StrokesPerMinute", design, AttributeValue::Integer(220));
    EXPECT_EQ(Run("Pump", {{"StrokesPerMinute", "", Op::Greater, "200"}}), (std::vector<Oid>{p3}));
    store->SavedFilters().Create(
        {"f", "T", "Pump", {{"StrokesPerMinute", "", Op::Greater, "200"}}});
}

// A case can be deleted after a filter names it. The run then throws DB_E_NOTFOUND with the case
// name in the message.
TEST_F(SavedFilterStoreTest, ACaseRemovedAfterwardsFailsTheRunClearly) {
    CaseId study = store->Cases().CreateGlobal("Study");
    store->SavedFilters().Create({"f", "T", "Pump", {{"Material", "Study", Op::IsSet, ""}}});
    store->Cases().Delete(study);
    try {
        store->SavedFilters().Run("f");
        FAIL() << "no failure";
    } catch (const StorageError& error) {
        EXPECT_EQ(error.Code(), DB_E_NOTFOUND);
        EXPECT_NE(std::string(error.what()).find("Study"), std::string::npos);
    }
}

// Simulates a second-version workspace by dropping the tables and column that later versions add.
// The store is released first and the raw connection lives in its own scope, so that no connection
// holds the file while it is changed and reopened.
TEST_F(SavedFilterStoreTest, AWorkspaceOfTheSecondVersionGainsTheFilterTables) {
    auto path = dir.Path() / "test.vxws";
    store.reset();
    {
        SqliteDatabase database(path);
        database.ExecuteScript(
            "DROP TABLE exchange_released; DROP TABLE exchange_retrieved_releases; "
            "DROP TABLE exchange_retrieved_objects; DROP TABLE component_mappings; DROP TABLE "
            "object_writers; "
            "DROP TABLE object_security; "
            "ALTER TABLE enumeration_options DROP COLUMN is_extension; "
            "DROP TABLE filter_conditions; DROP TABLE filters;");
        database.SetSchemaVersion(2);
    }
    // Opening the file migrates it to the latest version. The objects are untouched, so a new
    // filter still finds the three pumps.
    store = WorkspaceStore::Open(path);
    EXPECT_EQ(store->GetDatabase().SchemaVersion(), Schema::LatestVersion());
    EXPECT_TRUE(store->SavedFilters().List().empty());
    store->SavedFilters().Create({"Pumps", "Pumps", "Pump", {}});
    EXPECT_EQ(store->SavedFilters().Run("Pumps"), (std::vector<Oid>{p1, p2, p3}));
}

// A filter's result list is shown with attribute columns read for the list in one query.
TEST_F(SavedFilterStoreTest, ValuesOfAListComeInTheListsOrderWithoutTheObjectsLackingOne) {
    // The list includes an id that matches no object and the motor, which has no design pressure;
    // both are dropped. The rest stay in the list's order, and the lower-case attribute name still
    // matches.
    std::vector<Oid> list = {v1, motor, p2, 999999, p1};
    auto values = store->Attributes().ValuesOfObjects(list, "designpressure", design);
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(values[0].first, v1);
    EXPECT_EQ(values[1].first, p2);
    EXPECT_EQ(values[1].second, AttributeValue::Real(31, "barg"));
    EXPECT_EQ(values[2].first, p1);
    // An empty list of objects gives an empty result.
    EXPECT_TRUE(store->Attributes().ValuesOfObjects({}, "DesignPressure", design).empty());
}

// Each of the seven operators must survive a round trip through its name. An unknown name gives an
// empty optional rather than an exception.
TEST_F(SavedFilterStoreTest, OperatorNamesRoundTrip) {
    for (Op op : {Op::Equals, Op::NotEquals, Op::Contains, Op::Less, Op::Greater, Op::IsSet,
                  Op::IsNotSet}) {
        EXPECT_EQ(ParseSavedFilterOperator(SavedFilterOperatorName(op)), op);
    }
    EXPECT_FALSE(ParseSavedFilterOperator("Like").has_value());
}

} // namespace
} // namespace workspace_server
