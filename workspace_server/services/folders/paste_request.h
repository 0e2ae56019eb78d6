#pragma once

#include "workspace_server/model/model_types.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace workspace_server {

// The drop effects a paste carries out.
enum class PasteType { Copy = 1, Move = 2, Link = 4 };

// A PasteObjects request:
//   <PasteObjects ToFolderOID="12" PasteType="1">
//     <PasteData FromWorkspace="Demo Plant" FromFolderOID="7"><Object OID="42" />...</PasteData>
//   </PasteObjects>
// ToFolderOID 0 is the root folder. The objects are the "OID"s of the "Object" children
// of "PasteData", in order, each once. FromFolderOID is required for a move only.
struct PasteRequest {
    Oid toFolder = 0;
    PasteType type = PasteType::Copy;
    std::string fromWorkspace;
    std::optional<Oid> fromFolder;
    std::vector<Oid> objects;

    // Other child elements are ignored. Malformed XML, another root, a missing
    // "PasteData", a missing or non-numeric attribute, an unknown paste type or a move
    // without a source folder are E_INVALIDARG.
    static PasteRequest Read(std::string_view text);
};

} // namespace workspace_server
