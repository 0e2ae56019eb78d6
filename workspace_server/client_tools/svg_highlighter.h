#pragma once

#include "workspace_server/client_tools/svg_drawing.h"

#include <string_view>

namespace workspace_server {

// Marks one drawn object so that it stands out: the element gets the class "highlight"
// and a red, wider stroke in its style, and the drawing gets one style sheet that makes
// the marked element's shapes red even where they set their own colours. Nothing else
// in the drawing changes.
class SvgHighlighter {
public:
    static constexpr const char* kClass = "highlight";

    // False, and the drawing unchanged, when no element has the id.
    static bool Highlight(SvgDrawing& drawing, std::string_view elementId);
};

} // namespace workspace_server
