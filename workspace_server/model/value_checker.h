#pragma once

#include "workspace_server/model/attribute_value.h"
#include "workspace_server/model/class_definitions.h"

namespace workspace_server {

class ClassModel;
class EnumerationStore;
class ObjectStore;
class UnitCatalog;

// Checks a value against its attribute's definition before it is stored, and brings it
// to its stored form: numbers locale-free and canonical ("1e3" becomes "1000"), booleans
// "True" or "False", units by their name. A value that does not fit throws StorageError
// with DISP_E_TYPEMISMATCH and a message naming the attribute.
class ValueChecker {
public:
    ValueChecker(ClassModel& classes, UnitCatalog& units, EnumerationStore& enumerations,
                 ObjectStore& objects);

    AttributeValue Check(const AttributeDefinition& definition, AttributeValue value);

private:
    void CheckUnit(const AttributeDefinition& definition, AttributeValue& value);

    ClassModel& classes_;
    UnitCatalog& units_;
    EnumerationStore& enumerations_;
    ObjectStore& objects_;
};

} // namespace workspace_server
