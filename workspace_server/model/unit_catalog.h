#pragma once

#include "workspace_server/storage/database.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace workspace_server {

// A unit of measure: its stable name ("degC"), the text shown for it ("°C") and its
// conversion to the base unit of its dimension: base = value * factor + offset.
struct Unit {
    std::string name;
    std::string displayName;
    std::string dimension;
    double factor = 1;
    double offset = 0;
};

double ToBaseUnit(double value, const Unit& unit);
double FromBaseUnit(double value, const Unit& unit);

// The dimensions, units and unit sets of a workspace, read once and kept in memory.
// A unit set ("SI", "US") names one unit per dimension, the one values are shown in.
class UnitCatalog {
public:
    explicit UnitCatalog(Database& database);
    UnitCatalog(const UnitCatalog&) = delete;
    UnitCatalog& operator=(const UnitCatalog&) = delete;

    void DefineDimension(std::string_view name, std::string_view baseUnit);
    void DefineUnit(const Unit& unit);
    // Pairs of dimension and unit name.
    void DefineUnitSet(std::string_view name,
                       const std::vector<std::pair<std::string, std::string>>& units);

    // Makes the set show the dimension in the unit (by name). Throws DB_E_NOTFOUND when
    // the set is unknown or the unit is not one of the dimension's.
    void SetUnitFor(std::string_view unitSet, std::string_view dimension,
                    std::string_view unitName);

    std::vector<std::string> Dimensions();
    std::vector<std::string> UnitSetNames();
    // By name first, then by display name; names compare exactly. nullptr when unknown.
    const Unit* FindUnit(std::string_view nameOrDisplayName);
    std::vector<const Unit*> UnitsOf(std::string_view dimension);
    // The unit the set shows the dimension in; nullptr when the set or dimension is unknown.
    const Unit* UnitFor(std::string_view unitSet, std::string_view dimension);

    // The value in the other unit; nothing when a unit is unknown or the two measure
    // different dimensions.
    std::optional<double> Convert(double value, std::string_view from, std::string_view to);

private:
    void EnsureLoaded();
    std::int64_t DimensionId(std::string_view name);

    Database& database_;
    bool loaded_ = false;
    std::vector<std::string> dimensions_;
    std::vector<std::unique_ptr<Unit>> units_;
    std::vector<std::string> unitSetNames_;
    std::map<std::pair<std::string, std::string>, const Unit*> unitSets_; // lower-case keys
};

} // namespace workspace_server
