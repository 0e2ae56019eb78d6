#pragma once

#include "server/package_components.h"
#include "workspace_server/model/attribute_value.h"
#include "workspace_server/packages/import_summary.h"
#include "workspace_server/packages/package.h"

#include <map>
#include <optional>
#include <string>
#include <unordered_map>

namespace workspace_server {

struct ServiceContext;
class WorkspaceStore;

// Puts a package into a folder of the workspace, inside the caller's transaction (a
// failure anywhere leaves nothing). Every object becomes a new object owned by the user,
// with new OIDs and references remapped; a reference to an object outside the package
// finds the one object of that name and class here, or stays empty with a warning. Cases
// are matched by name; a missing global case is created, a missing restricted one is
// created for the imported objects that had it. What the workspace cannot take (an
// unknown class or attribute, a value that does not fit) is left out with a warning.
class PackageImporter {
public:
    PackageImporter(ServiceContext& context, PackageNameClash clash);

    // Answers the message for the user. The target must be a folder (0 = root).
    std::string Import(const Package& package, Oid targetFolder);

private:
    void MapCases(const Package& package);
    void CreateObjects(const Package& package);
    void CreateObject(const PackageObject& object, const std::string& name);
    void JoinRestrictedCases(const Package& package);
    void RestoreHistory(const PackageObject& object);
    void WriteValues(const PackageObject& object);
    void SetGoverningCase(const PackageObject& object);
    void FileObjects(const Package& package, Oid target);
    void StoreFile(const PackageObject& object);

    std::optional<CaseId> CaseOf(const std::string& name);
    std::optional<AttributeValue> Resolve(const PackageObject& owner, const PackageValue& value);

    ServiceContext& context_;
    WorkspaceStore& store_;
    PackageNameClash clash_;
    ImportSummary summary_;
    std::unordered_map<int, Oid> oids_;          // package id: the new object (absent: left out)
    std::unordered_map<int, std::string> names_; // package id: the new object's name
    std::map<std::string, CaseId> cases_;        // lower-case case name: the case here
};

} // namespace workspace_server
