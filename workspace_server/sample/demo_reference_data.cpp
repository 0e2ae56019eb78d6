/*
 * Builds the demo's reference data in a fixed order. First it adds the "FG" and "HO" options to
 * the "FluidCode" enumeration and writes them on two pieces of equipment. Next it adds extension
 * UO and display components and replaces the whole component mapping. Last it creates one process
 * stream per entry of a static table, each with a component-flow table and a summed total.
 * Equipment is found by tag in the map given at construction, and `at()` throws std::out_of_range
 * for a missing tag, so the map must hold "E-301", "COL-301" and every from/to tag of the stream
 * table.
 */
#include "workspace_server/sample/demo_reference_data.h"

#include "workspace_server/model/workspace_store.h"

#include <vector>

namespace workspace_server {

namespace {

// One row of a stream's component-flow table: a UO component name and its mass flow, written with
// the unit "kg/h".
struct ComponentFlow {
    const char* component;
    double kgPerHour;
};

// One demo stream: `from` and `to` are equipment tags looked up in `equipment_`, and `fluid` is
// written as the stream's FluidCode.
struct Stream {
    const char* name;
    const char* fluid;
    const char* from;
    const char* to;
    double pressure;    // kPa g
    double temperature; // °C
    std::vector<ComponentFlow> flows;
};

// A function-local static, built once on first call and returned by const reference, so each call
// walks the same four streams without copying them.
const std::vector<Stream>& Streams() {
    static const std::vector<Stream> streams = {
        {"S-101 Feed",
         "HC",
         "T-101",
         "P-101A",
         5,
         25,
         {{"Ethane", 120},
          {"Propane", 2450},
          {"n-Butane", 3100},
          {"Water", 40},
          {"Hydrogen Sulfide", 15}}},
        {"S-201 Reactor Effluent",
         "HC",
         "V-201",
         "E-201",
         4600,
         360,
         {{"Methane", 850},
          {"Ethane", 640},
          {"Propane", 1980},
          {"n-Butane", 2200},
          {"i-Butane", 560},
          {"Hydrogen Sulfide", 310}}},
        {"S-202 Recycle Gas",
         "FG",
         "V-202",
         "C-201",
         4300,
         55,
         {{"Methane", 1450},
          {"Ethane", 380},
          {"Propane", 95},
          {"Hydrogen Sulfide", 42},
          {"Nitrogen", 60}}},
        {"S-301 Stabiliser Overhead",
         "FG",
         "COL-301",
         "E-302",
         1100,
         95,
         {{"Methane", 620},
          {"Ethane", 540},
          {"Propane", 880},
          {"i-Butane", 210},
          {"n-Pentane", 75},
          {"Water", 12}}},
    };
    return streams;
}

} // namespace

// The enumeration extensions are added before the streams that use them are written: "FG" is the
// FluidCode of two streams, and "i-Butane" and "n-Pentane" appear in their flows.
void DemoReferenceData::Build(Oid streamFolder) {
    MakeFluidCodes();
    MakeComponents();
    MakeStreams(streamFolder);
}

// "FG" (fuel gas) and "HO" (hot oil) were typed in by users; the streams use "FG" too.
void DemoReferenceData::MakeFluidCodes() {
    CaseId design = store_.Cases().Get("Design").id;
    CaseId operating = store_.Cases().Get("Operating").id;
    store_.Enumerations().AddExtension("FluidCode", "FG");
    store_.Enumerations().AddExtension("FluidCode", "HO");
    // The same values are written in both cases: E-301's shell side gets the extension "HO", and
    // COL-301 gets a three-element vector that includes "FG".
    for (CaseId caseId : {design, operating}) {
        store_.Attributes().Set(ValueKey{equipment_.at("E-301"), "ShellSideFluid", caseId},
                                AttributeValue::Text("HO"), author_);
        store_.Attributes().SetVector(
            equipment_.at("COL-301"), "SideDrawFluids", caseId,
            {AttributeValue::Text("HC"), AttributeValue::Text("FG"), AttributeValue::Text("W")},
            author_);
    }
}

void DemoReferenceData::MakeComponents() {
    EnumerationStore& enumerations = store_.Enumerations();
    for (const char* extension : {"i-Butane", "n-Pentane"}) {
        enumerations.AddExtension(ComponentMappingStore::kUOComponents, extension);
    }
    // "Inerts" is added as a display component so that Nitrogen can be mapped to it below.
    enumerations.AddExtension(ComponentMappingStore::kDisplayComponents, "Inerts");
    // Carbon Dioxide stays unmapped: nothing in the demo streams carries it.
    store_.ComponentMappings().Replace({{"Methane", "C1"},
                                        {"Ethane", "C2"},
                                        {"Propane", "C3+"},
                                        {"n-Butane", "C3+"},
                                        {"i-Butane", "C3+"},
                                        {"n-Pentane", "C3+"},
                                        {"Water", "H2O"},
                                        {"Hydrogen Sulfide", "Acid Gas"},
                                        {"Nitrogen", "Inerts"}});
}

// Every stream and its values are written in the case "Design" only.
void DemoReferenceData::MakeStreams(Oid folder) {
    CaseId design = store_.Cases().Get("Design").id;
    for (const Stream& stream : Streams()) {
        Oid oid = store_.Objects().Create(NewObject{"ProcessStream", stream.name}, author_);
        store_.Folders().Add(folder, oid);
        // The lambda captures `oid` by reference, so each call writes to the stream created in
        // this iteration.
        auto set = [&](const char* attribute, const AttributeValue& value) {
            store_.Attributes().Set(ValueKey{oid, attribute, design}, value, author_);
        };
        set("FluidCode", AttributeValue::Text(stream.fluid));
        set("Pressure", AttributeValue::Real(stream.pressure, "kPag"));
        set("Temperature", AttributeValue::Real(stream.temperature, "degC"));
        set("FromEquipment", AttributeValue::Reference(equipment_.at(stream.from)));
        set("ToEquipment", AttributeValue::Reference(equipment_.at(stream.to)));
        // The flow table is not filed in a folder; it is reached only through the stream's
        // "ComponentFlows" reference.
        Oid table = store_.Objects().Create(
            NewObject{"ComponentFlowTable", std::string(stream.name) + " Component Flows"},
            author_);
        std::vector<std::vector<AttributeValue>> rows;
        // The total is summed while the rows are built; for S-101 it is 120 + 2450 + 3100 + 40 +
        // 15 = 5725 kg/h.
        double total = 0;
        for (const ComponentFlow& flow : stream.flows) {
            rows.push_back({AttributeValue::Text(flow.component),
                            AttributeValue::Real(flow.kgPerHour, "kg/h")});
            total += flow.kgPerHour;
        }
        // The rows are written before the stream's reference to the table is set.
        store_.Tables().Write(table, design, rows, author_);
        set("ComponentFlows", AttributeValue::Reference(table));
        set("TotalMassFlow", AttributeValue::Real(total, "kg/h"));
    }
}

} // namespace workspace_server
