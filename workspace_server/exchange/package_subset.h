#pragma once

#include "workspace_server/packages/package.h"

#include <functional>
#include <optional>
#include <set>

namespace workspace_server {

class ClassModel;

// A package cut down to some of its roots and what belongs to them (the members of a
// container, the tables an object holds), for the retrieve to create only the items it
// does not correlate. The cut shares the file content of the whole package, which must
// outlive it. A reference to an object left out becomes a reference by name and class:
// `outside` names the local object a left-out package object went to, if any. Values of
// system attributes are left out: the retrieving workspace keeps its own.
class PackageSubset {
public:
    using OutsideName = std::function<std::optional<PackageReference>(int packageId)>;

    static Package Cut(const Package& whole, const std::vector<int>& roots, ClassModel& classes,
                       const OutsideName& outside);

private:
    static std::set<int> Closure(const Package& whole, const std::vector<int>& roots,
                                 ClassModel& classes);
};

} // namespace workspace_server
