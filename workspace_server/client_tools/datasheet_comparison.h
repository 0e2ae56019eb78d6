#pragma once

#include "workspace_server/client_tools/datasheet_page.h"

#include <string>
#include <vector>

namespace workspace_server {

// One row of two compared datasheets: the same attribute in the same section of both.
struct ComparedRow {
    std::string section{};
    std::string label{};
    std::string valueA{}; // with its unit; empty when the row is missing in A
    std::string valueB{};
    bool inA = false;
    bool inB = false;

    bool Changed() const { return inA != inB || valueA != valueB; }
};

// Lines up the rows of two versions of datasheets of one template, page breaks aside:
// a row is matched by its section and attribute name; rows of A come in A's order, rows
// only B has follow in B's order.
class DatasheetComparison {
public:
    // Two datasheets are comparable when they were made from the same datasheet template.
    // Not comparable: E_FAIL naming both and their templates.
    DatasheetComparison(const std::vector<DatasheetPage>& a, const std::vector<DatasheetPage>& b);

    const std::vector<ComparedRow>& Rows() const { return rows_; }
    std::size_t ChangedCount() const;

private:
    std::vector<ComparedRow> rows_;
};

} // namespace workspace_server
