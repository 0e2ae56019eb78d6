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
    return found->second;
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
