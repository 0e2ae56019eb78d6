/*
 * Marks one element of an SvgDrawing by id. The element gets kClass and has kElementStyle appended
 * to its inline style, and the drawing gets kStyleSheet. The sheet's !important rules override
 * colours that descendant shapes set themselves, while the inline style covers the element even
 * where the sheet is not applied.
 */
#include "workspace_server/client_tools/svg_highlighter.h"

#include <string>

namespace workspace_server {
namespace {

constexpr const char* kElementStyle = "stroke:#e00000;stroke-width:3";
constexpr const char* kStyleSheet =
    ".highlight, .highlight * { stroke: #e00000 !important; stroke-width: 3px !important; }\n"
    ".highlight text { fill: #e00000 !important; stroke: none !important; "
    "font-weight: bold; }\n";

} // namespace

bool SvgHighlighter::Highlight(SvgDrawing& drawing, std::string_view elementId) {
    pugi::xml_node element = drawing.Find(elementId);
    if (!element) {
        return false;
    }
    SvgDrawing::AddClass(element, kClass);
    pugi::xml_attribute style = element.attribute("style");
    if (!style) {
        style = element.append_attribute("style");
    }
    std::string value = style.value();
    // A separator is added only when the existing style lacks one, so "fill:none" becomes
    // "fill:none;" followed by kElementStyle, and an empty style takes kElementStyle alone.
    if (!value.empty() && !value.ends_with(';')) {
        value += ';';
    }
    style.set_value((value + kElementStyle).c_str());
    // The sheet is added only after the element was found, which keeps the drawing unchanged when
    // the id is missing.
    drawing.AddStyleSheet(kStyleSheet);
    return true;
}

} // namespace workspace_server
