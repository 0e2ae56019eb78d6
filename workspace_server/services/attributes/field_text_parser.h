#pragma once

#include "server/field_formatter.h"

#include <string>
#include <string_view>

namespace workspace_server {

// Splits a typed value into its number and the words around it. Words are separated by
// blanks. The first word that is a number is the value, the words before it are the
// prefix and the words after it the postfix ("approx 12.5 max"); a text with no number
// is a substitution standing in its place ("By vendor"); an empty text is all empty.
//
// Numbers are read locale-free ("12.5", "-1e3", ".5"). A decimal comma is read as well
// ("12,5"), since users type their own separator, unless it could be a thousands
// separator ("1,000"): that text fails rather than be read the wrong way. A word that
// starts like a number but is none ("12.5.3", "12mm") fails too, so that a value is
// never silently taken for a substitution. Failures throw StorageError with
// DISP_E_TYPEMISMATCH.
class FieldTextParser {
public:
    static ParsedFieldText ParseReal(std::string_view text);
    // As ParseReal, but the number must be a whole 32-bit number: "12.5" and "1e3" fail.
    static ParsedFieldText ParseInteger(std::string_view text);
    // The substitution alone when there is one, else prefix, number and postfix joined
    // by single blanks, each only when not empty.
    static std::string Format(const ParsedFieldText& parsed);
};

} // namespace workspace_server
