/*
 * Pairs the rows of two datasheet versions into ComparedRow entries. A map from the section and
 * attribute key to the row's index in rows_ lets B's rows find A's. ChangedCount then counts the
 * rows whose presence or displayed value differs. The template check runs first and throws before
 * any row is built.
 */
#include "workspace_server/client_tools/datasheet_comparison.h"

#include "workspace_server/services/core/service_operation.h"

#include <algorithm>
#include <map>
#include <utility>

namespace workspace_server {
namespace {

using RowKey = std::pair<std::string, std::string>;

// A row without an attribute name is matched by its label instead.
RowKey KeyOf(const DatasheetRow& row) {
    return {row.section, row.name.empty() ? row.label : row.name};
}

std::string TemplateOf(const std::vector<DatasheetPage>& pages) {
    return pages.empty() ? std::string() : pages.front().templateName;
}

std::string NameOf(const std::vector<DatasheetPage>& pages) {
    return pages.empty() ? std::string("a datasheet without pages") : pages.front().datasheet;
}

} // namespace

DatasheetComparison::DatasheetComparison(const std::vector<DatasheetPage>& a,
                                         const std::vector<DatasheetPage>& b) {
    if (TemplateOf(a) != TemplateOf(b)) {
        ThrowServiceError(E_FAIL, NameOf(a) + " and " + NameOf(b) +
                                      " are not comparable: they were made from different "
                                      "datasheet templates (" +
                                      TemplateOf(a) + ", " + TemplateOf(b) + ")");
    }
    std::map<RowKey, std::size_t> places;
    for (const DatasheetPage& page : a) {
        for (const DatasheetRow& row : page.rows) {
            // Only A's first row with a given key is kept; later rows with that key are dropped,
            // even on other pages.
            if (places.emplace(KeyOf(row), rows_.size()).second) {
                rows_.push_back({.section = row.section,
                                 .label = row.label,
                                 .valueA = row.Display(),
                                 .inA = true});
            }
        }
    }
    for (const DatasheetPage& page : b) {
        for (const DatasheetRow& row : page.rows) {
            // A row of B either lands on A's row with the same key or is appended after all of A's
            // rows, in B's order.
            auto [place, added] = places.emplace(KeyOf(row), rows_.size());
            if (added) {
                rows_.push_back({.section = row.section, .label = row.label});
            }
            ComparedRow& compared = rows_[place->second];
            // As with A, only B's first row with a key supplies its value.
            if (!compared.inB) {
                compared.valueB = row.Display();
                compared.inB = true;
            }
        }
    }
}

std::size_t DatasheetComparison::ChangedCount() const {
    // count_if returns a signed count, so it is cast to the size type that Rows().size() uses.
    return static_cast<std::size_t>(std::count_if(
        rows_.begin(), rows_.end(), [](const ComparedRow& row) { return row.Changed(); }));
}

} // namespace workspace_server
