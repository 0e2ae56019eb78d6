/*
 * Keeps a workspace's dimensions, units and unit sets in memory, filled from the database on first
 * use and then updated alongside each insert. Every public method calls EnsureLoaded first
 * (Convert does so through FindUnit), so the tables are read once. The Define methods and
 * SetUnitFor write the row first and update the cached vectors and map only after the write
 * returns. Units are held by unique_ptr, so the Unit pointers handed out by FindUnit, UnitsOf and
 * UnitFor, and those stored in unitSets_, stay valid when units_ grows. Conversion goes through
 * the dimension's base unit, using each unit's factor and offset.
 */
#include "workspace_server/model/unit_catalog.h"

#include "platform/text.h"
#include "workspace_server/storage/storage_error.h"
#include "workspace_server/storage/transaction.h"

#include <algorithm>

namespace workspace_server {

// Example: a unit with factor 1000 and offset 0 turns 2.5 into the base value 2500.
double ToBaseUnit(double value, const Unit& unit) {
    return value * unit.factor + unit.offset;
}

// The inverse of ToBaseUnit; the factor must not be zero, which DefineUnit enforces for the units
// it adds.
double FromBaseUnit(double value, const Unit& unit) {
    return (value - unit.offset) / unit.factor;
}

UnitCatalog::UnitCatalog(Database& database) : database_(database) {}

void UnitCatalog::EnsureLoaded() {
    if (loaded_) {
        return;
    }
    // Dimensions, units and sets are read in id order, so the cached lists keep definition order.
    Query dimensions = database_.Prepare("SELECT name FROM unit_dimensions ORDER BY id");
    while (dimensions.Step()) {
        dimensions_.push_back(dimensions.Text(0));
    }
    // Units are loaded before set entries because each entry is resolved by unit name against
    // units_.
    Query units = database_.Prepare(
        "SELECT u.name, u.display_name, d.name, u.factor, u.base_offset FROM units u "
        "JOIN unit_dimensions d ON d.id = u.dimension_id ORDER BY u.id");
    while (units.Step()) {
        units_.push_back(std::make_unique<Unit>(
            Unit{units.Text(0), units.Text(1), units.Text(2), units.Double(3), units.Double(4)}));
    }
    Query sets = database_.Prepare("SELECT name FROM unit_sets ORDER BY id");
    while (sets.Step()) {
        unitSetNames_.push_back(sets.Text(0));
    }
    Query entries = database_.Prepare(
        "SELECT s.name, d.name, u.name FROM unit_set_entries e "
        "JOIN unit_sets s ON s.id = e.unit_set_id "
        "JOIN unit_dimensions d ON d.id = e.dimension_id JOIN units u ON u.id = e.unit_id");
    // An entry whose unit name is not in units_ is skipped. Keys are lower-cased so UnitFor finds
    // them in any letter case.
    while (entries.Step()) {
        std::string unitName = entries.Text(2);
        auto unit = std::find_if(units_.begin(), units_.end(),
                                 [&](const auto& u) { return u->name == unitName; });
        if (unit != units_.end()) {
            unitSets_[{platform::ToLowerAscii(entries.Text(0)),
                       platform::ToLowerAscii(entries.Text(1))}] = unit->get();
        }
    }
    // loaded_ is set only after all four queries have finished.
    loaded_ = true;
}

// Asks the database because dimension ids are not cached; an unknown name throws DB_E_NOTFOUND.
std::int64_t UnitCatalog::DimensionId(std::string_view name) {
    auto id = database_.QueryInt64("SELECT id FROM unit_dimensions WHERE name = ?", {name});
    if (!id) {
        throw StorageError(DB_E_NOTFOUND,
                           "There is no units dimension named \"" + std::string(name) + "\".");
    }
    return *id;
}

void UnitCatalog::DefineDimension(std::string_view name, std::string_view baseUnit) {
    EnsureLoaded();
    database_.Execute("INSERT INTO unit_dimensions (name, base_unit) VALUES (?, ?)",
                      {name, baseUnit});
    dimensions_.emplace_back(name);
}

void UnitCatalog::DefineUnit(const Unit& unit) {
    EnsureLoaded();
    // A zero factor is refused because FromBaseUnit divides by it.
    if (unit.factor == 0) {
        throw StorageError(E_INVALIDARG, "The unit \"" + unit.name + "\" needs a factor.");
    }
    // DimensionId is evaluated before Execute runs, so an unknown dimension throws before any row
    // is written. An empty display name is stored as the name, and the cached copy below gets the
    // same substitution so memory and database agree.
    database_.Execute("INSERT INTO units (dimension_id, name, display_name, factor, base_offset) "
                      "VALUES (?, ?, ?, ?, ?)",
                      {DimensionId(unit.dimension), unit.name,
                       unit.displayName.empty() ? unit.name : unit.displayName, unit.factor,
                       unit.offset});
    auto stored = std::make_unique<Unit>(unit);
    if (stored->displayName.empty()) {
        stored->displayName = stored->name;
    }
    units_.push_back(std::move(stored));
}

void UnitCatalog::DefineUnitSet(std::string_view name,
                                const std::vector<std::pair<std::string, std::string>>& units) {
    EnsureLoaded();
    Transaction transaction(database_);
    database_.Execute("INSERT INTO unit_sets (name) VALUES (?)", {name});
    std::int64_t setId = database_.LastInsertId();
    // Pairs are collected here and put into unitSets_ only after Commit, so a unit that fails the
    // check throws while the in-memory set and names are unchanged.
    std::vector<std::pair<std::string, const Unit*>> added;
    for (const auto& [dimension, unitName] : units) {
        // FindUnit also accepts a display name, but the insert uses unit->name, so the stored
        // entry always refers to the stable name.
        const Unit* unit = FindUnit(unitName);
        if (!unit || !platform::IEquals(unit->dimension, dimension)) {
            throw StorageError(DB_E_NOTFOUND, "There is no unit \"" + unitName +
                                                  "\" of the dimension \"" + dimension + "\".");
        }
        // The dimension id comes from the unit's own row, which the check above has matched
        // against the given dimension without regard to letter case.
        database_.Execute(
            "INSERT INTO unit_set_entries (unit_set_id, dimension_id, unit_id) "
            "SELECT ?, d.id, u.id FROM units u JOIN unit_dimensions d ON d.id = u.dimension_id "
            "WHERE u.name = ?",
            {setId, unit->name});
        added.emplace_back(platform::ToLowerAscii(dimension), unit);
    }
    transaction.Commit();
    unitSetNames_.emplace_back(name);
    for (const auto& [dimension, unit] : added) {
        unitSets_[{platform::ToLowerAscii(name), dimension}] = unit;
    }
}

void UnitCatalog::SetUnitFor(std::string_view unitSet, std::string_view dimension,
                             std::string_view unitName) {
    EnsureLoaded();
    auto setId = database_.QueryInt64("SELECT id FROM unit_sets WHERE name = ?", {unitSet});
    if (!setId) {
        throw StorageError(DB_E_NOTFOUND,
                           "There is no unit set named \"" + std::string(unitSet) + "\".");
    }
    // Unlike DefineUnitSet, this matches only the stable name, exactly; a display name is not
    // accepted.
    auto unit = std::find_if(units_.begin(), units_.end(),
                             [&](const auto& u) { return u->name == unitName; });
    if (unit == units_.end() || !platform::IEquals((*unit)->dimension, dimension)) {
        throw StorageError(DB_E_NOTFOUND, "There is no unit \"" + std::string(unitName) +
                                              "\" of the dimension \"" + std::string(dimension) +
                                              "\".");
    }
    // The dimension is taken from the unit's row, not from the dimension argument.
    database_.Execute(
        "INSERT OR REPLACE INTO unit_set_entries (unit_set_id, dimension_id, unit_id) "
        "SELECT ?, u.dimension_id, u.id FROM units u WHERE u.name = ?",
        {*setId, (*unit)->name});
    unitSets_[{platform::ToLowerAscii(unitSet), platform::ToLowerAscii(dimension)}] = unit->get();
}

std::vector<std::string> UnitCatalog::Dimensions() {
    EnsureLoaded();
    // Returns a copy, so callers cannot change the cache.
    return dimensions_;
}

std::vector<std::string> UnitCatalog::UnitSetNames() {
    EnsureLoaded();
    return unitSetNames_;
}

const Unit* UnitCatalog::FindUnit(std::string_view nameOrDisplayName) {
    EnsureLoaded();
    // Two passes, so a unit whose name matches wins over another unit whose display name is the
    // same text.
    for (const auto& unit : units_) {
        if (unit->name == nameOrDisplayName) {
            return unit.get();
        }
    }
    for (const auto& unit : units_) {
        if (unit->displayName == nameOrDisplayName) {
            return unit.get();
        }
    }
    return nullptr;
}

std::vector<const Unit*> UnitCatalog::UnitsOf(std::string_view dimension) {
    EnsureLoaded();
    std::vector<const Unit*> result;
    for (const auto& unit : units_) {
        // Dimensions compare without regard to letter case; units come back in load and definition
        // order.
        if (platform::IEquals(unit->dimension, dimension)) {
            result.push_back(unit.get());
        }
    }
    return result;
}

const Unit* UnitCatalog::UnitFor(std::string_view unitSet, std::string_view dimension) {
    EnsureLoaded();
    // Both parts are lower-cased to match the keys written by EnsureLoaded, DefineUnitSet and
    // SetUnitFor.
    auto found =
        unitSets_.find({platform::ToLowerAscii(unitSet), platform::ToLowerAscii(dimension)});
    return found == unitSets_.end() ? nullptr : found->second;
}

std::optional<double> UnitCatalog::Convert(double value, std::string_view from,
                                           std::string_view to) {
    const Unit* source = FindUnit(from);
    const Unit* target = FindUnit(to);
    // Either unit may be given by name or by display name.
    if (!source || !target || !platform::IEquals(source->dimension, target->dimension)) {
        return std::nullopt;
    }
    // For the same unit the value is returned as given, without the round trip through the base
    // unit.
    if (source == target) {
        return value;
    }
    // Example: 2 in a unit of factor 1000 is 2000 in the base unit; in a target of factor 100 that
    // is (2000 - 0) / 100 = 20.
    return FromBaseUnit(ToBaseUnit(value, *source), *target);
}

} // namespace workspace_server
