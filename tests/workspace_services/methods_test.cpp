/*
 * Tests the built-in methods: which methods the catalog offers per class, the calculations run by
 * MethodRunner, and the Required attributes rule. The fixture takes the default case as the design
 * case for every value it reads or writes. It also subscribes a MessageSink to the workspace
 * events connection point, so messages the rule sends arrive in seen in order. Tests write inputs
 * straight into the store, run a method by name, and then check the returned Variant, the stored
 * result attribute, the history and the recorded messages. Refusal cases also check that a failed
 * run leaves the values, the history and the result untouched.
 */
#include "platform/numbers.h"
#include "platform/text.h"
#include "tests/workspace_services/folder_services_fixture.h"
#include "workspace_server/services/methods/method_catalog.h"
#include "workspace_server/services/methods/method_runner.h"
#include "workspace_server/services/methods/required_attributes_rule.h"
#include "workspace_server/storage/storage_error.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

using namespace workspace_server;

namespace {

using Texts = std::vector<std::string>;

// The workspace events a client's sink receives: dispatch number and the first text.
class MessageSink : public platform::IDispatchObject {
public:
    // Name lookup is not supported; events reach the sink by dispatch number only.
    HRESULT GetIDOfName(const std::string&, std::int32_t&) override { return E_NOTIMPL; }
    // Records the dispatch number with the first argument's text, or an empty string when there
    // are no arguments. Always returns S_OK.
    HRESULT Invoke(std::int32_t id, const std::vector<platform::Variant>& arguments,
                   platform::Variant*) override {
        seen.emplace_back(id, arguments.empty() ? std::string() : arguments.front().Text());
        return S_OK;
    }

    // Kept in arrival order, because tests compare the whole list at once.
    std::vector<std::pair<std::int32_t, std::string>> seen;
};

class MethodsTest : public test_support::FolderServicesFixture {
protected:
    void SetUp() override {
        FolderServicesFixture::SetUp();
        // Every helper below reads and writes in this case.
        design = Store().Cases().Default().id;
        std::shared_ptr<platform::IConnectionPoint> point;
        // ASSERT inside SetUp stops the test if the event interface cannot be found or subscribed
        // to.
        ASSERT_EQ(embedded->FindConnectionPoint(kWorkspaceEventsInterface, point), S_OK);
        ASSERT_EQ(point->Advise(sink, cookie), S_OK);
    }

    // Builds a new runner over the shared catalog for each call.
    HRESULT Run(Oid oid, const std::string& method, platform::Variant& result) {
        return MethodRunner(catalog).Run(workspace, oid, method, result);
    }

    // Writes directly through the store as Author, bypassing the method service.
    void SetReal(Oid oid, const char* attribute, double value, const char* unit) {
        Store().Attributes().Set(ValueKey{oid, attribute, design},
                                 AttributeValue::Real(value, unit), Author());
    }

    // Returns nullopt when the attribute has no value in the design case.
    std::optional<AttributeValue> Value(Oid oid, const char* attribute) {
        return Store().Attributes().Get(ValueKey{oid, attribute, design});
    }

    // Counts history entries across all attributes of the object, to prove a run recorded nothing.
    std::size_t HistoryCount(Oid oid) { return Store().History().ForObject(oid).size(); }

