#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace workspace_server {

// Where the client tools write the files they open: <root>/<workspace>/, the root being
// $EXPLORER_DOCUMENTS_DIR, else $XDG_DATA_HOME/explorer/documents, else
// ~/.local/share/explorer/documents. The files there are made again whenever a document
// is opened, printed or compared, and replace the ones of the same name.
class DocumentFolder {
public:
    static constexpr const char* kRootVariable = "EXPLORER_DOCUMENTS_DIR";

    static std::filesystem::path Root();
    // The workspace's folder, created when missing.
    static std::filesystem::path For(std::string_view workspace);

    // A name typed by a user made fit to be one file name: path separators, control
    // characters and the characters other systems refuse (: * ? " < > |) become "_",
    // leading dots and blanks go, and it is cut to 120 bytes (whole characters). An empty
    // result gives the fallback.
    static std::string FileStem(std::string_view name, std::string_view fallback);
};

} // namespace workspace_server
