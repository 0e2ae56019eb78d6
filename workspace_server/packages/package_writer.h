#pragma once

#include "workspace_server/model/attribute_value.h"
#include "workspace_server/model/object_record.h"
#include "workspace_server/packages/package_export_settings.h"

#include <pugixml.hpp>
#include <string>
#include <unordered_map>
#include <vector>

namespace workspace_server {

class WorkspaceStore;

// Writes the package of a list of objects. Besides the listed objects it takes in what
// belongs to them: the members of a folder (all the way down; without folder structure
// the folders are left out and their objects come flat), the components of a pipe, and
// the tables an object holds. References between objects of the package use the
// package's own ids; a reference to an object outside names it by name and class.
// Unknown OIDs are DB_E_NOTFOUND.
class PackageWriter {
public:
    PackageWriter(WorkspaceStore& store, PackageExportSettings settings);

    // The package text (it starts with "<"). `exportedAt` and `by` go into the header.
    std::string Write(const std::vector<Oid>& listed, const std::string& workspaceName,
                      const std::string& exportedAt, const std::string& by,
                      const std::string& comment);
    std::size_t ObjectCount() const { return order_.size(); }

private:
    struct Container {
        Oid oid = 0;
        std::vector<Oid> members;
    };

    void Collect(const std::vector<Oid>& listed);
    void AddFolderContentsFlat(Oid folder, std::unordered_map<Oid, bool>& seenFolders);
    void AddRoot(const ObjectRecord& object);
    void Include(const ObjectRecord& object);
    std::vector<CaseId> CasesOf(const ObjectRecord& object);

    void WriteCases(pugi::xml_node root);
    void WriteObject(pugi::xml_node objects, const ObjectRecord& object);
    void WriteValue(pugi::xml_node parent, const ObjectRecord& object, const ValueRecord& record);
    void WriteHistory(pugi::xml_node parent, Oid oid);
    void WriteFile(pugi::xml_node parent, Oid oid);
    void WriteStructure(pugi::xml_node root);
    std::string CaseName(CaseId caseId);

    WorkspaceStore& store_;
    PackageExportSettings settings_;
    std::vector<ObjectRecord> order_;   // every object of the package, in id order
    std::unordered_map<Oid, int> ids_;  // OID: package id
    std::vector<Oid> roots_;            // filed directly into the import's target
    std::vector<Container> containers_; // folders and pipes with their packaged members
    std::unordered_map<Oid, std::vector<ValueRecord>> values_;
    std::vector<CaseId> usedCases_;
};

} // namespace workspace_server
