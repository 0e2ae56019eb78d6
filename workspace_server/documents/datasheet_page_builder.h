#pragma once

#include "workspace_server/model/model_types.h"

#include <string>
#include <string_view>
#include <vector>

namespace workspace_server {

class WorkspaceStore;
struct AttributeDefinition;
struct AttributeValue;

// Makes the pages of a datasheet from the workspace as it is now: the values of the object
// the datasheet describes (the first of its "Describes"), in the workspace's default case.
// Page 1 holds the "General" and "Process" sections, page 2 the "Mechanical" one; every
// datasheet has both pages, so versions compare page by page.
class DatasheetPageBuilder {
public:
    static constexpr int kPageCount = 2;

    explicit DatasheetPageBuilder(WorkspaceStore& store) : store_(store) {}

    // The status and revision are those the pages are stamped with.
    std::vector<std::string> Build(Oid datasheet, std::string_view status,
                                   std::string_view revision);

    // "General", "Process" or "Mechanical": where an attribute of the class goes.
    std::string SectionOf(std::string_view className, const AttributeDefinition& definition);

private:
    struct Row {
        std::string section;
        std::string name;
        std::string label;
        std::string value;
        std::string unit;
    };

    std::vector<Row> Rows(Oid object);
    std::string ValueText(const AttributeDefinition& definition,
                          const std::vector<AttributeValue>& values, std::string& unit);
    std::string UnitDisplay(std::string_view unitName);

    WorkspaceStore& store_;
};

} // namespace workspace_server
