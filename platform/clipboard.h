#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The system clipboard as the program uses it: named formats, each holding bytes. Putting
// data replaces everything on the clipboard, as a new data source does.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual void SetData(const std::map<std::string, std::vector<std::uint8_t>>& formats) = 0;
    virtual bool HasFormat(const std::string& format) = 0;
    virtual std::optional<std::vector<std::uint8_t>> GetData(const std::string& format) = 0;
};

// A clipboard inside the process: the default until the application installs the desktop's,
// and what tests use.
class MemoryClipboard : public Clipboard {
public:
    void SetData(const std::map<std::string, std::vector<std::uint8_t>>& formats) override {
        formats_ = formats;
    }
    bool HasFormat(const std::string& format) override { return formats_.count(format) > 0; }
    std::optional<std::vector<std::uint8_t>> GetData(const std::string& format) override;

private:
    std::map<std::string, std::vector<std::uint8_t>> formats_;
};

// The MIME type a named format travels under on the desktop's clipboard and in a drag:
// "application/x-vx-" and the name in lower case, each run of other characters one "-".
std::string ClipboardMimeType(const std::string& format);

// The clipboard in use; SetClipboard(nullptr) puts the process's own one back.
Clipboard& CurrentClipboard();
void SetClipboard(Clipboard* clipboard);

} // namespace platform
