/*
 * Tests the unit-related folder calls: listing unit sets and the workspace default, listing the
 * units of a dimension, converting a stored attribute to other units, and the
 * modify-view-attributes permission. Workspace properties written through the store change what
 * the services report, and later loop iterations see the properties left by earlier ones. Each
 * call returns E_FAIL after the embedded workspace is closed.
 */
#include "platform/numbers.h"
#include "tests/workspace_services/attribute_services_fixture.h"
#include "workspace_server/storage/storage_error.h"

#include <gtest/gtest.h>

using namespace attribute_test;
using workspace_server::ValueKey;

class AttributeUnitsTest : public AttributeServicesFixture {};

TEST_F(AttributeUnitsTest, UnitSetsAreListedByName) {
    std::string reply;
    ASSERT_EQ(folders->GetUnitSets(workspace, reply), S_OK) << LastError();
    pugi::xml_document document;
    ASSERT_TRUE(platform::LoadXml(reply, document));
    std::vector<std::string> names;
    for (pugi::xml_node child : document.document_element().children()) {
        names.emplace_back(child.attribute("Name").value());
    }
    // Unit sets come back in this order, SI then US.
    EXPECT_EQ(names, (std::vector<std::string>{"SI", "US"}));

    embedded->Close();
    EXPECT_EQ(folders->GetUnitSets(workspace, reply), E_FAIL);
    // A failed call leaves the reply empty rather than holding stale text.
    EXPECT_EQ(reply, "");
}

TEST_F(AttributeUnitsTest, TheWorkspacesDefaultUnitSetIsMarked) {
    // The stored property ("DefaultUnitSet", any case); none or a stale one: "SI".
    const struct {
        const char* stored;
        const char* marked;
    } cases[] = {{nullptr, "SI"}, {"US", "US"}, {"us", "US"}, {"Imperial", "SI"}, {"SI", "SI"}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.stored ? test.stored : "(none)");
        if (test.stored) {
            Store().SetProperty("DefaultUnitSet", test.stored);
        }
        std::string reply;
        ASSERT_EQ(folders->GetUnitSets(workspace, reply), S_OK) << LastError();
        pugi::xml_document document;
        ASSERT_TRUE(platform::LoadXml(reply, document));
        std::vector<std::string> marked;
        for (pugi::xml_node child : document.document_element().children("UnitSet")) {
            // Exactly one set carries Default, and its value is "True".
            if (child.attribute("Default")) {
                EXPECT_STREQ(child.attribute("Default").value(), "True");
                marked.emplace_back(child.attribute("Name").value());
            }
        }
        EXPECT_EQ(marked, std::vector<std::string>{test.marked});
    }
}

TEST_F(AttributeUnitsTest, UnitOptionsAreTheUnitsOfTheDimension) {
    // A unit's display name or a dimension name, in either case, resolves to the Pressure
    // dimension and the same ordered list of units.
    for (const char* units : {"psig", "kPa g", "Pressure", "pressure"}) {
        std::string reply;
        ASSERT_EQ(folders->GetUnitOptions(workspace, units, reply), S_OK) << LastError();
        pugi::xml_document document;
        ASSERT_TRUE(platform::LoadXml(reply, document));
        EXPECT_STREQ(document.document_element().attribute("Dimension").value(), "Pressure");
        std::vector<std::string> shown;
        for (pugi::xml_node option : document.document_element().children("UnitOption")) {
            shown.emplace_back(option.attribute("UOMDisplayName").value());
        }
        EXPECT_EQ(shown, (std::vector<std::string>{"kPa g", "barg", "psig"})) << units;
    }
    std::string reply;
    // An unknown unit and an empty string are both refused.
    EXPECT_EQ(folders->GetUnitOptions(workspace, "furlong", reply), E_INVALIDARG);
    EXPECT_EQ(folders->GetUnitOptions(workspace, "", reply), E_INVALIDARG);
}

