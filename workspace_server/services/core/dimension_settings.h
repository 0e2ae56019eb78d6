#pragma once

#include <string>
#include <vector>

namespace workspace_server {

class WorkspaceStore;

// One dimension of a unit set as the dimension units dialog shows it: the units it may
// be shown in and the one the set shows it in now (by unit name).
struct DimensionUnitRow {
    struct Option {
        std::string name;
        std::string displayName;
    };
    std::string dimension;
    std::vector<Option> options;
    std::string chosen;
};

// The workspace's default unit set (the workspace property "DefaultUnitSet") and the unit
// each dimension is shown in within a unit set (the unit set's entries in UnitCatalog).
class DimensionSettings {
public:
    // The stored default when it still names a unit set, else "SI" when there is one,
    // else the first unit set; empty only when the workspace has no unit set at all.
    static std::string DefaultUnitSet(WorkspaceStore& store);
    // The name (any case) must be one of the workspace's unit sets, else E_INVALIDARG;
    // the set's own spelling is stored.
    static void SetDefaultUnitSet(WorkspaceStore& store, const std::string& unitSet);

    // Every dimension of the workspace, in the catalog's order, for the unit set.
    static std::vector<DimensionUnitRow> Rows(WorkspaceStore& store, const std::string& unitSet);
    // Stores each row's chosen unit as the set's entry; a row with no unit chosen leaves
    // its dimension as it is. Every row is checked before
    // anything is written: an unknown dimension or a unit that is not the dimension's is
    // E_INVALIDARG. Answers whether any entry changed.
    static bool SetUnits(WorkspaceStore& store, const std::string& unitSet,
                         const std::vector<DimensionUnitRow>& rows);
};

} // namespace workspace_server
