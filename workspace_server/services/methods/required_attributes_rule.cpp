/*
 * Implements the Required attributes rule. It gathers the object to check, or everything filed
 * below a container, and reports the empty attributes of each against a fixed table of required
 * and expected attributes per class. Checker reads values in the default case and yields, for each
 * object, at most one error finding and one warning finding. FindingsText turns these findings
 * into error and warning messages raised on the workspace, between two status messages. The result
 * is the number of incomplete objects, and no value is written.
 */
#include "workspace_server/services/methods/required_attributes_rule.h"

#include "platform/text.h"
#include "workspace_server/model/workspace_store.h"
#include "workspace_server/services/core/embedded_workspace.h"
#include "workspace_server/services/core/service_operation.h"

#include <deque>
#include <unordered_set>

namespace workspace_server {

namespace {

constexpr const char* kFolderBaseClass = "FolderBase";

// A row applies to objects of its class and of every class derived from it.
struct Requirement {
    const char* className;
    std::vector<const char*> required; // empty: an error
    std::vector<const char*> expected; // empty: a warning
};

const std::vector<Requirement>& Requirements() {
    static const std::vector<Requirement> requirements = {
        {"Pump", {"DesignPressure", "DesignTemperature", "FlowRate"}, {"Service", "Material"}},
        {"Compressor",
         {"DesignPressure", "DesignTemperature", "FlowRate"},
         {"Service", "Material"}},
        {"Vessel",
         {"DesignPressure", "DesignTemperature", "Diameter", "TangentLength"},
         {"Service", "Material"}},
        {"HeatExchanger", {"DesignPressure", "DesignTemperature", "Duty"}, {"Service", "Material"}},
        {"Motor", {"Power"}, {"RatedVoltage"}},
        {"Instrument", {"LoopNumber"}, {"SignalType"}},
        {"Pipe",
         {"NominalBore", "DesignPressure", "DesignTemperature"},
         {"PipingClass", "FluidCode"}},
        {"PipeComponent", {"NominalBore"}, {"MaterialCode"}},
        {"Document", {"DocumentNumber"}, {}},
    };
    return requirements;
}

// The empty attributes of one object, by display name.
struct Finding {
    // Stays null while no attribute is found empty; callers test it to tell whether the finding
    // holds anything.
    const ObjectRecord* object = nullptr;
    std::vector<std::string> attributes;
};

class Checker {
public:
    explicit Checker(WorkspaceStore& store)
        : store_(store), defaultCase_(store.Cases().Default().id) {}

    // The object's empty required (errors) and expected (warnings) attributes.
    void Check(const ObjectRecord& object, Finding& errors, Finding& warnings) {
        // Every matching row is applied, so an object derived from two listed classes is checked
        // against both lists.
        for (const Requirement& requirement : Requirements()) {
            if (!store_.Classes().IsDerived(object.className, requirement.className)) {
                continue;
            }
            Collect(object, requirement.required, errors);
            Collect(object, requirement.expected, warnings);
        }
    }

private:
    void Collect(const ObjectRecord& object, const std::vector<const char*>& names,
                 Finding& finding) {
        for (const char* name : names) {
            const AttributeDefinition* definition =
                store_.Classes().FindAttribute(object.classId, name);
            // Attributes that the object's class does not define are skipped rather than reported.
            if (definition && IsEmpty(object.oid, name)) {
                finding.object = &object;
                finding.attributes.push_back(
                    definition->displayName.empty() ? definition->name : definition->displayName);
            }
        }
    }

    bool IsEmpty(Oid oid, const char* attribute) {
        std::optional<AttributeValue> value =
            store_.Attributes().Get(ValueKey{oid, attribute, defaultCase_});
        // A substitution such as TBD, or a reference, counts as filled. Only a value with no data,
        // no substitution and no reference is empty.
        return !value ||
               (value->data.empty() && value->substitution.empty() && value->reference == 0);
    }

