#pragma once

#include "workspace_server/model/model_types.h"
#include "workspace_server/model/value_condition.h"
#include "workspace_server/storage/database.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace workspace_server {

class CaseStore;
class ClassModel;
class UnitCatalog;

// One test of a saved filter. The subject is an attribute (any letter case) read in a
// case, or one of the object fields "DisplayName", "Owner", "ClaimedBy", "LockedBy",
// which belong to no case. Integer and Real attributes compare as numbers, everything
// else as text without regard to letter case (dates "YYYY-MM-DD" order as text). A value
// that is missing, empty or only a substitution ("TBD") is not set; it meets only
// NotEquals and IsNotSet.
struct SavedFilterCondition {
    SavedFilterCondition() = default;
    SavedFilterCondition(std::string what, std::string inCase, SavedFilterOperator comparison,
                         std::string operand = {}, std::string operandUnit = {})
        : subject(std::move(what)), caseName(std::move(inCase)), op(comparison),
          value(std::move(operand)), unit(std::move(operandUnit)) {}

    std::string subject;
    std::string caseName; // empty: the workspace's default case
    SavedFilterOperator op = SavedFilterOperator::Equals;
    std::string value;
    // Real attributes: the unit the value is in; stored values are converted to it
    // before they are compared. Empty: stored values compare as they stand.
    std::string unit;
};

// A stored query: the objects of a class and of the classes derived from it that meet
// every condition. The name is its key (unique without regard to letter case), the
// title what users see.
struct SavedFilter {
    std::string name;
    std::string title;
    std::string className;
    std::vector<SavedFilterCondition> conditions;
};

struct SavedFilterInfo {
    std::string name;
    std::string title;
};

// The saved filters of a workspace and their evaluation. Running a filter costs one
// query for the objects of its class and one per attribute condition, whatever the
// number of objects.
class SavedFilterStore {
public:
    SavedFilterStore(Database& database, ClassModel& classes, CaseStore& cases, UnitCatalog& units);

    // Checks the filter against the class model: the class must exist, each attribute
    // must be a single-valued attribute of the class or of a class derived from it, a
    // named case must exist, numbers must be numbers and a unit must fit the attribute.
    void Create(const SavedFilter& filter);
    // True when there was such a filter.
    bool Delete(std::string_view name);

    // Every filter, by title.
    std::vector<SavedFilterInfo> List();
    std::optional<SavedFilter> Find(std::string_view name);
    // Throws DB_E_NOTFOUND for an unknown filter.
    SavedFilter Get(std::string_view name);

    // The OIDs of the objects that meet the filter, by name (then OID). A class, case or
    // attribute it names that no longer exists is DB_E_NOTFOUND.
    std::vector<Oid> Evaluate(const SavedFilter& filter);
    std::vector<Oid> Run(std::string_view name) { return Evaluate(Get(name)); }

private:
    void CheckCondition(const SavedFilter& filter, const SavedFilterCondition& condition);
    CaseId CaseOf(const SavedFilter& filter, const SavedFilterCondition& condition);

    Database& database_;
    ClassModel& classes_;
    CaseStore& cases_;
    UnitCatalog& units_;
};

} // namespace workspace_server
