#pragma once

#include <string>
#include <vector>

namespace workspace_server {

// The part of an XMpLant plant model file that the import reads.

struct PlantAttribute {
    std::string name;
    std::string value;
    std::string units;
};

struct PlantNozzle {
    std::string id;
    std::string tagName;
    std::vector<PlantAttribute> attributes;
};

// An item with a tag and a component class: an equipment, an instrument or a piping
// component.
struct PlantItem {
    std::string id;
    std::string tagName;
    std::string componentClass;
    std::vector<PlantAttribute> attributes;
    std::vector<PlantNozzle> nozzles;
};

struct PlantConnection {
    std::string fromId;
    std::string toId;
};

struct PlantSegment {
    std::string id;
    std::string tagName;
    std::vector<PlantAttribute> attributes;
    std::vector<PlantItem> components; // in flow order
    std::vector<PlantConnection> connections;
};

struct PlantSystem {
    std::string id;
    std::string tagName;
    std::vector<PlantAttribute> attributes;
    std::vector<PlantSegment> segments;
};

struct PlantModel {
    std::string originatingSystem;
    std::vector<PlantItem> equipment;
    std::vector<PlantItem> instruments;
    std::vector<PlantSystem> systems;
    std::vector<std::string> warnings; // what the reader did not understand
};

} // namespace workspace_server
