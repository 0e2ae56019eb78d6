/*
 * Reads and writes the workspace's default unit set and the unit each dimension is shown in within
 * a unit set. Unit set names are matched ignoring case and replaced by the catalog's own spelling
 * before use. FindUnitSet does the matching, and RequireUnitSet adds an E_INVALIDARG for a missing
 * set. SetUnits checks every row before making any change, so a rejected request leaves the
 * catalog as it was.
 */
#include "workspace_server/services/core/dimension_settings.h"

#include "platform/text.h"
#include "workspace_server/model/workspace_store.h"
#include "workspace_server/services/core/service_operation.h"

#include <algorithm>
#include <string_view>

namespace workspace_server {

namespace {

constexpr std::string_view kDefaultUnitSetProperty = "DefaultUnitSet";

// The set's own spelling of a name, or empty when the workspace has no such set.
std::string FindUnitSet(UnitCatalog& units, const std::string& name) {
    for (const std::string& set : units.UnitSetNames()) {
        // The first match in the catalog's order wins.
        if (platform::IEquals(set, name)) {
            return set;
        }
    }
    return {};
}

std::string RequireUnitSet(UnitCatalog& units, const std::string& name) {
    std::string found = FindUnitSet(units, name);
    if (found.empty()) {
        ThrowServiceError(E_INVALIDARG, "There is no unit set \"" + name + "\"");
    }
    return found;
}

} // namespace

std::string DimensionSettings::DefaultUnitSet(WorkspaceStore& store) {
    UnitCatalog& units = store.Units();
    // A missing property, or a stored name that matches no set any more, falls through to "SI" and
    // then to the first set.
    std::string stored = FindUnitSet(units, store.Property(kDefaultUnitSetProperty).value_or(""));
    if (!stored.empty()) {
        return stored;
    }
    // What the client shows when nothing is chosen.
    if (std::string si = FindUnitSet(units, "SI"); !si.empty()) {
        return si;
    }
    std::vector<std::string> sets = units.UnitSetNames();
    return sets.empty() ? std::string() : sets.front();
}

void DimensionSettings::SetDefaultUnitSet(WorkspaceStore& store, const std::string& unitSet) {
    // RequireUnitSet both rejects an unknown name and supplies the set's spelling, so "si" is
    // stored as "SI" when that is the set's name.
    store.SetProperty(kDefaultUnitSetProperty, RequireUnitSet(store.Units(), unitSet));
}

std::vector<DimensionUnitRow> DimensionSettings::Rows(WorkspaceStore& store,
                                                      const std::string& unitSet) {
    UnitCatalog& units = store.Units();
    std::string set = RequireUnitSet(units, unitSet);
    std::vector<DimensionUnitRow> rows;
    for (const std::string& dimension : units.Dimensions()) {
        // chosen stays empty when the set has no unit for the dimension.
        DimensionUnitRow row{dimension, {}, {}};
        for (const Unit* unit : units.UnitsOf(dimension)) {
            row.options.push_back({unit->name, unit->displayName});
        }
        if (const Unit* shown = units.UnitFor(set, dimension)) {
            row.chosen = shown->name;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

bool DimensionSettings::SetUnits(WorkspaceStore& store, const std::string& unitSet,
                                 const std::vector<DimensionUnitRow>& rows) {
    UnitCatalog& units = store.Units();
    std::string set = RequireUnitSet(units, unitSet);
    std::vector<std::string> dimensions = units.Dimensions();
    std::vector<const DimensionUnitRow*> changes;
    for (const DimensionUnitRow& row : rows) {
        // Rows with no unit chosen are skipped before any check, so even an unknown dimension in
        // such a row is no error.
        if (row.chosen.empty()) {
            continue;
        }
        bool known = std::any_of(dimensions.begin(), dimensions.end(), [&](const std::string& d) {
            return platform::IEquals(d, row.dimension);
        });
        if (!known) {
            ThrowServiceError(E_INVALIDARG, "There is no dimension \"" + row.dimension + "\"");
        }
        // FindUnit may match a display name. Comparing names requires row.chosen to be the unit's
        // exact name, as Rows fills it.
        const Unit* unit = units.FindUnit(row.chosen);
        if (!unit || unit->name != row.chosen ||
            !platform::IEquals(unit->dimension, row.dimension)) {
            ThrowServiceError(E_INVALIDARG, "\"" + row.chosen +
                                                "\" is no unit of the dimension \"" +
                                                row.dimension + "\"");
        }
        // The catalog's Unit objects are compared by pointer, so only a different unit counts as a
        // change.
        const Unit* current = units.UnitFor(set, row.dimension);
        if (current != unit) {
            changes.push_back(&row);
        }
    }
    // Writes start only after every row has passed its checks.
    for (const DimensionUnitRow* row : changes) {
        units.SetUnitFor(set, row->dimension, row->chosen);
    }
    // True when at least one entry was written. False when every row already matched or was
    // skipped.
    return !changes.empty();
}

} // namespace workspace_server
