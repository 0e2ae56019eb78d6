/*
 * Tests the SumComponentsAll method. It adds the component mass flows of the demo's process
 * streams in the Design case and reports them per display component through the component
 * mappings. Run executes it through MethodRunner with the fixture's MethodCatalog and returns the
 * report text. Totals gives the same sums as ComponentTotal values, along with the number of
 * streams. The tests check the totals against hand sums, a changed mapping, unit conversion and
 * cleared rows, and that the method writes nothing.
 */
#include "tests/support/workspace_fixture.h"
#include "tests/workspace_services/workspace_fingerprint.h"
#include "workspace_server/services/methods/method_catalog.h"
#include "workspace_server/services/methods/method_runner.h"
#include "workspace_server/services/methods/sum_components_all_method.h"
#include "workspace_server/services/reference_data/embedded_component_services.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace workspace_server;

namespace {

class SumComponentsAllTest : public test_support::DemoWorkspaceFixture {
protected:
    // Runs the method by name on the fixture workspace with 0 as the second argument. A failing
    // code is reported, but the text is still returned.
    std::string Run() {
        platform::Variant result;
        EXPECT_EQ(MethodRunner(catalog).Run(workspace, 0, "SumComponentsAll", result), S_OK)
            << LastError();
        return result.Text();
    }

    MethodCatalog catalog;
};

// The demo streams' component flows in kg/h, summed by hand per display component:
// C1 = Methane 0 + 850 + 1450 + 620; C2 = Ethane 120 + 640 + 380 + 540;
// C3+ = Propane 2450 + 1980 + 95 + 880, n-Butane 3100 + 2200, i-Butane 560 + 210,
// n-Pentane 75; H2O = Water 40 + 12; Acid Gas = Hydrogen Sulfide 15 + 310 + 42;
// Inerts = Nitrogen 60.
TEST_F(SumComponentsAllTest, TotalsMatchAHandSumOverTheDemoStreams) {
    // C3+ totals 11550: Propane 5405 plus n-Butane 5300, i-Butane 770 and n-Pentane 75.
    std::string report = Run();
    EXPECT_EQ(report, "Component totals over 4 process streams (case Design, kg/h):\n"
                      "C1: 2920\nC2: 1680\nC3+: 11550\nH2O: 52\nAcid Gas: 367\nInerts: 60");
}

TEST_F(SumComponentsAllTest, TheTotalsFollowTheMappingAndWriteNothing) {
    EmbeddedComponentServices components;
    // This mapping lists only three components. Ethane and every other unlisted component then add
    // to no display component, so C2, H2O, Acid Gas and Inerts report 0 while still being listed.
    ASSERT_EQ(components.SetComponentMappings(workspace,
                                              "<Mapping><Map UOName=\"Methane\" DPName=\"C3+\"/>"
                                              "<Map UOName=\"Propane\" DPName=\"C3+\"/>"
                                              "<Map UOName=\"Water\" DPName=\"C1\"/></Mapping>"),
              S_OK)
        << LastError();
    // The fingerprint and the mapping text are taken after setting the mapping and before Run, so
    // only Run could change them.
    auto before = test_support::WorkspaceFingerprint::Of(Store());
    std::string mappings = *Store().GetDatabase().QueryText(
        "SELECT group_concat(uo_component || display_component) FROM component_mappings");
    // C3+ = Methane 2920 + Propane 5405; C1 = Water 52.
    EXPECT_EQ(Run(), "Component totals over 4 process streams (case Design, kg/h):\n"
                     "C1: 52\nC2: 0\nC3+: 8325\nH2O: 0\nAcid Gas: 0\nInerts: 0");
    EXPECT_EQ(test_support::WorkspaceFingerprint::Of(Store()), before);
    EXPECT_EQ(*Store().GetDatabase().QueryText(
                  "SELECT group_concat(uo_component || display_component) FROM "
                  "component_mappings"),
              mappings);
}

TEST_F(SumComponentsAllTest, FlowsInOtherUnitsAreConvertedAndClearedRowsAddNothing) {
    CaseId design = Store().Cases().Default().id;
    auto table =
        Store().Attributes().Get(ValueKey{OidOf("S-202 Recycle Gas"), "ComponentFlows", design});
    ASSERT_TRUE(table);
    // Row 0 is Methane 1450 kg/h: the same flow in lb/h; row 4 (Nitrogen) loses its component.
    Store().Attributes().Set(ValueKey{table->reference, "MassFlow", design, 0},
                             AttributeValue::Real(1450 / 0.45359237, "lb/h"), Author());
    Store().Attributes().Clear(ValueKey{table->reference, "Component", design, 4}, Author());
    int streams = 0;
    // A row with no component adds nothing, yet all six display components are still returned,
    // with Inerts last at 0.
    std::vector<ComponentTotal> totals = SumComponentsAllMethod::Totals(Store(), streams);
    EXPECT_EQ(streams, 4);
    ASSERT_EQ(totals.size(), 6u);
    EXPECT_NEAR(totals[0].kgPerHour, 2920, 1e-6);
    EXPECT_EQ(totals[5].displayComponent, "Inerts");
    EXPECT_EQ(totals[5].kgPerHour, 0);
}

} // namespace
