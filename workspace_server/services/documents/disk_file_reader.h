#pragma once

#include "workspace_server/model/file_store.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace workspace_server {

// A regular file on disk opened for reading from start to end, a piece at a time.
// Opening fails with a clear code and message (missing STG_E_FILENOTFOUND, unreadable
// E_ACCESSDENIED, a folder or other non-file E_INVALIDARG); so does a read error.
class DiskFileReader {
public:
    // `what` names the file's role in messages ("file", "working copy").
    DiskFileReader(std::filesystem::path path, std::string_view what);
    ~DiskFileReader();
    DiskFileReader(const DiskFileReader&) = delete;
    DiskFileReader& operator=(const DiskFileReader&) = delete;

    // The next bytes into the buffer; 0 at the end of the file.
    std::size_t Read(char* buffer, std::size_t capacity);
    // Read as the source the FileStore takes.
    ContentSource Source();

private:
    std::filesystem::path path_;
    std::string what_;
    int descriptor_ = -1;
};

} // namespace workspace_server