TEST_F(AttributeUnitsTest, SetAttributeToUnitsConvertsTheStoredValue) {
    Oid pump = OidOf("P-101A");
    std::int64_t historyBefore = HistoryCount();
    // The stored number is converted, not just relabelled: 2400 kPa g becomes about 348.0906 psig.
    // The call adds exactly one history row.
    ASSERT_EQ(folders->SetAttributeToUnits(workspace, pump, "DesignPressure", "Design", "psig"),
              S_OK)
        << LastError();
    auto stored = Store().Attributes().Get(ValueKey(pump, "DesignPressure", CaseIdOf("Design")));
    EXPECT_EQ(stored->unit, "psig");
    EXPECT_NEAR(*platform::ParseDoubleExact(stored->data), 348.0906, 1e-4);
    EXPECT_EQ(HistoryCount(), historyBefore + 1);
    // Shown in SI it is the same pressure.
    EXPECT_EQ(DataOf(pump, "Design", "DesignPressure"), "2400");

    // Every element of a vector; an empty case name means the governing case.
    Oid column = OidOf("COL-301");
    // The empty case name resolves to COL-301's governing case, Operating, and all six elements
    // take the new unit.
    ASSERT_EQ(folders->SetAttributeToUnits(workspace, column, "TrayTemperatures", "", "degF"), S_OK)
        << LastError();
    auto trays = Store().Attributes().GetVector(column, "TrayTemperatures", CaseIdOf("Operating"));
    ASSERT_EQ(trays.size(), 6u);
    EXPECT_EQ(trays[0].unit, "degF");
    EXPECT_NEAR(*platform::ParseDoubleExact(trays[0].data), 203, 1e-9);

    // A substitution only takes the unit.
    Oid charge = OidOf("P-201A");
    // A value held as a substitution has no number to convert, so its text stays and only the unit
    // changes.
    ASSERT_EQ(folders->SetAttributeToUnits(workspace, charge, "Power", "Design", "hp"), S_OK)
        << LastError();
    auto power = Store().Attributes().Get(ValueKey(charge, "Power", CaseIdOf("Design")));
    EXPECT_EQ(power->substitution, "By vendor");
    EXPECT_EQ(power->unit, "hp");
}

TEST_F(AttributeUnitsTest, SetAttributeToUnitsRefusesWhatDoesNotFit) {
    Oid pump = OidOf("P-101A");
    // A unit of another dimension and an unknown unit give the same type-mismatch code.
    EXPECT_EQ(folders->SetAttributeToUnits(workspace, pump, "DesignPressure", "Design", "degC"),
              DISP_E_TYPEMISMATCH);
    EXPECT_EQ(folders->SetAttributeToUnits(workspace, pump, "DesignPressure", "Design", "furlong"),
              DISP_E_TYPEMISMATCH);
    EXPECT_EQ(folders->SetAttributeToUnits(workspace, pump, "Service", "Design", "psig"),
              E_INVALIDARG);
    EXPECT_EQ(folders->SetAttributeToUnits(workspace, pump, "Colour", "Design", "psig"),
              DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(folders->SetAttributeToUnits(workspace, 999999, "DesignPressure", "Design", "psig"),
              workspace_server::DB_E_NOTFOUND);
    EXPECT_EQ(folders->SetAttributeToUnits(workspace, pump, "DesignPressure", "Shutdown", "psig"),
              E_INVALIDARG);
    // None of the refused calls touched the stored unit.
    EXPECT_EQ(Store().Attributes().Get(ValueKey(pump, "DesignPressure", CaseIdOf("Design")))->unit,
              "kPag");
}

TEST_F(AttributeUnitsTest, ModifyViewAttributesIsAllowedUnlessTheWorkspaceSaysNo) {
    bool modifiable = false;
    // With no ModifyViewAttributes property set, modification is allowed.
    ASSERT_EQ(folders->GetModifyViewAttrPriviledge(workspace, modifiable), S_OK);
    EXPECT_TRUE(modifiable);
    // "0", "False" and "no" each deny it, and "True" allows it again.
    for (const char* no : {"0", "False", "no"}) {
        Store().SetProperty("ModifyViewAttributes", no);
        ASSERT_EQ(folders->GetModifyViewAttrPriviledge(workspace, modifiable), S_OK);
        EXPECT_FALSE(modifiable) << no;
    }
    Store().SetProperty("ModifyViewAttributes", "True");
    ASSERT_EQ(folders->GetModifyViewAttrPriviledge(workspace, modifiable), S_OK);
    EXPECT_TRUE(modifiable);
    embedded->Close();
    EXPECT_EQ(folders->GetModifyViewAttrPriviledge(workspace, modifiable), E_FAIL);
    // A failed call also resets the out value to false.
    EXPECT_FALSE(modifiable);
}
