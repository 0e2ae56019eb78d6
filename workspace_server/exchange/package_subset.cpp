/*
 * Cuts a package down to chosen roots. Closure walks from the roots through container members and
 * through references to objects of Table-derived classes. Cut then copies only the kept objects
 * and their containers, along with every case with its members filtered. Each kept object loses
 * its system-attribute values, and each reference to a left-out object goes through the outside
 * callback or becomes a reference by name and class.
 */
#include "workspace_server/exchange/package_subset.h"

#include "workspace_server/model/class_model.h"

#include <algorithm>

namespace workspace_server {

// Depth-first walk with an explicit stack; ids missing from the package or already kept are
// skipped, so cycles end. E.g. root 5, container 5 holds 7 and 8, 7 references table 9: kept is
// {5, 7, 8, 9}.
std::set<int> PackageSubset::Closure(const Package& whole, const std::vector<int>& roots,
                                     ClassModel& classes) {
    std::set<int> kept;
    std::vector<int> open(roots.begin(), roots.end());
    while (!open.empty()) {
        int id = open.back();
        open.pop_back();
        const PackageObject* object = whole.Find(id);
        if (!object || !kept.insert(id).second) {
            continue;
        }
        for (const PackageContainer& container : whole.containers) {
            if (container.object == id) {
                open.insert(open.end(), container.members.begin(), container.members.end());
            }
        }
        for (const PackageValue& value : object->values) {
            const PackageObject* held = value.reference && value.reference->object
                                            ? whole.Find(value.reference->object)
                                            : nullptr;
            // Only held tables are pulled in; other referenced objects stay outside and are
            // rewritten in Cut.
            if (held && classes.IsDerived(held->className, "Table")) {
                open.push_back(held->id);
            }
        }
    }
    return kept;
}

Package PackageSubset::Cut(const Package& whole, const std::vector<int>& roots, ClassModel& classes,
                           const OutsideName& outside) {
    std::set<int> kept = Closure(whole, roots, classes);
    Package cut;
    cut.formatVersion = whole.formatVersion;
    cut.fromWorkspace = whole.fromWorkspace;
    cut.exported = whole.exported;
    cut.by = whole.by;
    cut.description = whole.description;
    // Each case is copied so its members can be filtered; a case left with no members still stays
    // in the cut.
    for (PackageCase packageCase : whole.cases) {
        std::erase_if(packageCase.members, [&](int id) { return !kept.contains(id); });
        cut.cases.push_back(std::move(packageCase));
    }
    for (const PackageObject& object : whole.objects) {
        if (!kept.contains(object.id)) {
            continue;
        }
        PackageObject copy = object;
        const ClassInfo* info = classes.Find(object.className);
        // A value is dropped only when its attribute is known and marked system; an unknown class
        // or attribute keeps the value.
        std::erase_if(copy.values, [&](const PackageValue& value) {
            const AttributeDefinition* definition =
                info ? classes.FindAttribute(info->id, value.attribute) : nullptr;
            return definition && definition->isSystem;
        });
        for (PackageValue& value : copy.values) {
            if (value.reference && value.reference->object &&
                !kept.contains(value.reference->object)) {
                const PackageObject* target = whole.Find(value.reference->object);
                std::optional<PackageReference> local = outside(value.reference->object);
                // Object id 0 marks a reference by name; if the target is also missing from the
                // package, name and class are empty.
                value.reference = local ? *local
                                        : PackageReference{0, target ? target->name : "",
                                                           target ? target->className : ""};
            }
        }
        // Positions are filled as objects are appended, so each id maps to its index in objects.
        cut.positions[copy.id] = cut.objects.size();
        cut.objects.push_back(std::move(copy));
    }
    cut.roots = roots;
    for (const PackageContainer& container : whole.containers) {
        if (kept.contains(container.object)) {
            cut.containers.push_back(container);
        }
    }
    return cut;
}

} // namespace workspace_server
