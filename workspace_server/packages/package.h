#pragma once

#include "workspace_server/model/attribute_value.h"

#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace workspace_server {

// A reference a value of a package holds: to another object of the package by its id,
// or to an object outside by name and class.
struct PackageReference {
    int object = 0; // package id; 0 for an object outside
    std::string name;
    std::string className;
};

struct PackageValue {
    std::string attribute;
    std::string caseName;
    std::optional<int> index;
    AttributeValue value; // its reference is in `reference`
    std::optional<PackageReference> reference;
};

struct PackageChange {
    std::string attribute;
    std::string caseName;
    std::optional<int> index;
    std::string user;
    std::string application;
    std::string computer;
    std::string changedAt;
    std::string newValue;
};

struct PackageFileContent {
    std::string fileName;
    std::int64_t size = 0;
    std::string sha256;
    bool included = false;
    pugi::xml_node chunks; // the "File" element: its "Chunk" children hold base64 text
};

struct PackageObject {
    int id = 0;
    std::string className;
    std::string name;
    std::string governingCase;
    std::vector<PackageValue> values;
    std::vector<PackageChange> history;
    std::optional<PackageFileContent> file;
};

struct PackageCase {
    std::string name;
    bool restricted = false;
    std::vector<int> members;
};

struct PackageContainer {
    int object = 0;
    std::vector<int> members;
};

// A package read and checked whole: every id it uses is declared once, every case a
// value names is listed, every number reads. Reading never touches a workspace.
struct Package {
    int formatVersion = 0;
    std::string fromWorkspace;
    std::string exported;
    std::string by;
    std::string description;
    std::vector<PackageCase> cases;
    std::vector<PackageObject> objects;
    std::vector<int> roots;
    std::vector<PackageContainer> containers;
    std::unique_ptr<pugi::xml_document> document;   // holds the file content until import
    std::unordered_map<int, std::size_t> positions; // object id: its place in `objects`

    // nullptr for an id the package does not hold.
    const PackageObject* Find(int id) const;

    // A text that is not a package (not XML, truncated, another root, a broken reference)
    // is E_INVALIDARG; a package of a newer format version STG_E_INVALIDHEADER. Failures
    // are thrown as service errors.
    static Package Read(std::string_view text);
};

} // namespace workspace_server