    WorkspaceStore& store_;
    CaseId defaultCase_;
};

std::string Joined(const std::vector<std::string>& texts) {
    std::string joined;
    for (const std::string& text : texts) {
        // Adds the separator only between items: {"Diameter", "Tangent Length"} gives "Diameter,
        // Tangent Length".
        joined += (joined.empty() ? "" : ", ") + text;
    }
    return joined;
}

std::string ObjectCountText(std::size_t count) {
    // Examples: 1 gives "1 object"; 0 and 3 give "0 objects" and "3 objects".
    return platform::Format("%d object%s", static_cast<int>(count), count == 1 ? "" : "s");
}

// "<heading>:\nV-302 (Drum): Diameter, Tangent Length\n...and 3 more"
std::string FindingsText(const std::string& heading, const std::vector<Finding>& findings,
                         ClassModel& classes) {
    std::string text = heading + ":";
    std::size_t listed = 0;
    for (const Finding& finding : findings) {
        // After kListedObjects objects, the rest are summed up in one line. With kListedObjects +
        // 3 findings, the last line reads "...and 3 more".
        if (listed == RequiredAttributesRule::kListedObjects) {
            text +=
                platform::Format("\n...and %d more", static_cast<int>(findings.size() - listed));
            break;
        }
        text += "\n" + finding.object->name + " (" +
                classes.Get(finding.object->classId).displayName +
                "): " + Joined(finding.attributes);
        ++listed;
    }
    return text;
}

} // namespace

std::string RequiredAttributesRule::Description() const {
    return "Reports objects whose required attributes are empty (for a folder: everything "
           "filed in it)";
}

std::vector<ObjectRecord> RequiredAttributesRule::ObjectsToCheck(WorkspaceStore& store,
                                                                 const ObjectRecord& object) {
    std::vector<ObjectRecord> objects;
    auto isFolder = [&](const ObjectRecord& candidate) {
        return store.Classes().IsDerived(candidate.className, kFolderBaseClass);
    };
    // An object with nothing filed in it is checked alone.
    if (!store.Folders().IsContainer(object.oid)) {
        objects.push_back(object);
        return objects;
    }
    // seen starts with the object itself, so a cycle back to it, or an object filed twice, is
    // visited once.
    std::unordered_set<Oid> seen{object.oid};
    std::deque<ObjectRecord> containers{object};
    if (!isFolder(object)) {
        objects.push_back(object); // a pipe is checked with its components
    }
    while (!containers.empty()) {
        // Breadth first: direct members are listed before deeper ones.
        ObjectRecord container = std::move(containers.front());
        containers.pop_front();
        for (ObjectRecord& member : store.Folders().Members(container.oid)) {
            if (!seen.insert(member.oid).second) {
                continue;
            }
            bool isContainer = store.Folders().IsContainer(member.oid);
            // Folders are only walked, never checked. Other containers, such as pipes, are both
            // checked and walked.
            if (!isFolder(member)) {
                // The copy is taken here, before member is moved into the queue below.
                objects.push_back(member);
            }
            if (isContainer) {
                containers.push_back(std::move(member));
            }
        }
    }
    return objects;
}

platform::Variant RequiredAttributesRule::Run(ServiceContext& context, const ObjectRecord& object) {
    WorkspaceStore& store = context.store;
    std::vector<ObjectRecord> objects = ObjectsToCheck(store, object);
    // Sent before any check, with the number of objects gathered.
    context.workspace.RaiseStatusMessage("Checking required attributes of " +
                                         ObjectCountText(objects.size()) + "...");

    Checker checker(store);
    std::vector<Finding> errors;
    std::vector<Finding> warnings;
    std::size_t incomplete = 0;
    for (const ObjectRecord& checked : objects) {
        Finding error;
        Finding warning;
        // error and warning are fresh for each object, so each object adds at most one entry to
        // each list.
        checker.Check(checked, error, warning);
        if (error.object) {
            errors.push_back(std::move(error));
        }
        if (warning.object) {
            warnings.push_back(std::move(warning));
        }
        // Example: of five objects, two have errors (one of them also has warnings) and one has
        // warnings only. That makes 2 errors, 2 warnings and 3 incomplete.
        incomplete += (error.object || warning.object) ? 1 : 0;
    }

    if (!errors.empty()) {
        context.workspace.RaiseErrorMessage(
            FindingsText("Required attributes are empty on " + ObjectCountText(errors.size()),
                         errors, store.Classes()));
    }
    if (!warnings.empty()) {
        context.workspace.RaiseWarningMessage(FindingsText(
            "Attributes that should be filled in are empty on " + ObjectCountText(warnings.size()),
            warnings, store.Classes()));
    }
    context.workspace.RaiseStatusMessage(
        platform::Format("Required attributes: %s checked, %d incomplete",
                         ObjectCountText(objects.size()).c_str(), static_cast<int>(incomplete)));
    // The rule's result is the incomplete count, as a 32-bit integer.
    return platform::Variant(static_cast<std::int32_t>(incomplete));
}

} // namespace workspace_server