    MethodCatalog catalog;
    CaseId design = 0;
    std::shared_ptr<MessageSink> sink = std::make_shared<MessageSink>();
    std::uint32_t cookie = 0;
};

// --- the catalog ------------------------------------------------------------------------------

TEST_F(MethodsTest, TheMethodsOfAClassFollowItsDerivation) {
    struct Case {
        const char* className;
        Texts methods;
    };
    // The order of names matters because whole vectors are compared. Drum gets Vessel's method
    // through derivation, Compressor gets only the general rule, and both folder classes add
    // SumComponentsAll.
    const Case cases[] = {
        {"Vessel", {"Vessel volume", "Required attributes"}},
        {"Drum", {"Vessel volume", "Required attributes"}},
        {"CentrifugalPump", {"Pump hydraulic power", "Required attributes"}},
        {"Compressor", {"Required attributes"}},
        {"Folder", {"Required attributes", "SumComponentsAll"}},
        {"PbsV2Container", {"Required attributes", "SumComponentsAll"}},
    };
    for (const Case& c : cases) {
        Texts names;
        for (BuiltInMethod* method : catalog.ApplicableTo(Store().Classes(), c.className)) {
            names.push_back(method->Name());
        }
        EXPECT_EQ(names, c.methods) << c.className;
    }
    // Lookup ignores letter case, and a class name does not find a method.
    EXPECT_EQ(catalog.Find("VESSEL VOLUME"), catalog.Find("Vessel volume"));
    EXPECT_EQ(catalog.Find("Vessel"), nullptr);
}

// --- Vessel volume ----------------------------------------------------------------------------

TEST_F(MethodsTest, VesselVolumeIsACylinderWithTwoEllipticalHeadsInAnyUnits) {
    struct Case {
        double diameter;
        const char* diameterUnit;
        double tangentLength;
        const char* lengthUnit;
    };
    // pi / 4 * 2^2 * (6 + 2 / 3) m3: the same vessel measured three ways.
    const double expected = 20.944;
    const Case cases[] = {
        {2000, "mm", 6000, "mm"},
        {2, "m", 6, "m"},
        {2000 / 25.4, "in", 6000 / 304.8, "ft"},
    };
    Oid vessel = OidOf("V-101");
    for (const Case& c : cases) {
        SetReal(vessel, "Diameter", c.diameter, c.diameterUnit);
        SetReal(vessel, "TangentLength", c.tangentLength, c.lengthUnit);
        platform::Variant result;
        ASSERT_EQ(Run(vessel, "Vessel volume", result), S_OK) << LastError();
        ASSERT_EQ(result.Type(), platform::VarType::Double);
        EXPECT_DOUBLE_EQ(result.Double(), expected) << c.diameterUnit;
        std::optional<AttributeValue> volume = Value(vessel, "Volume");
        ASSERT_TRUE(volume);
        // The stored result is the rounded text with the unit m3.
        EXPECT_EQ(volume->data, "20.944");
        EXPECT_EQ(volume->unit, "m3");
    }
}

TEST_F(MethodsTest, AMethodRecordsItsChangeInTheHistoryUnderTheUser) {
    Oid vessel = OidOf("V-101");
    // Starting with no volume means the run below creates exactly one history entry.
    ASSERT_FALSE(Value(vessel, "Volume")) << "the demo leaves the volume to the method";
    platform::Variant result;
    ASSERT_EQ(Run(vessel, "Vessel volume", result), S_OK) << LastError();
    auto changes = Store().History().ForAttribute(HistoryFilter(vessel, "Volume", design));
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes.front().user, Author().user);
    EXPECT_EQ(changes.front().application, "Explorer");
    // The history text is the formatted result followed by " m3".
    EXPECT_EQ(changes.front().newValue, platform::FormatDouble(result.Double()) + " m3");
}

// --- Pump hydraulic power -----------------------------------------------------------------------

TEST_F(MethodsTest, PumpHydraulicPowerIsRhoGQH) {
    struct Case {
        double flow;
        const char* flowUnit;
        double density;
        const char* densityUnit;
        double head;
        const char* headUnit;
    };
    // 1000 kg/m3 * 9.80665 m/s2 * 100/3600 m3/s * 50 m = 13.620 kW, in SI and US units.
    const Case cases[] = {
        {100, "m3/h", 1000, "kg/m3", 50, "m"},
        {100 / (0.003785411784 * 60), "USgpm", 1000 / (0.45359237 / 0.028316846592), "lb/ft3",
         50000 / 304.8, "ft"},
    };
    Oid pump = OidOf("P-101A");
    for (const Case& c : cases) {
        SetReal(pump, "FlowRate", c.flow, c.flowUnit);
        SetReal(pump, "Density", c.density, c.densityUnit);
        SetReal(pump, "DifferentialHead", c.head, c.headUnit);
        platform::Variant result;
        ASSERT_EQ(Run(pump, "Pump hydraulic power", result), S_OK) << LastError();
        EXPECT_DOUBLE_EQ(result.Double(), 13.62) << c.flowUnit;
        EXPECT_EQ(Value(pump, "HydraulicPower")->data, "13.62");
        EXPECT_EQ(Value(pump, "HydraulicPower")->unit, "kW");
    }
}

TEST_F(MethodsTest, TheDemoPumpsHaveTheirInputs) {
    // Each demo pump carries all three inputs the calculation needs.
    for (const char* tag : {"P-101A", "P-201A", "P-302B"}) {
        platform::Variant result;
        EXPECT_EQ(Run(OidOf(tag), "Pump hydraulic power", result), S_OK) << tag << LastError();
    }
}

// --- refusals -----------------------------------------------------------------------------------

