/*
 * Picks the attribute definitions that an attribute reply lists for an object. It first gathers
 * candidates from the whole class or from a class view, then filters them through the request's
 * show flags, keeping the candidate order.
 */
#include "workspace_server/services/attributes/attribute_selection.h"

#include "workspace_server/model/class_model.h"

#include <optional>

namespace workspace_server {

namespace {

bool Shows(const AttributeDefinition& definition, const AttributeOptions& options) {
    return (options.showAssociations || !definition.isAssociation) &&
           (options.showSystem || !definition.isSystem) &&
           (options.showDeprecated || !definition.isDeprecated);
}

} // namespace

AttributeSelection::AttributeSelection(ClassModel& classes, const ObjectRecord& object,
                                       const AttributeOptions& options) {
    std::vector<const AttributeDefinition*> candidates;
    // With neither a view name nor useDefaultClassView, the whole class is used and viewName_
    // stays empty.
    if (options.classView.empty() && !options.useDefaultClassView) {
        candidates = classes.Attributes(object.classId);
    } else {
        // An empty view name with useDefaultClassView skips the lookup and goes straight to the
        // default view.
        std::optional<ClassView> view = options.classView.empty()
                                            ? std::nullopt
                                            : classes.FindView(object.className, options.classView);
        if (!view) {
            view = classes.DefaultView(object.className);
        }
        viewName_ = view->name;
        // View entries for which the class has no definition are dropped without error.
        for (const std::string& name : view->attributes) {
            if (const AttributeDefinition* definition =
                    classes.FindAttribute(object.classId, name)) {
                candidates.push_back(definition);
            }
        }
    }
    for (const AttributeDefinition* definition : candidates) {
        if (Shows(*definition, options)) {
            attributes_.push_back(definition);
        }
    }
}

} // namespace workspace_server
