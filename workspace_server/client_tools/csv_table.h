#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace workspace_server {

// A table written as comma-separated text that spreadsheet programs open directly:
// UTF-8 with a byte order mark (so non-ASCII text is not read in a legacy code page),
// lines ending in CR LF, fields quoted where they hold a comma, quote or line break.
//
// A text field starting with "=", "+", "-" or "@" would be run as a formula by a
// spreadsheet; such a field is written with a leading apostrophe unless it is a plain
// number ("-12.5"), so a value typed into the workspace never runs as a formula.
class CsvTable {
public:
    void AddRow(const std::vector<std::string>& fields);
    void AddBlankRow();
    std::string Text() const;

    static std::string Field(std::string_view value);

private:
    std::string lines_;
};

} // namespace workspace_server
