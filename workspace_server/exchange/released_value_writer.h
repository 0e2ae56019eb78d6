#pragma once

#include "workspace_server/model/attribute_value.h"
#include "workspace_server/packages/package.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace workspace_server {

class WorkspaceStore;

// Gives an existing object the values a released object carries, in every case of the
// package that this workspace has (cases matched by name, without regard to case). The
// object keeps its name and the values the package does not hold; its history records
// each value under the author given. What does not fit is left out and reported in
// Notes(): an attribute the class lacks, a case this workspace lacks, a table, a
// reference that finds no object here, and the system attributes (the workspace's own).
class ReleasedValueWriter {
public:
    // The local object a reference to another object of the same package stands for.
    using LocalObject = std::function<std::optional<Oid>(int packageId)>;

    ReleasedValueWriter(WorkspaceStore& store, ChangeAuthor author, LocalObject local);

    void Update(Oid target, const PackageObject& released, const Package& package);
    const std::vector<std::string>& Notes() const { return notes_; }

private:
    struct Group {
        std::string attribute;
        std::string caseName;
        std::vector<const PackageValue*> values; // a vector's elements, in index order
    };
    static std::vector<Group> Grouped(const PackageObject& released);
    std::optional<AttributeValue> Resolve(const PackageValue& value, const Package& package,
                                          const std::string& what);
    void Write(Oid target, const Group& group, const Package& package, const std::string& name);

    WorkspaceStore& store_;
    ChangeAuthor author_;
    LocalObject local_;
    std::vector<std::string> notes_;
};

} // namespace workspace_server
