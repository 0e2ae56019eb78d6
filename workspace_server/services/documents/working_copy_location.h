#pragma once

#include "workspace_server/model/model_types.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace workspace_server {

// Where a check-out writes a file's working copy:
// <root>/<workspace>/<OID>/<file name>, the root being $EXPLORER_CHECKOUT_DIR, else
// $XDG_DATA_HOME/explorer/checkout, else ~/.local/share/explorer/checkout. The data
// folder rather than the cache, since a working copy holds the user's edits until the
// check-in. The OID keeps two files of one name apart; the file keeps its own name so
// that the program that opens it recognises it.
// The name under which a stored file is written to disk: its own name when that is one
// plain path component, else "File", so a stored name can never lead to another folder.
std::string PlainFileName(std::string_view fileName);

class WorkingCopyLocation {
public:
    static constexpr const char* kRootVariable = "EXPLORER_CHECKOUT_DIR";

    static std::filesystem::path Root();
    // A workspace or file name that is not one plain path component (empty, ".", "..",
    // holding "/") is replaced, so a stored name can never lead outside the root.
    static std::filesystem::path For(std::string_view workspace, Oid oid,
                                     std::string_view fileName);
};

} // namespace workspace_server
