#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace workspace_server {

// One row of a datasheet page: an attribute of the described object as the user reads it.
struct DatasheetRow {
    std::string section;
    std::string name;
    std::string label;
    std::string value;
    std::string unit;

    // The value with its unit ("1500 kPa g"), or the value alone.
    std::string Display() const;

    bool operator==(const DatasheetRow&) const = default;
};

// One page of a datasheet version, read from its "DatasheetPage" text.
struct DatasheetPage {
    std::string datasheet;
    std::string documentNumber;
    std::string templateName;
    std::string page;
    std::string pages;
    std::string object;
    std::string objectOid;
    std::string className;
    std::string caseName;
    std::string revision;
    std::string status;
    std::vector<DatasheetRow> rows;

    // Reads a page text strictly. A text that is no well-formed "DatasheetPage" is a
    // server error (E_FAIL) naming the page: stored pages are the server's own data, so a
    // broken one is a damaged document rather than a bad request.
    static DatasheetPage Read(std::string_view text);
    // Every page of a version, in order.
    static std::vector<DatasheetPage> ReadAll(const std::vector<std::string>& texts);
};

} // namespace workspace_server
