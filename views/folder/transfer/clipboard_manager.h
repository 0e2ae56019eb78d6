#pragma once

#include "views/folder/transfer/drag_drop_handler.h"
#include "views/folder/transfer/paste_data.h"

#include <optional>
#include <string>

// "&Copy" and "&Paste" of the object list or the folder tree: puts the handler's paste
// data on the clipboard under the private format, and takes it off again.
class CClipboardManager {
public:
    explicit CClipboardManager(CDragDropHandler& handler) : handler_(handler) {}

    // The handler writes the paste data of its selection; it becomes the clipboard's only
    // data. False, with the clipboard untouched, when there is nothing to write.
    bool Copy();
    bool HasPasteData() const;
    // The paste data text on the clipboard, if it holds the private format.
    std::optional<std::string> PasteDataText() const;
    // The paste data on the clipboard goes to the handler's drop with the copy effect and
    // no point (the handler's own target). False when the clipboard holds none.
    bool Paste();

private:
    CDragDropHandler& handler_;
    const std::string format_ = kPasteDataClipboardFormat;
};
