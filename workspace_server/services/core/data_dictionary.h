#pragma once

#include <map>
#include <string>
#include <vector>

namespace workspace_server {

class WorkspaceStore;

// A read-only copy of a workspace's class and attribute dictionary, taken in one read so
// that a browser shows one consistent state and needs no open transaction.
class DataDictionary {
public:
    struct ClassEntry {
        std::string name;
        std::string displayName;
        bool isAbstract = false;
        std::vector<std::string> subclasses; // direct ones, by name
    };
    struct AttributeEntry {
        std::string name;
        std::string displayName;
        std::string dataType;
        std::string multiplicity;
        // "Pressure (kPa g)": the dimension and its unit in the default unit set.
        std::string dimension;
        std::string enumeration;
        std::string definedBy;
    };

    // `master` names the dictionary this one derives from, for the title.
    static DataDictionary Load(WorkspaceStore& store, const std::string& master);

    const std::string& Master() const { return master_; }
    const std::string& UnitSet() const { return unitSet_; }
    // The classes without a parent, by name.
    const std::vector<std::string>& Roots() const { return roots_; }
    // nullptr for an unknown name.
    const ClassEntry* Find(const std::string& className) const;
    // Inherited first, from the root down; empty for an unknown class.
    const std::vector<AttributeEntry>& AttributesOf(const std::string& className) const;
    std::size_t ClassCount() const { return classes_.size(); }

private:
    std::string master_;
    std::string unitSet_;
    std::vector<std::string> roots_;
    std::map<std::string, ClassEntry> classes_;
    std::map<std::string, std::vector<AttributeEntry>> attributes_;
};

} // namespace workspace_server
