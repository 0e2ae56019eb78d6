#pragma once

#include "workspace_server/model/attribute_value.h"
#include "workspace_server/model/object_record.h"

#include <string>
#include <string_view>
#include <vector>

namespace workspace_server {

class WorkspaceStore;

// One stored value that holds an enumeration option, with the object holding it.
struct OptionUse {
    ValueRecord value;
    ObjectRecord object;
    // The use as a user recognises it: "E-201 (Shell and Tube Exchanger): Tube Side Fluid
    // in case Design"; an element adds its position from 1 ("..., element 2 in case ...").
    std::string usedBy;
};

// Where an option of an enumeration is used: every value of every object, case and
// vector element that holds it.
class OptionUsage {
public:
    OptionUsage(WorkspaceStore& store, std::string_view enumeration, std::string_view option);

    const std::vector<OptionUse>& Uses() const { return uses_; }
    // E_ACCESSDENIED naming every object whose values the user may not change (claimed by
    // another user, or restricted without a write right for the user); `action` completes
    // "The option "X" cannot be ...".
    void RequireChangeable(const std::string& user, std::string_view action) const;
    // "EnumerationUsage" with one "Use" per value.
    std::string Reply() const;

private:
    std::string Describe(const ValueRecord& value, const ObjectRecord& object) const;

    WorkspaceStore& store_;
    std::string option_;
    std::vector<OptionUse> uses_;
};

} // namespace workspace_server