TEST_F(MethodsTest, AMethodOnTheWrongObjectOrWithMissingInputsChangesNothing) {
    Oid vessel = OidOf("V-101");
    Oid pump = OidOf("P-101A");
    struct Case {
        const char* what;
        std::function<void()> prepare;
        Oid oid;
        const char* method;
        HRESULT expected;
        const char* message;
    };
    auto clear = [&](Oid oid, const char* attribute) {
        Store().Attributes().Clear(ValueKey{oid, attribute, design}, Author());
    };
    auto set = [&](Oid oid, const char* attribute, AttributeValue value) {
        Store().Attributes().Set(ValueKey{oid, attribute, design}, value, Author());
    };
    // Each case prepares the store, then runs one method and expects a code and a fragment of the
    // error text.
    const Case cases[] = {
        {"a pump's volume", [] {}, pump, "Vessel volume", E_INVALIDARG, "runs on objects of"},
        {"a vessel's power", [] {}, vessel, "Pump hydraulic power", E_INVALIDARG, "is a Drum"},
        {"the root folder", [] {}, 0, "Vessel volume", E_INVALIDARG, "runs on objects of"},
        {"an unknown method", [] {}, vessel, "Vessel weight", E_INVALIDARG,
         "There is no method named 'Vessel weight'"},
        {"an unknown object", [] {}, 999999, "Vessel volume", DB_E_NOTFOUND, "999999"},
        {"no diameter", [&] { clear(vessel, "Diameter"); }, vessel, "Vessel volume", E_FAIL,
         "Diameter has no value in the case 'Design'"},
        {"a length to be decided",
         [&] {
             SetReal(vessel, "Diameter", 2000, "mm");
             set(vessel, "TangentLength", AttributeValue::Substituted("TBD", "mm"));
         },
         vessel, "Vessel volume", E_FAIL, "Tangent Length is 'TBD'"},
        {"a zero diameter", [&] { SetReal(vessel, "Diameter", 0, "mm"); }, vessel, "Vessel volume",
         E_FAIL, "Diameter is not greater than zero"},
        {"no head", [&] { clear(pump, "DifferentialHead"); }, pump, "Pump hydraulic power", E_FAIL,
         "Differential Head has no value"},
        {"the clone has no flow", [] {}, OidOf("P-102C"), "Pump hydraulic power", E_FAIL,
         "Flow Rate has no value"},
    };
    for (const Case& c : cases) {
        // Preparing first means the snapshot already holds the prepared state, so only changes
        // made by the method itself can show up.
        c.prepare();
        // Root and unknown objects have no values to snapshot, and the check after the run is
        // skipped for them.
        auto before = c.oid > 0 && Exists(c.oid) ? Values(c.oid) : decltype(Values(0)){};
        std::size_t history = c.oid > 0 && Exists(c.oid) ? HistoryCount(c.oid) : 0;
        // Starts as 7 so the test can show that a failed run empties the result.
        platform::Variant result(7);
        EXPECT_EQ(Run(c.oid, c.method, result), c.expected) << c.what;
        std::string error = LastError(); // double quotes come as apostrophes
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
        EXPECT_TRUE(result.IsEmpty()) << c.what;
        if (c.oid > 0 && Exists(c.oid)) {
            EXPECT_EQ(Values(c.oid), before) << c.what;
            EXPECT_EQ(HistoryCount(c.oid), history) << c.what;
        }
    }
}

TEST_F(MethodsTest, MethodsNeedAnOpenWorkspace) {
    Oid vessel = OidOf("V-101");
    // Closing succeeds, after which the runner reports E_FAIL with "not open".
    ASSERT_EQ(embedded->Close(), S_OK);
    platform::Variant result;
    EXPECT_EQ(Run(vessel, "Vessel volume", result), E_FAIL);
    EXPECT_NE(LastError().find("not open"), std::string::npos);
}

// --- the rule "Required attributes" -------------------------------------------------------------

