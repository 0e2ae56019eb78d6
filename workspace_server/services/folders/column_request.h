#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace workspace_server {

// The fields every object has that a folder list can show.
enum class FixedField {
    Name,
    Class,
    ObjectId,
    Locked,
    LockedBy,
    Clone,
    Shared,
    InScope,
    ClaimStatus,
    ClaimedBy,
    Order, // the object's place in the folder, from 1
    Type,  // the display name of the object's class
};

// One column of a folder list, as the client's column request names it.
struct FolderColumn {
    enum class Source { Fixed, Attribute, Unknown };

    Source source = Source::Unknown;
    FixedField field = FixedField::Name;
    std::string attribute; // Source::Attribute: the attribute's name
    std::string caseName;  // Source::Attribute: the case; empty for the default case
};

inline constexpr std::size_t kMaxFolderColumns = 256;

// Reads "<Columns><Column ColID="1" Type="..."/>...</Columns>": one column per child
// element, in order. A column of Type "Attribute" names its attribute and case with the
// attributes "Attribute" and "Case". An empty text asks for no columns; text that is not
// XML, another root element or more than kMaxFolderColumns columns is E_INVALIDARG.
std::vector<FolderColumn> ReadColumnRequest(std::string_view text);

} // namespace workspace_server
