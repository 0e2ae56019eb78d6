#pragma once

#include <cstdint>
#include <optional>
#include <string>

class CTableModel;

// The message that writes the whole table of `model` in one case: every column as a whole
// vector of the grid's rows. Nothing, and the coercion message of the first cell that does
// not fit its column's type in `error`, when a cell is refused.
std::optional<std::string> BuildTableMessage(std::int32_t tableOid, const std::string& caseName,
                                             const CTableModel& model, std::string& error);
