// The package clipboard block: any block decodes without reading past its end, and what
// decodes encodes back to a block that decodes to the same text.
#include "document/package_clipboard.h"

#include "tests/fuzz/fuzz_target.h"

namespace {

int FuzzPackageClipboard(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> block(data, data + size);
    std::optional<std::string> text = DecodePackageClipboardText(block);
    if (!text) {
        return 0;
    }
    std::vector<std::uint8_t> encoded = EncodePackageClipboardText(*text);
    fuzz::Check(encoded.size() % 4096 == 0, "an encoded block grows in steps of 4096 bytes");
    std::optional<std::string> decoded = DecodePackageClipboardText(encoded);
    fuzz::Check(decoded.has_value(), "an encoded block decodes");
    fuzz::Check(decoded && *decoded == *text, "a decoded text survives encoding unchanged");
    return 0;
}

} // namespace

EXPLORER_FUZZ_TARGET(package_clipboard, FuzzPackageClipboard);
