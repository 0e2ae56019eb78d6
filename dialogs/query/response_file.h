#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The temporary files the query editor shows a reply in, in the user's browser: an XML
// reply as it is, anything else as an HTML page that shows the reply as text.
struct ResponseFile {
    // How long a temporary reply is kept: the next start of the Explorer removes older ones.
    static constexpr std::chrono::hours kMaxAge{24};
    // The names tried in a folder, "VXQResponse0" upwards.
    static constexpr int kMaxNames = 9999;

    // "xml" when the reply begins with an XML declaration (after blanks and line breaks,
    // in any letter case), else "htm".
    static std::string Extension(std::string_view reply);
    // What the file holds: the reply itself for "xml"; for "htm" a page with the reply as
    // escaped text, so that nothing in it runs as script in the browser.
    static std::string Content(std::string_view reply, std::string_view extension);
    // "VXQueryEditorTmp" in the user's local data folder.
    static std::filesystem::path Folder();
    // Writes the reply into the first free "VXQResponse<n>.<extension>" of the folder
    // (created if missing), for its owner only, never through a link planted at the name.
    // Nothing when no name is free or the file cannot be written.
    static std::optional<std::filesystem::path> Create(const std::filesystem::path& folder,
                                                       std::string_view reply);
    // Removes the folder's temporary replies older than kMaxAge; returns how many.
    static int RemoveExpired(const std::filesystem::path& folder);
};
