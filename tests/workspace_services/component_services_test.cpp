/*
 * Tests EmbeddedComponentServices together with the component lists, which are kept as two
 * enumerations, UO components and display components, plus a stored UO-to-display mapping.
 * GetComponentMappings returns both lists, their extension flags and the mapping.
 * SetComponentMappings adds listed components, replaces the mapping and never removes a component.
 * RemoveReplaceEnumerationOption renames or removes a component, and the change is carried into
 * the mappings and into the Component cells of stream flow tables. Further tests cover refused
 * records and renames, the rights properties that forbid changes, registration in the component
 * registry, and the upgrade of a fourth-version workspace that has no mapping table.
 */
#include "platform/component_registry.h"
#include "platform/xml.h"
#include "server/component_names.h"
#include "tests/support/workspace_fixture.h"
#include "workspace_server/model/component_mapping_store.h"
#include "workspace_server/model/schema.h"
#include "workspace_server/services/embedded_server.h"
#include "workspace_server/services/reference_data/embedded_component_services.h"
#include "workspace_server/services/reference_data/embedded_enumeration_services.h"
#include "workspace_server/storage/sqlite_database.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <string>
#include <vector>

using namespace workspace_server;

namespace {

using Texts = std::vector<std::string>;
using Mappings = std::vector<ComponentMapping>;

class ComponentServicesTest : public test_support::DemoWorkspaceFixture {
protected:
    // Each list is an enumeration in the store, found by the name constants of
    // ComponentMappingStore.
    Texts Components(std::string_view list) { return Store().Enumerations().Find(list)->options; }
    Texts UOComponents() { return Components(ComponentMappingStore::kUOComponents); }
    Texts DisplayComponents() { return Components(ComponentMappingStore::kDisplayComponents); }
    Mappings Stored() { return Store().ComponentMappings().All(); }

    // An empty newName removes the option instead of renaming it.
    HRESULT Rename(std::string_view list, const std::string& name, const std::string& newName) {
        std::string reply;
        return enumerations.RemoveReplaceEnumerationOption(workspace, std::string(list), name,
                                                           newName, reply);
    }

    // The component cells of a stream's flow table, in row order.
    Texts FlowComponents(const std::string& stream) {
        // A stream's ComponentFlows value in the default case refers to a table, whose Component
        // vector holds one component name per row.
        CaseId design = Store().Cases().Default().id;
        auto table = Store().Attributes().Get(ValueKey{OidOf(stream), "ComponentFlows", design});
        Texts cells;
        for (const AttributeValue& cell :
             Store().Attributes().GetVector(table->reference, "Component", design)) {
            cells.push_back(cell.data);
        }
        return cells;
    }

