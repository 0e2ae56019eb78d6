#pragma once

#include "workspace_server/model/class_definitions.h"
#include "workspace_server/model/object_record.h"

#include <string>
#include <vector>

namespace workspace_server {

class ClassModel;

// What an attribute request asks to see.
struct AttributeOptions {
    bool showAll = false;          // attributes without a value too
    bool showAssociations = false; // association attributes
    bool showSystem = false;       // system attributes
    bool showDeprecated = false;   // deprecated attributes
    bool useDefaultClassView = false;
    std::string classView; // a named view; wins over useDefaultClassView
};

// The attributes of an object that an attribute reply lists, in the view's order: those of
// the named class view; else, with useDefaultClassView, those of the class's default view;
// else every attribute of the class. A view name the class does not have gives its
// default view, because a row hands its view down to the objects it refers to, whose
// classes have views of their own. Association, system and deprecated attributes are
// left out unless the options ask for them.
class AttributeSelection {
public:
    AttributeSelection(ClassModel& classes, const ObjectRecord& object,
                       const AttributeOptions& options);

    // The view the attributes come from; empty when every attribute of the class is listed.
    const std::string& ViewName() const { return viewName_; }
    const std::vector<const AttributeDefinition*>& Attributes() const { return attributes_; }

private:
    std::string viewName_;
    std::vector<const AttributeDefinition*> attributes_;
};

} // namespace workspace_server
