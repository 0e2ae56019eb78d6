/*
 * Moves paste data between a drag-drop handler and the system clipboard under one private format.
 * Copy asks the handler for its selection's text and stores it as clipboard bytes. Paste reads
 * those bytes back into text and hands it to the handler's drop, so a copy and a drag carry the
 * same bytes.
 */
#include "views/folder/transfer/clipboard_manager.h"

#include "platform/clipboard.h"

bool CClipboardManager::Copy() {
    std::string text = handler_.WritePasteData();
    if (text.empty()) {
        return false;
    }
    platform::CurrentClipboard().SetData({{format_, PasteData::ClipboardBytes(text)}});
    return true;
}

bool CClipboardManager::HasPasteData() const {
    return platform::CurrentClipboard().HasFormat(format_);
}

std::optional<std::string> CClipboardManager::PasteDataText() const {
    std::optional<std::vector<std::uint8_t>> bytes = platform::CurrentClipboard().GetData(format_);
    if (!bytes) {
        return std::nullopt;
    }
    return PasteData::FromClipboardBytes(*bytes);
}

bool CClipboardManager::Paste() {
    std::optional<std::string> text = PasteDataText();
    if (!text) {
        return false;
    }
    handler_.Drop(*text, std::nullopt, DropEffect::Copy);
    return true;
}
