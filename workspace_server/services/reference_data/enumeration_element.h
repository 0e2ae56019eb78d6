#pragma once

#include <pugixml.hpp>
#include <string>

namespace workspace_server {

struct Enumeration;

// The XML of one enumeration as the enumeration services answer it:
// <Enumeration Name="FluidCode"><Option Option="P" IsExtension="False"/>...</Enumeration>
class EnumerationElement {
public:
    static void Append(pugi::xml_node parent, const Enumeration& enumeration);
    // The element alone, as text.
    static std::string Text(const Enumeration& enumeration);
};

} // namespace workspace_server
