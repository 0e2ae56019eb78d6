/*
 * Derives help file paths from the executable's path, checking the length of both the executable
 * path and the result.
 */
#include "shell/help_path.h"

#include "platform/text.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace {

constexpr std::string_view kBinFolder = "bin/";
constexpr std::string_view kHelpFolderName = "Help/";

void CheckLength(std::string_view path) {
    // The limit counts UTF-16 units, so a path of 260 units or more throws.
    if (platform::Utf16Length(path) >= kMaxHelpPath) {
        throw std::length_error(std::string(kHelpPathLengthError));
    }
}

// Where "bin/" starts as a whole path component, or npos.
std::size_t FindBinFolder(std::string_view path) {
    for (std::size_t at = path.find(kBinFolder); at != std::string_view::npos;
         at = path.find(kBinFolder, at + 1)) {
        // Example: in "/home/robin/bin/app" the first match, inside "robin/", follows 'o' and is
        // skipped; the next follows '/' and is returned.
        if (at == 0 || path[at - 1] == '/') {
            return at;
        }
    }
    return std::string_view::npos;
}

} // namespace

std::string HelpFolder(std::string_view executablePath) {
    CheckLength(executablePath);
    const std::size_t bin = FindBinFolder(executablePath);
    const std::string_view installFolder =
        bin == std::string_view::npos ? std::string_view() : executablePath.substr(0, bin);
    return std::string(installFolder) + std::string(kHelpFolderName);
}

std::string HelpFilePath(std::string_view executablePath, std::string_view fileName) {
    std::string path = HelpFolder(executablePath) + std::string(fileName);
    CheckLength(path);
    return path;
}

std::string ExecutablePath() {
    std::error_code error;
    const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    // Read from the Linux process link; any error yields an empty string.
    return error ? std::string() : path.string();
}
