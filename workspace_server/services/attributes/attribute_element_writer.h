#pragma once

#include "workspace_server/model/attribute_value.h"
#include "workspace_server/model/class_definitions.h"

#include <pugixml.hpp>
#include <string>
#include <vector>

namespace workspace_server {

class UnitConversion;
class WorkspaceStore;

// Writes one attribute of an object in one case as the `Attribute` element of an
// attribute reply: the facts of its definition, and its value, the elements of a vector
// (in a `Vector` element, each named by the data type) or the object it refers to.
//
// Real values are shown in the unit set's units (`Units` the unit's name, `UnitsDisplay`
// its display text); dates as the platform's day number ("%f"); booleans "True" or
// "False"; an object reference by the held object's `OID` with its name as `Data`; a
// Binary value by its size only. `View` and `ParentView` name the class view of the reply.
class AttributeElementWriter {
public:
    AttributeElementWriter(WorkspaceStore& store, const UnitConversion& units, std::string view);

    // `values`: the single value, or the elements of a vector in index order; none when
    // the attribute has no value in the case.
    pugi::xml_node Write(pugi::xml_node parent, const AttributeDefinition& definition,
                         const std::vector<ValueRecord>& values);
    // One element of a vector as the row of that element holds it: Multiplicity "x" and
    // a `Vector` of one element.
    pugi::xml_node WriteElementRow(pugi::xml_node parent, const AttributeDefinition& definition,
                                   const ValueRecord& element);

    // A stored date ("YYYY-MM-DD") as the day number an attribute reply carries.
    static std::string DayNumber(const std::string& storedDate);

private:
    pugi::xml_node Begin(pugi::xml_node parent, const AttributeDefinition& definition,
                         const char* multiplicity);
    void WriteValue(pugi::xml_node node, const AttributeDefinition& definition,
                    const AttributeValue* value);
    void WriteElement(pugi::xml_node vector, const AttributeDefinition& definition,
                      const ValueRecord& element);
    std::string NameOf(Oid oid);

    WorkspaceStore& store_;
    const UnitConversion& units_;
    std::string view_;
};

} // namespace workspace_server