TEST_F(MethodsTest, TheRuleReportsEmptyAttributesThroughTheEvents) {
    // The pump gets three inputs, and the pipe sits in both Check Lines and Check. The rule counts
    // four objects, the drum, pump, pipe and flange: folders are not counted and the pipe is
    // counted once.
    Oid check = Make("Folder", "Check", {Root()});
    Oid drum = Make("Drum", "V-900", {check});
    Oid pump = Make("CentrifugalPump", "P-900", {check});
    SetReal(pump, "DesignPressure", 1000, "kPag");
    SetReal(pump, "DesignTemperature", 40, "degC");
    SetReal(pump, "FlowRate", 12, "m3/h");
    Oid lines = Make("Folder", "Check Lines", {check});
    Oid pipe = Make("Pipe", "L-900", {lines, check});
    Make("Flange", "FL-900", {pipe});
    std::size_t history = HistoryCount(drum);

    platform::Variant result;
    ASSERT_EQ(Run(check, "Required attributes", result), S_OK) << LastError();
    ASSERT_EQ(result.Type(), platform::VarType::Int32);
    // Four incomplete objects: three with required attributes missing, plus the pump, which has
    // only warnings.
    EXPECT_EQ(result.Int(), 4);
    // Order: a start status, the errors, the warnings, then a closing status.
    const std::vector<std::pair<std::int32_t, std::string>> expected = {
        {kOnStatusMessage, "Checking required attributes of 4 objects..."},
        {kOnErrorMessage, "Required attributes are empty on 3 objects:\n"
                          "V-900 (Drum): Design Pressure, Design Temperature, Diameter, Tangent "
                          "Length\n"
                          "L-900 (Pipe): Nominal Bore, Design Pressure, Design Temperature\n"
                          "FL-900 (Flange): Nominal Bore"},
        {kOnWarningMessage, "Attributes that should be filled in are empty on 4 objects:\n"
                            "V-900 (Drum): Service, Material\n"
                            "P-900 (Centrifugal Pump): Service, Material\n"
                            "L-900 (Pipe): Piping Class, Fluid Code\n"
                            "FL-900 (Flange): Material Code"},
        {kOnStatusMessage, "Required attributes: 4 objects checked, 4 incomplete"},
    };
    EXPECT_EQ(sink->seen, expected);
    // Running the rule adds nothing to the history.
    EXPECT_EQ(HistoryCount(drum), history) << "a rule changes nothing";
}

TEST_F(MethodsTest, ACompleteObjectGivesOnlyStatusMessages) {
    platform::Variant result;
    ASSERT_EQ(Run(OidOf("P-101A"), "Required attributes", result), S_OK) << LastError();
    // P-101A is complete, so only the two status messages are sent.
    EXPECT_EQ(result.Int(), 0);
    const std::vector<std::pair<std::int32_t, std::string>> expected = {
        {kOnStatusMessage, "Checking required attributes of 1 object..."},
        {kOnStatusMessage, "Required attributes: 1 object checked, 0 incomplete"},
    };
    EXPECT_EQ(sink->seen, expected);
}

TEST_F(MethodsTest, APipeIsCheckedWithItsComponents) {
    platform::Variant result;
    ASSERT_EQ(Run(OidOf("100-P-001-150-A1"), "Required attributes", result), S_OK) << LastError();
    EXPECT_EQ(result.Int(), 0);
    ASSERT_FALSE(sink->seen.empty());
    // Checking a pipe also covers its components, seven objects in all.
    EXPECT_EQ(sink->seen.front().second, "Checking required attributes of 7 objects...");
    EXPECT_EQ(sink->seen.back().second, "Required attributes: 7 objects checked, 0 incomplete");
}

TEST_F(MethodsTest, LongFindingsAreCutAfterTwentyObjects) {
    Oid many = Make("Folder", "Many", {Root()});
    // Service and Material are filled in, so each drum lacks only required attributes and no
    // warning is sent.
    for (int i = 1; i <= 25; ++i) {
        Oid drum = Make("Drum", platform::Format("V-%d", 950 + i), {many});
        Store().Attributes().Set(ValueKey{drum, "Service", design}, AttributeValue::Text("Spare"),
                                 Author());
        Store().Attributes().Set(ValueKey{drum, "Material", design}, AttributeValue::Text("CS"),
                                 Author());
    }
    platform::Variant result;
    ASSERT_EQ(Run(many, "Required attributes", result), S_OK) << LastError();
    EXPECT_EQ(result.Int(), 25);
    ASSERT_EQ(sink->seen.size(), 3u) << "no warnings: service and material are filled in";
    const std::string& error = sink->seen.at(1).second;
    EXPECT_EQ(sink->seen.at(1).first, kOnErrorMessage);
    // Newlines are one after the header, one between each pair of the kListedObjects entries
    // listed, and one before the remainder line, which makes kListedObjects + 1. With twenty
    // listed out of 25 drums, the remainder reads "...and 5 more".
    EXPECT_EQ(std::count(error.begin(), error.end(), '\n'),
              static_cast<long>(RequiredAttributesRule::kListedObjects) + 1);
    EXPECT_TRUE(error.ends_with("\n...and 5 more")) << error;
}

TEST_F(MethodsTest, TheRuleOverTheWholeWorkspaceFindsTheDemosGaps) {
    platform::Variant result;
    // OID 0 runs the rule over the whole workspace.
    ASSERT_EQ(Run(0, "Required attributes", result), S_OK) << LastError();
    EXPECT_GT(result.Int(), 0);
    bool sawDrum = false;
    for (const auto& [id, text] : sink->seen) {
        sawDrum = sawDrum || (id == kOnErrorMessage &&
                              text.find("V-302 (Drum): Design Temperature") != std::string::npos);
    }
    EXPECT_TRUE(sawDrum) << "the colleague's sample drum has no design temperature yet";
}

} // namespace
