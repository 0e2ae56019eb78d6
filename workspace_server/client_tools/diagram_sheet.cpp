/*
 * Serves one diagram to the client tools as a single sheet whose size is read once from its SVG at
 * construction. ZoomToFit checks a "width height" text of millimetres. Only for an opened diagram
 * does it rewrite the file with that display size and centred scaling that keeps the proportions.
 * The check also runs for printed diagrams, so a bad extent is E_INVALIDARG either way.
 */
#include "workspace_server/client_tools/diagram_sheet.h"

#include "workspace_server/client_tools/document_file.h"
#include "workspace_server/client_tools/svg_drawing.h"
#include "workspace_server/services/core/service_operation.h"

#include <charconv>
#include <string_view>

namespace workspace_server {
namespace {

constexpr long kMaxExtent = 100000; // a hundred metres

// One whole number of millimetres from 1 to kMaxExtent; blanks around it are skipped.
std::string_view ReadExtent(std::string_view text, long& value) {
    // Returns the text after the number so that two calls can be chained; a value of 0 marks a
    // missing, unreadable or out-of-range number.
    std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) {
        value = 0;
        return {};
    }
    const char* first = text.data() + start;
    auto [end, error] = std::from_chars(first, text.data() + text.size(), value);
    if (error != std::errc() || value < 1 || value > kMaxExtent) {
        value = 0;
    }
    // On a parse error from_chars leaves end at the number's start, so the rest keeps the bad text
    // and the caller rejects it.
    return text.substr(static_cast<std::size_t>(end - text.data()));
}

} // namespace

DiagramSheet::DiagramSheet(std::string svg, std::optional<std::filesystem::path> openedFile)
    : svg_(std::move(svg)), openedFile_(std::move(openedFile)) {
    std::tie(width_, height_) = SvgDrawing(svg_).SheetSize();
}

HRESULT DiagramSheet::GetPageCount(std::int32_t& pages) {
    pages = 1;
    return S_OK;
}

HRESULT DiagramSheet::GetSheetWidth(std::int32_t& millimetres) {
    millimetres = static_cast<std::int32_t>(width_);
    return S_OK;
}

HRESULT DiagramSheet::GetSheetHeight(std::int32_t& millimetres) {
    millimetres = static_cast<std::int32_t>(height_);
    return S_OK;
}

HRESULT DiagramSheet::ZoomToFit(const std::string& extent) {
    bool printed = !openedFile_;
    HRESULT result = RunServiceOperation("ClientTools::ZoomToFit", [&] {
        long width = 0, height = 0;
        // For "420 297" the first read gives 420 and " 297", and the second gives 297 and "", so
        // the extent is accepted; "420" alone leaves height 0, and "420 297 1" leaves a trailing
        // "1".
        std::string_view rest = ReadExtent(ReadExtent(extent, width), height);
        if (width == 0 || height == 0 || rest.find_first_not_of(' ') != std::string_view::npos) {
            ThrowServiceError(E_INVALIDARG, "\"" + extent +
                                                "\" is not a view size: two whole numbers of "
                                                "millimetres are expected, as in \"420 297\"");
        }
        if (printed) {
            return;
        }
        SvgDrawing drawing(svg_);
        drawing.Root().remove_attribute("width");
        drawing.Root().remove_attribute("height");
        drawing.Root().append_attribute("width").set_value((std::to_string(width) + "mm").c_str());
        drawing.Root().append_attribute("height").set_value(
            (std::to_string(height) + "mm").c_str());
        drawing.Root().remove_attribute("preserveAspectRatio");
        drawing.Root().append_attribute("preserveAspectRatio").set_value("xMidYMid meet");
        DocumentFile::Write(*openedFile_, drawing.Text());
    });
    return Succeeded(result) && printed ? S_FALSE : result;
}

} // namespace workspace_server
