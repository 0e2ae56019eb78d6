#pragma once

#include <string>
#include <string_view>

namespace workspace_server {

// Which of our classes an XMpLant ComponentClass becomes.
struct ClassChoice {
    std::string className;
    bool isFallback = false; // nothing matched: the kind's general class, with a warning
};

// Equipment: known names first ("CentrifugalPump", "HorizontalDrum", ...), then the
// family a word of the name gives ("...Pump", "...Exchanger", "...Compressor"), else
// "Vessel" as the fallback.
ClassChoice EquipmentClass(std::string_view componentClass);
// Instruments: "FlowController", "PressureTransmitter", ..., else "Instrument".
ClassChoice InstrumentClass(std::string_view componentClass);
// Piping components: "Flange", "GateValve", "Reducer", "PipeSpool"; other valves fall
// back to "GateValve", anything else to "PipeSpool".
ClassChoice PipingComponentClass(std::string_view componentClass);

// An XMpLant generic attribute name as the name of one of our attributes: known synonyms
// ("NominalDiameter" is "NominalBore"), else the name itself. Names compare without
// letter case, blanks, "_" and "-".
std::string AttributeSynonym(std::string_view name, bool forPipeComponent);
// The key names compare by.
std::string NormalizedName(std::string_view name);

// A unit as XMpLant files write it ("bar(g)", "Celsius", "Millimetre") as the name of a
// unit of the catalog; the text itself when it is no known synonym.
std::string UnitSynonym(std::string_view units);

} // namespace workspace_server
