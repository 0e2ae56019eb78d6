/*
 * Builds CSV text row by row in one growing buffer. Each field passes through Field, which guards
 * formula-like text and quotes when needed; Text puts the byte order mark in front when the table
 * is read out.
 */
#include "workspace_server/client_tools/csv_table.h"

#include "platform/numbers.h"

namespace workspace_server {
namespace {

bool RunsAsFormula(std::string_view value) {
    // Only the first character counts: find_first_of returns 0 only when the value starts with one
    // of the four signs.
    if (value.empty() || value.find_first_of("=+-@") != 0) {
        return false;
    }
    return !platform::ParseDoubleExact(value).has_value();
}

} // namespace

std::string CsvTable::Field(std::string_view value) {
    // The apostrophe goes in before quoting, so "=A1,B1" becomes '=A1,B1 and is then quoted for
    // its comma.
    std::string field = RunsAsFormula(value) ? "'" + std::string(value) : std::string(value);
    if (field.find_first_of(",\"\r\n") == std::string::npos) {
        return field;
    }
    std::string quoted = "\"";
    for (char c : field) {
        // Each quote is doubled: a"b is written as "a""b".
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted + '"';
}

void CsvTable::AddRow(const std::vector<std::string>& fields) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) {
            lines_ += ',';
        }
        lines_ += Field(fields[i]);
    }
    lines_ += "\r\n";
}

void CsvTable::AddBlankRow() {
    lines_ += "\r\n";
}

std::string CsvTable::Text() const {
    return "\xEF\xBB\xBF" + lines_;
}

} // namespace workspace_server
