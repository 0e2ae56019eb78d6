/*
 * Keeps an in-process clipboard that serves until SetClipboard installs another, and maps format
 * names to MIME types. CurrentClipboard reads the installed pointer on every call and never
 * deletes it.
 */
#include "platform/clipboard.h"

namespace platform {

namespace {

Clipboard*& Installed() {
    static Clipboard* installed = nullptr;
    return installed;
}

} // namespace

std::optional<std::vector<std::uint8_t>> MemoryClipboard::GetData(const std::string& format) {
    auto found = formats_.find(format);
    if (found == formats_.end()) {
        return std::nullopt;
    }
    // The caller gets a copy of the stored bytes.
    return found->second;
}

std::string ClipboardMimeType(const std::string& format) {
    std::string type = "application/x-vx-";
    for (char c : format) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (plain) {
            type += c;
        } else if (c >= 'A' && c <= 'Z') {
            type += static_cast<char>(c - 'A' + 'a');
        } else if (type.back() != '-') {
            type += '-';
        }
    }
    return type;
}

Clipboard& CurrentClipboard() {
    static MemoryClipboard processClipboard;
    Clipboard* installed = Installed();
    return installed ? *installed : processClipboard;
}

void SetClipboard(Clipboard* clipboard) {
    Installed() = clipboard;
}

} // namespace platform
