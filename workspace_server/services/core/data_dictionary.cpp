/*
 * Builds the DataDictionary snapshot from the class model and the unit catalog in one pass over
 * the classes, and looks entries up by class name. Each class gets its entry, the subclass names
 * that Subclasses answers (sorted), and its attribute list. Each attribute's dimension is labeled
 * with its unit in the workspace's default unit set. Classes whose parentId is 0 become roots.
 */
#include "workspace_server/services/core/data_dictionary.h"

#include "workspace_server/model/workspace_store.h"
#include "workspace_server/services/core/dimension_settings.h"

#include <algorithm>

namespace workspace_server {

namespace {

std::string DimensionText(UnitCatalog& units, const std::string& unitSet,
                          const std::string& dimension) {
    // An attribute without a dimension shows no dimension text.
    if (dimension.empty()) {
        return {};
    }
    // With no default unit set, or no unit for the dimension in it, the bare dimension name is
    // shown, e.g. "Pressure" instead of "Pressure (kPa g)".
    const Unit* unit = unitSet.empty() ? nullptr : units.UnitFor(unitSet, dimension);
    return unit ? dimension + " (" + unit->displayName + ")" : dimension;
}

} // namespace

DataDictionary DataDictionary::Load(WorkspaceStore& store, const std::string& master) {
    DataDictionary dictionary;
    dictionary.master_ = master;
    dictionary.unitSet_ = DimensionSettings::DefaultUnitSet(store);
    ClassModel& classes = store.Classes();
    UnitCatalog& units = store.Units();
    for (const ClassInfo* info : classes.Classes()) {
        ClassEntry entry{info->name, info->displayName, info->isAbstract, {}};
        for (const ClassInfo* child : classes.Subclasses(info->name, true)) {
            entry.subclasses.push_back(child->name);
        }
        std::sort(entry.subclasses.begin(), entry.subclasses.end());
        if (info->parentId == 0) {
            dictionary.roots_.push_back(info->name);
        }
        // operator[] creates the list even for a class without attributes, so AttributesOf answers
        // that class's own empty list.
        std::vector<AttributeEntry>& attributes = dictionary.attributes_[info->name];
        for (const AttributeDefinition* definition : classes.Attributes(info->id)) {
            attributes.push_back(
                {definition->name,
                 definition->displayName.empty() ? definition->name : definition->displayName,
                 std::string(DataTypeName(definition->type)),
                 std::string(definition->Multiplicity()),
                 DimensionText(units, dictionary.unitSet_, definition->dimension),
                 definition->enumeration, definition->definingClass});
        }
        dictionary.classes_.emplace(info->name, std::move(entry));
    }
    // Roots are sorted only after every class is seen, so their order does not depend on the order
    // of Classes().
    std::sort(dictionary.roots_.begin(), dictionary.roots_.end());
    return dictionary;
}

const DataDictionary::ClassEntry* DataDictionary::Find(const std::string& className) const {
    auto found = classes_.find(className);
    return found == classes_.end() ? nullptr : &found->second;
}

const std::vector<DataDictionary::AttributeEntry>&
DataDictionary::AttributesOf(const std::string& className) const {
    // A static empty list lets an unknown class be answered by reference.
    static const std::vector<AttributeEntry> none;
    auto found = attributes_.find(className);
    return found == attributes_.end() ? none : found->second;
}

} // namespace workspace_server
