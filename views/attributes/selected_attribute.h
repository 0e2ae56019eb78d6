#pragma once

#include <cstdint>
#include <optional>
#include <string>

class CAttributeTreeList;

// The attribute value a command of the attributes view acts on: the selected row, read in
// the selected case column (or, with the name column selected, the first case that has
// the attribute).
struct SelectedAttribute {
    std::int32_t ownerOid = 0; // the object that owns the attribute
    std::string name;          // the attribute; for an element of an object vector, the vector's
    std::string caseName;
    std::string dataType;
    std::string multiplicity; // "1", "n", or "x" for an element of a value vector
    std::int32_t index = -1;  // the element's Index; -1 for a whole attribute
    std::int32_t count = 0;   // elements of a vector
    std::int32_t heldOid = 0; // the object an object attribute or element holds; 0 for none
    std::string view;
    std::string parentView;
    std::string attributeClass;
    std::string attributeClassView;
    bool isAssociation = false;
    bool isTable = false;
    bool isObjectElement = false; // one element of an object vector

    // Nothing when no row is selected or the selected row holds no attribute.
    static std::optional<SelectedAttribute> Of(const CAttributeTreeList& list);

    bool IsObject() const { return dataType == "Object"; }
    bool HoldsObject() const { return IsObject() && heldOid > 0; }
    // The class view a request about this value names.
    const std::string& RequestView() const;
};
