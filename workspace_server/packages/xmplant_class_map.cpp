/*
 * Maps XMpLant component class, attribute and unit names to the workspace's names through fixed
 * tables. Class and attribute names are first normalized by NormalizedName and then matched
 * exactly with Lookup. The equipment and piping maps then fall back to substring tests, and a
 * result marked isFallback tells the importer that no specific match was found. Units are only
 * lowercased before lookup, so their keys keep blanks and punctuation.
 */
#include "workspace_server/packages/xmplant_class_map.h"

#include "platform/text.h"

#include <utility>

namespace workspace_server {

namespace {

using Pair = std::pair<const char*, const char*>;

// Keys are normalized names.
constexpr Pair kEquipment[] = {
    {"centrifugalpump", "CentrifugalPump"},
    {"pump", "CentrifugalPump"},
    {"reciprocatingpump", "ReciprocatingPump"},
    {"positivedisplacementpump", "ReciprocatingPump"},
    {"vessel", "Vessel"},
    {"pressurevessel", "Vessel"},
    {"drum", "Drum"},
    {"horizontaldrum", "Drum"},
    {"verticaldrum", "Drum"},
    {"tank", "Tank"},
    {"storagetank", "Tank"},
    {"column", "Column"},
    {"tower", "Column"},
    {"distillationcolumn", "Column"},
    {"shellandtubeexchanger", "ShellAndTubeExchanger"},
    {"shellandtubeheatexchanger", "ShellAndTubeExchanger"},
    {"heatexchanger", "HeatExchanger"},
    {"aircooler", "AirCooler"},
    {"aircooledheatexchanger", "AirCooler"},
    {"compressor", "Compressor"},
    {"centrifugalcompressor", "Compressor"},
    {"reciprocatingcompressor", "Compressor"},
    {"motor", "Motor"},
    {"electricmotor", "Motor"},
};

// Words of a class name that tell its family, in the order they are tried.
constexpr Pair kEquipmentFamilies[] = {
    {"pump", "Pump"},
    {"compressor", "Compressor"},
    {"blower", "Compressor"},
    {"cooler", "AirCooler"},
    {"exchanger", "HeatExchanger"},
    {"heater", "HeatExchanger"},
    {"column", "Column"},
    {"tower", "Column"},
    {"drum", "Drum"},
    {"tank", "Tank"},
    {"vessel", "Vessel"},
    {"separator", "Vessel"},
    {"motor", "Motor"},
};

constexpr Pair kInstruments[] = {
    {"flowcontroller", "FlowController"},
    {"flowindicatingcontroller", "FlowController"},
    {"fic", "FlowController"},
    {"pressuretransmitter", "PressureTransmitter"},
    {"pt", "PressureTransmitter"},
    {"temperatureelement", "TemperatureElement"},
    {"te", "TemperatureElement"},
    {"leveltransmitter", "LevelTransmitter"},
    {"lt", "LevelTransmitter"},
    {"instrument", "Instrument"},
};

constexpr Pair kPipingComponents[] = {
    {"flange", "Flange"},
    {"weldneckflange", "Flange"},
    {"sliponflange", "Flange"},
    {"blindflange", "Flange"},
    {"gatevalve", "GateValve"},
    {"reducer", "Reducer"},
    {"concentricreducer", "Reducer"},
    {"eccentricreducer", "Reducer"},
    {"pipe", "PipeSpool"},
    {"pipespool", "PipeSpool"},
    {"spool", "PipeSpool"},
};

// Values are workspace attribute names; for pipe components, AttributeSynonym handles "material"
// and "materialofconstruction" before this table is consulted.
constexpr Pair kAttributeSynonyms[] = {
    {"nominaldiameter", "NominalBore"},
    {"nominalsize", "NominalBore"},
    {"materialofconstruction", "Material"},
    {"model", "ModelNumber"},
    {"capacity", "FlowRate"},
    {"ratedflow", "FlowRate"},
    {"insidediameter", "Diameter"},
    {"pipingspec", "PipingClass"},
    {"fluid", "FluidCode"},
    {"pressurerating", "Rating"},
    {"numberoftrays", "NumberOfTrays"},
};

// Keys are lowercased but not stripped, so "Bar G" matches "bar g" while "BarG" matches nothing
// here. Both "bar(g)" and plain "bar" lead to the gauge unit "barg".
constexpr Pair kUnitSynonyms[] = {
    {"bar(g)", "barg"},         {"bar g", "barg"},    {"bar", "barg"},
    {"kpa(g)", "kPag"},         {"kpa g", "kPag"},    {"kpa", "kPag"},
    {"psi(g)", "psig"},         {"psi", "psig"},      {"celsius", "degC"},
    {"degree celsius", "degC"}, {"deg c", "degC"},    {"c", "degC"},
    {"fahrenheit", "degF"},     {"deg f", "degF"},    {"kelvin", "K"},
    {"millimetre", "mm"},       {"millimeter", "mm"}, {"inch", "in"},
    {"kilogram", "kg"},         {"pound", "lb"},      {"kilowatt", "kW"},
    {"m3/hr", "m3/h"},          {"m³/h", "m3/h"},     {"gpm", "USgpm"},
};

// A linear scan with exact comparison: the first pair whose key equals the given key wins, and
// nullptr means there is no entry.
const char* Lookup(const auto& table, std::string_view key) {
    for (const Pair& pair : table) {
        if (key == pair.first) {
            return pair.second;
        }
    }
    return nullptr;
}

} // namespace

// Drops every blank, underscore and hyphen, then lowercases ASCII letters: "Shell_and-Tube
// Exchanger" becomes "shellandtubeexchanger".
std::string NormalizedName(std::string_view name) {
    std::string key;
    for (char c : name) {
        if (c != ' ' && c != '_' && c != '-') {
            key += c;
        }
    }
    return platform::ToLowerAscii(key);
}

ClassChoice EquipmentClass(std::string_view componentClass) {
    std::string key = NormalizedName(componentClass);
    if (const char* found = Lookup(kEquipment, key)) {
        return {found, false};
    }
    // Family words are tested as substrings in table order, so the first word found decides.
    // "OilCoolerExchanger" normalizes to "oilcoolerexchanger", contains "cooler" before
    // "exchanger" is tried, and becomes AirCooler.
    for (const Pair& family : kEquipmentFamilies) {
        if (key.find(family.first) != std::string::npos) {
            return {family.second, false};
        }
    }
    // With no exact or family match the result is the general Vessel class, flagged so the
    // importer warns.
    return {"Vessel", true};
}

ClassChoice InstrumentClass(std::string_view componentClass) {
    // Instruments have only exact matches; there is no substring step.
    if (const char* found = Lookup(kInstruments, NormalizedName(componentClass))) {
        return {found, false};
    }
    return {"Instrument", true};
}

ClassChoice PipingComponentClass(std::string_view componentClass) {
    std::string key = NormalizedName(componentClass);
    if (const char* found = Lookup(kPipingComponents, key)) {
        return {found, false};
    }
    // The substring tests run in this order, so "FlangedValve" (normalized "flangedvalve") becomes
    // a non-fallback Flange, not a fallback GateValve.
    if (key.find("flange") != std::string::npos) {
        return {"Flange", false};
    }
    if (key.find("reducer") != std::string::npos) {
        return {"Reducer", false};
    }
    if (key.find("valve") != std::string::npos) {
        return {"GateValve", true}; // our only valve class: the user is told
    }
    return {"PipeSpool", true};
}

std::string AttributeSynonym(std::string_view name, bool forPipeComponent) {
    std::string key = NormalizedName(name);
    // For pipe components both spellings map to MaterialCode ahead of the table, which would
    // otherwise give Material for "materialofconstruction".
    if (forPipeComponent && (key == "material" || key == "materialofconstruction")) {
        return "MaterialCode";
    }
    if (const char* found = Lookup(kAttributeSynonyms, key)) {
        return found;
    }
    // Unmatched names are returned as written, not normalized; the importer's Definition
    // normalizes again when it compares.
    return std::string(name);
}

std::string UnitSynonym(std::string_view units) {
    // The text is only lowercased: "Bar(g)" becomes "bar(g)" and maps to "barg". Unknown units
    // come back unchanged, in their original case.
    if (const char* found = Lookup(kUnitSynonyms, platform::ToLowerAscii(units))) {
        return found;
    }
    return std::string(units);
}

} // namespace workspace_server