    EmbeddedComponentServices services;
    EmbeddedEnumerationServices enumerations;
};

TEST_F(ComponentServicesTest, TheMappingReplyHoldsBothListsAndTheMapping) {
    std::string reply;
    ASSERT_EQ(services.GetComponentMappings(workspace, reply), S_OK) << LastError();
    pugi::xml_document document;
    ASSERT_TRUE(platform::LoadXml(reply, document)) << reply;
    pugi::xml_node root = document.document_element();
    EXPECT_STREQ(root.attribute("ModifyComponents").value(), "True");
    pugi::xml_node methane =
        root.child("UOComponents").find_child_by_attribute("UOComponentName", "Methane");
    // IsExtension is False for components built into the workspace and True for added ones; only
    // added ones can be renamed or removed.
    EXPECT_STREQ(methane.attribute("IsExtension").value(), "False");
    pugi::xml_node butane =
        root.child("UOComponents").find_child_by_attribute("UOComponentName", "i-Butane");
    EXPECT_STREQ(butane.attribute("IsExtension").value(), "True");
    pugi::xml_node inerts =
        root.child("DPComponents").find_child_by_attribute("DPComponentName", "Inerts");
    EXPECT_STREQ(inerts.attribute("IsExtension").value(), "True");
    pugi::xml_node map = root.child("Mapping").find_child_by_attribute("Map", "UOName", "Propane");
    EXPECT_STREQ(map.attribute("DPName").value(), "C3+");
    // The Mapping element holds one Map child for every stored mapping.
    EXPECT_EQ(std::distance(root.child("Mapping").children().begin(),
                            root.child("Mapping").children().end()),
              static_cast<std::ptrdiff_t>(Stored().size()));
}

TEST_F(ComponentServicesTest, TheServicesAreInTheComponentRegistry) {
    // Registering the embedded server makes both services creatable by their registered names.
    RegisterEmbeddedServer(nullptr);
    EXPECT_TRUE(
        platform::CreateComponent<IVXEnumerationServices>(component_names::kEnumerationServices));
    EXPECT_TRUE(
        platform::CreateComponent<IVXComponentServices>(component_names::kComponentServices));
}

TEST_F(ComponentServicesTest, SettingMappingsAddsComponentsAndNeverDeletesOne) {
    Texts uoBefore = UOComponents();
    Texts dpBefore = DisplayComponents();
    // Methane is already listed, so only Benzene and Aromatics are new; the map written as
    // "methane" is matched without regard to case and is stored as "Methane".
    const std::string record = "<Mapping><UOComponent>Methane</UOComponent>"
                               "<UOComponent>Benzene</UOComponent>"
                               "<DisplayComponent>Aromatics</DisplayComponent>"
                               "<Map UOName=\"Benzene\" DPName=\"Aromatics\"/>"
                               "<Map UOName=\"methane\" DPName=\"C1\"/></Mapping>";
    ASSERT_EQ(services.SetComponentMappings(workspace, record), S_OK) << LastError();
    Texts uoAfter = uoBefore;
    uoAfter.push_back("Benzene");
    Texts dpAfter = dpBefore;
    dpAfter.push_back("Aromatics");
    EXPECT_EQ(UOComponents(), uoAfter);
    EXPECT_EQ(DisplayComponents(), dpAfter);
    // The stored mapping is exactly the record's two maps, so earlier mappings are replaced rather
    // than merged.
    EXPECT_EQ(Stored(), (Mappings{{"Benzene", "Aromatics"}, {"Methane", "C1"}}));
    // A component added by a record is flagged as an extension.
    EXPECT_TRUE(
        Store().Enumerations().Find(ComponentMappingStore::kUOComponents)->isExtension.back());

    // An empty record keeps every component and clears the mapping.
    ASSERT_EQ(services.SetComponentMappings(workspace, "<Mapping/>"), S_OK) << LastError();
    EXPECT_EQ(UOComponents(), uoAfter);
    EXPECT_EQ(DisplayComponents(), dpAfter);
    EXPECT_TRUE(Stored().empty());
}

TEST_F(ComponentServicesTest, BadRecordsAreRefusedAndChangeNothing) {
    struct Case {
        const char* record;
        const char* message;
    };
    const Case cases[] = {
        {"<Mapping><UOComponent>Argon</UOComponent><UOComponent>argon</UOComponent></Mapping>",
         "The UO component 'argon' is listed twice"},
        {"<Mapping><DisplayComponent>C9</DisplayComponent><DisplayComponent>C9</DisplayComponent>"
         "</Mapping>",
         "The display component 'C9' is listed twice"},
        {"<Mapping><UOComponent></UOComponent></Mapping>", "without a name"},
        {"<Mapping><Map UOName=\"Argon\" DPName=\"C1\"/></Mapping>",
         "'Argon', which is not one of eUOComponentNames"},
        {"<Mapping><Map UOName=\"Methane\" DPName=\"C9\"/></Mapping>",
         "'C9', which is not one of eDisplayComponentNames"},
        {"<Mappings/>", "root is not 'Mapping'"},
        {"<Mapping>", "not well-formed"},
    };
    // Only the UO list and the mapping are snapshotted; every case must leave both as they were.
    Texts uo = UOComponents();
    Mappings mappings = Stored();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        EXPECT_EQ(services.SetComponentMappings(workspace, c.record), E_INVALIDARG);
        EXPECT_NE(LastError().find(c.message), std::string::npos);
        EXPECT_EQ(UOComponents(), uo);
        EXPECT_EQ(Stored(), mappings);
    }
}

TEST_F(ComponentServicesTest, ARenamedComponentCarriesItsMappingsAndStreamData) {
    ASSERT_EQ(Rename(ComponentMappingStore::kDisplayComponents, "Inerts", "Inert Gases"), S_OK)
        << LastError();
    ASSERT_EQ(Rename(ComponentMappingStore::kUOComponents, "i-Butane", "Isobutane"), S_OK)
        << LastError();
    Mappings mappings = Stored();
    auto has = [&](const ComponentMapping& mapping) {
        return std::find(mappings.begin(), mappings.end(), mapping) != mappings.end();
    };
    // Both renames are carried into the mappings, and no mapping is left under an old name.
    EXPECT_TRUE(has({"Nitrogen", "Inert Gases"}));
    EXPECT_TRUE(has({"Isobutane", "C3+"}));
    EXPECT_FALSE(has({"Nitrogen", "Inerts"}));
    EXPECT_FALSE(has({"i-Butane", "C3+"}));
    // The new name also replaces the old one in a stream's flow table.
    Texts cells = FlowComponents("S-201 Reactor Effluent");
    EXPECT_NE(std::find(cells.begin(), cells.end(), "Isobutane"), cells.end());
    EXPECT_EQ(std::find(cells.begin(), cells.end(), "i-Butane"), cells.end());
}

