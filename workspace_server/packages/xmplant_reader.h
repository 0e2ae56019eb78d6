#pragma once

#include "workspace_server/packages/plant_model.h"

#include <pugixml.hpp>
#include <string>
#include <string_view>

namespace workspace_server {

// Reads the plant model of an XMpLant file: root "PlantModel" with "PlantInformation",
// "Equipment" (with "Nozzle"s), "ProcessInstrument", "PipingNetworkSystem" with
// "PipingNetworkSegment"s holding "PipingComponent"s and "Connection"s, and the
// "GenericAttributes" of each. Geometry and presentation ("Position", "Extent",
// "Presentation", ...) are passed over in silence; any other element is a warning, never
// a failure. Element names are read without a namespace prefix. A text that is not XML
// or has another root is E_INVALIDARG (thrown as a service error).
class XMpLantReader {
public:
    static PlantModel Read(std::string_view text, const std::string& fileName);

private:
    explicit XMpLantReader(PlantModel& model) : model_(model) {}

    void ReadRoot(pugi::xml_node root);
    PlantItem ReadItem(pugi::xml_node node, bool withNozzles);
    PlantNozzle ReadNozzle(pugi::xml_node node);
    PlantSystem ReadSystem(pugi::xml_node node);
    PlantSegment ReadSegment(pugi::xml_node node);
    std::vector<PlantAttribute> ReadAttributes(pugi::xml_node node, const std::string& owner);
    void Unknown(pugi::xml_node node, const std::string& where);

    PlantModel& model_;
};

} // namespace workspace_server
