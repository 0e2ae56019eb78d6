/*
 * Tests that CopyValues copies every stored value of one object onto another of the same class,
 * across all cases, vector elements and references, and that it replaces what the target held. It
 * also tests that the copy is refused for a different class, an unknown target, or a target
 * outside a restricted case in which the source holds values. The fixture makes a global Operating
 * case, a pump, a motor and a second pump. Stored gathers every value except the name across all
 * cases, so source and target can be compared whole.
 */
#include "tests/workspace_server/workspace_fixture.h"

#include <gtest/gtest.h>

namespace workspace_server {
namespace {

using testing::CodeOf;
using testing::kAuthor;

class AttributeCopyTest : public testing::WorkspaceFixture {
protected:
    void SetUp() override {
        WorkspaceFixture::SetUp();
        // The case is global, so all three objects can hold values in it alongside design.
        operating = store->Cases().CreateGlobal("Operating");
        pump = NewObject("CentrifugalPump", "P-101A");
        motor = NewObject("Motor", "M-101A");
        // The same class as the pump makes this the valid target; the motor serves as the target
        // of another class.
        copy = NewObject("CentrifugalPump", "P-101C");
    }

    AttributeStore& Values() { return store->Attributes(); }

    // Every case in the store is listed, so Stored also sees restricted cases that a test creates.
    std::vector<CaseId> AllCases() {
        std::vector<CaseId> ids;
        for (const CaseInfo& info : store->Cases().List()) {
            ids.push_back(info.id);
        }
        return ids;
    }

    // Every stored value but the name, as (attribute, case, index, value).
    std::vector<std::tuple<std::string, CaseId, int, AttributeValue>> Stored(Oid oid) {
        std::vector<std::tuple<std::string, CaseId, int, AttributeValue>> values;
        for (const ValueRecord& record : Values().Read(oid, AllCases())) {
            // The name is left out because the copy keeps its own name, so including it would make
            // the two lists differ.
            if (record.attribute != "DisplayName") {
                // A missing index becomes -1, so scalar values and vector elements fit one tuple
                // shape.
                values.emplace_back(record.attribute, record.caseId, record.index.value_or(-1),
                                    record.value);
            }
        }
        return values;
    }

    CaseId operating = 0;
    Oid pump = 0, motor = 0, copy = 0;
};

TEST_F(AttributeCopyTest, EveryValueOfEveryCaseIsCopiedAsItStands) {
    AttributeValue approx = AttributeValue::Real(45, "m3/h");
    approx.prefix = "approx";
    Values().Set({pump, "FlowRate", operating}, approx, kAuthor);
    Values().Set({pump, "DesignPressure", design}, AttributeValue::Real(2400, "kPag"), kAuthor);
    Values().Set({pump, "Power", design}, AttributeValue::Substituted("TBD", "kW"), kAuthor);
    Values().Set({pump, "DrivenBy", design}, AttributeValue::Reference(motor), kAuthor);
    Values().SetVector(pump, "NozzleSizes", operating,
                       {AttributeValue::Real(80, "mm"), AttributeValue::Real(50, "mm")}, kAuthor);
    // Only the target holds this value; the check below shows CopyValues replaces the target's
    // values rather than merging with them.
    Values().Set({copy, "Service", design}, AttributeValue::Text("goes"), kAuthor);

    Values().CopyValues(pump, copy, kAuthor);

    EXPECT_EQ(Stored(copy), Stored(pump));
    EXPECT_FALSE(Values().Get({copy, "Service", design}));
    EXPECT_EQ(store->Objects().Get(copy).name, "P-101C");
    // The history of a copied reference records the referenced object's name, not its oid.
    EXPECT_EQ(store->History().Latest({copy, "DrivenBy", design})->newValue, "M-101A");
    // Each vector element gets its own history entry, here element 1, under the author passed to
    // CopyValues.
    EXPECT_EQ(store->History().Latest({copy, "NozzleSizes", operating, 1})->user, kAuthor.user);
}

TEST_F(AttributeCopyTest, AValueThatWouldNoLongerPassItsChecksIsStillCopied) {
    Values().Set({pump, "Material", design}, AttributeValue::Text("Inconel"), kAuthor);
    // Once the option is removed, the stored value would fail its check if set now, yet the copy
    // still carries it over.
    store->Enumerations().RemoveOption("Material", "Inconel");
    Values().CopyValues(pump, copy, kAuthor);
    EXPECT_EQ(Values().Get({copy, "Material", design})->data, "Inconel");
}

TEST_F(AttributeCopyTest, OnlyBetweenObjectsOfOneClassThatShareTheCases) {
    Values().Set({pump, "Service", design}, AttributeValue::Text("Feed Pump"), kAuthor);
    // Pump and motor differ in class, giving E_INVALIDARG; 999999 names no object, giving
    // DB_E_NOTFOUND.
    EXPECT_EQ(CodeOf([&] { Values().CopyValues(pump, motor, kAuthor); }), E_INVALIDARG);
    EXPECT_EQ(CodeOf([&] { Values().CopyValues(pump, 999999, kAuthor); }), DB_E_NOTFOUND);

    std::vector<Oid> members = {pump};
    CaseId upset = store->Cases().CreateRestricted("Upset", members);
    Values().Set({pump, "Service", upset}, AttributeValue::Text("Upset service"), kAuthor);
    // Upset admits only the pump, and the pump holds a value in it, so the whole copy is refused.
    EXPECT_EQ(CodeOf([&] { Values().CopyValues(pump, copy, kAuthor); }), E_INVALIDARG);
    // The refused copy left no partial values on the target.
    EXPECT_TRUE(Stored(copy).empty());

    store->Cases().AddToRestricted(upset, copy);
    Values().CopyValues(pump, copy, kAuthor);
    EXPECT_EQ(Values().Get({copy, "Service", upset})->data, "Upset service");
}

} // namespace
} // namespace workspace_server
