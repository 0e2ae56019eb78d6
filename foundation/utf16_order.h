#pragma once

#include <string_view>

// Orders UTF-8 texts as their UTF-16 forms compare code unit by code unit, without
// converting them. The two orders differ only where a character above U+FFFF (a
// surrogate pair, D800..DBFF first) meets one of U+E000..U+FFFF: in UTF-8 the first
// sorts after, in UTF-16 before. Invalid UTF-8 still gets a strict total order.
bool Utf16Less(std::string_view a, std::string_view b);

// The comparator for ordered containers; transparent, so a lookup by string_view
// allocates nothing.
struct Utf16Order {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return Utf16Less(a, b); }
};
