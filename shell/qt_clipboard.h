#pragma once

#include "platform/clipboard.h"

// The desktop's clipboard. A named format travels under a MIME type made from its name,
// so another Explorer on the same desktop reads what this one put there.
class QtClipboard : public platform::Clipboard {
public:
    static std::string MimeTypeOf(const std::string& format);

    void SetData(const std::map<std::string, std::vector<std::uint8_t>>& formats) override;
    bool HasFormat(const std::string& format) override;
    std::optional<std::vector<std::uint8_t>> GetData(const std::string& format) override;
};
