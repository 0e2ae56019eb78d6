#pragma once

#include "controls/db_table.h"

#include <cstdint>
#include <map>
#include <pugixml.hpp>
#include <string>
#include <vector>

// One attribute reply poured into the staging table: a row per distinct attribute name,
// with the columns 0 name, 1 data type, 2 multiplicity, 3 object kind ("Table",
// "Association" or "Object" for object attributes, else empty), 4 deprecated ("True" or
// "False") and 5 + k the element XML of the k-th shown case (empty when that case lacks it).
class AttributeTreeListReply {
public:
    static constexpr int kName = 0;
    static constexpr int kDataType = 1;
    static constexpr int kMultiplicity = 2;
    static constexpr int kObjectKind = 3;
    static constexpr int kDeprecated = 4;
    static constexpr int kFirstCase = 5;

    struct Case {
        std::string name;
        bool governing = false;
    };

    // Reads a reply; false, with nothing read, unless its root is `Attributes`. A case that
    // does not apply to the object is hidden unless `showEveryCase`; names are visited in
    // ascending order, or descending.
    bool Read(const std::string& reply, bool showEveryCase, bool descending);

    std::int32_t Oid() const { return oid; }
    const std::string& ClassName() const { return className; }
    const std::string& ClassDisplayName() const { return classDisplayName; }
    const std::string& View() const { return view; }
    const std::vector<Case>& ShownCases() const { return shownCases; }
    const std::vector<std::string>& HiddenCases() const { return hiddenCases; }

    int RowCount() const { return table.RowCount(); }
    std::string Cell(int row, int column) const;
    // The XML of a shown case's element in a row.
    std::string CaseXml(int row, int caseIndex) const { return Cell(row, kFirstCase + caseIndex); }
    // The row of an attribute name, -1 when the reply has none.
    int RowOf(const std::string& name) const;
    int Image(int row) const;
    // Vectors and object attributes open into rows of their own.
    bool IsExpandable(int row) const;

private:
    void AddElement(int caseIndex, const std::string& name, pugi::xml_node element);

    std::int32_t oid = 0;
    std::string className;
    std::string classDisplayName;
    std::string view;
    std::vector<Case> shownCases;
    std::vector<std::string> hiddenCases;
    CDBTable table{0, kFirstCase};
    std::map<std::string, int> rowOfName;
};