TEST_F(ComponentServicesTest, RemovingAComponentClearsItsRowCellsAndMappings) {
    Texts before = FlowComponents("S-301 Stabiliser Overhead");
    ASSERT_EQ(Rename(ComponentMappingStore::kUOComponents, "n-Pentane", ""), S_OK) << LastError();
    Texts after = FlowComponents("S-301 Stabiliser Overhead");
    // Removing a component keeps the table's row count and only blanks the row's cell, so the rows
    // of the other components do not move.
    ASSERT_EQ(after.size(), before.size());
    auto row = std::find(before.begin(), before.end(), "n-Pentane") - before.begin();
    EXPECT_EQ(after[static_cast<std::size_t>(row)], "");
    for (const ComponentMapping& mapping : Stored()) {
        EXPECT_NE(mapping.uoComponent, "n-Pentane");
    }
}

TEST_F(ComponentServicesTest, RenamingOntoAnExistingNameOrABuiltInComponentIsRefused) {
    struct Case {
        std::string_view list;
        const char* name;
        const char* newName;
        HRESULT code;
        const char* message;
    };
    // "c3+" collides with the existing "C3+" without regard to case, and the message uses the
    // stored spelling. Methane and C1 are built in, so renaming or removing them gives
    // E_ACCESSDENIED rather than E_INVALIDARG.
    const Case cases[] = {
        {ComponentMappingStore::kDisplayComponents, "Inerts", "C1", E_INVALIDARG,
         "The component 'C1' already exists"},
        {ComponentMappingStore::kDisplayComponents, "Inerts", "c3+", E_INVALIDARG,
         "The component 'C3+' already exists"},
        {ComponentMappingStore::kUOComponents, "i-Butane", "Methane", E_INVALIDARG,
         "already exists"},
        {ComponentMappingStore::kUOComponents, "Methane", "CH4", E_ACCESSDENIED, "built into"},
        {ComponentMappingStore::kDisplayComponents, "C1", "", E_ACCESSDENIED, "built into"},
    };
    Texts uo = UOComponents();
    Texts dp = DisplayComponents();
    Mappings mappings = Stored();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " -> " + c.newName);
        EXPECT_EQ(Rename(c.list, c.name, c.newName), c.code);
        EXPECT_NE(LastError().find(c.message), std::string::npos);
        EXPECT_EQ(UOComponents(), uo);
        EXPECT_EQ(DisplayComponents(), dp);
        EXPECT_EQ(Stored(), mappings);
    }
}

TEST_F(ComponentServicesTest, WithoutTheRightComponentsCannotChange) {
    // Either property alone withdraws the right: ModifyComponents set to No, or
    // ManagementRestricted set to 1.
    for (const auto& [property, value] :
         {std::pair{"ModifyComponents", "No"}, std::pair{"ManagementRestricted", "1"}}) {
        SCOPED_TRACE(property);
        Store().SetProperty(property, value);
        std::string reply;
        ASSERT_EQ(services.GetComponentMappings(workspace, reply), S_OK);
        // The reply still succeeds but reports ModifyComponents as False.
        EXPECT_NE(reply.find("ModifyComponents=\"False\""), std::string::npos);
        EXPECT_EQ(services.SetComponentMappings(workspace, "<Mapping/>"), E_ACCESSDENIED);
        EXPECT_NE(LastError().find("no right to modify the components"), std::string::npos);
        EXPECT_EQ(Rename(ComponentMappingStore::kDisplayComponents, "Inerts", "Inert Gases"),
                  E_ACCESSDENIED);
        // The demo workspace has mappings, so a non-empty result shows that the refused empty
        // record did not clear them.
        EXPECT_FALSE(Stored().empty());
        // Each property is restored before the next pass, so that only one denial is in force at a
        // time.
        Store().SetProperty(property, std::string(property) == "ModifyComponents" ? "Yes" : "0");
    }
    // The component right is its own: enumerations stay modifiable and the reverse.
    Store().SetProperty("ModifyEnumerations", "False");
    EXPECT_EQ(services.SetComponentMappings(workspace, "<Mapping/>"), S_OK) << LastError();
}

TEST_F(ComponentServicesTest, AWorkspaceOfTheFourthVersionGainsTheMappingTable) {
    embedded->Close();
    {
        SqliteDatabase database(File());
        database.ExecuteScript(
            "DROP TABLE exchange_released; DROP TABLE exchange_retrieved_releases; "
            "DROP TABLE exchange_retrieved_objects; DROP TABLE component_mappings;");
        database.SetSchemaVersion(4);
    }
    ASSERT_EQ(embedded->Open(), S_OK) << LastError();
    // Reopening upgrades the file to the latest schema, and the recreated mapping table starts
    // empty and accepts new mappings.
    EXPECT_EQ(Store().GetDatabase().SchemaVersion(), Schema::LatestVersion());
    EXPECT_TRUE(Stored().empty());
    ASSERT_EQ(services.SetComponentMappings(
                  workspace, "<Mapping><Map UOName=\"Methane\" DPName=\"C1\"/></Mapping>"),
              S_OK)
        << LastError();
    EXPECT_EQ(Stored(), (Mappings{{"Methane", "C1"}}));
}

} // namespace
