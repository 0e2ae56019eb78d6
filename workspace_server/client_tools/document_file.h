#pragma once

#include <filesystem>
#include <string_view>

namespace workspace_server {

// Writing and opening the files the client tools make. Every file is written under a
// temporary name and takes its own name only when complete.
class DocumentFile {
public:
    // Replaces a file of the same name.
    static void Write(const std::filesystem::path& path, std::string_view bytes);
    // Never replaces a file: one of that name already there is STG_E_FILEALREADYEXISTS,
    // even when it appears while this one is being written.
    static void WriteNew(const std::filesystem::path& path, std::string_view bytes);
    // Opens the file with the desktop's default handler; E_FAIL when none opens it.
    static void Open(const std::filesystem::path& path);
};

} // namespace workspace_server
