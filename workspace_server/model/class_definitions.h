#pragma once

#include "workspace_server/model/data_type.h"
#include "workspace_server/model/model_types.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace workspace_server {

// The name every class has as its first attribute: an object's name.
inline constexpr std::string_view kDisplayNameAttribute = "DisplayName";
// The name of the view every class has when it defines no default view of its own.
inline constexpr std::string_view kDefaultViewName = "Default";

struct ClassInfo {
    ClassId id = 0;
    std::string name;
    std::string displayName;
    ClassId parentId = 0; // 0 for a root class
    bool isAbstract = false;
};

// What defines an attribute of a class; inherited by every class derived from it.
struct AttributeSpec {
    std::string name;
    std::string displayName; // the name when empty
    DataType type = DataType::String;
    bool isVector = false;   // multiplicity "n"
    std::string dimension;   // Real: the units dimension ("Pressure"); empty for none
    std::string enumeration; // Enum: the enumeration's name
    std::string targetClass; // Object: the class of the objects it may hold
    bool isTable = false;    // Object: its target is a table
    bool isDeprecated = false;
    bool isSystem = false;
    bool isAssociation = false;
    std::optional<int> columnPosition; // the column of a table class's vector attribute
    std::string description;
};

struct AttributeDefinition : AttributeSpec {
    AttributeId id = 0;
    ClassId classId = 0;
    std::string definingClass;

    std::string_view Multiplicity() const { return isVector ? "n" : "1"; }
};

// A named, ordered selection of a class's attributes.
struct ClassView {
    std::string name;
    std::string definingClass;
    bool isDefault = false;
    std::vector<std::string> attributes;
};

} // namespace workspace_server
