#pragma once

#include "workspace_server/client_tools/svg_drawing.h"

#include <string_view>
#include <vector>

namespace workspace_server {

// What changed between two schematics, by the ids of their drawn objects: the objects
// only A has were removed, those only B has were added. The drawings are kept with those
// objects marked: class "removed" in A, class "added" in B, each with a style sheet that
// colours them.
class DiagramComparison {
public:
    DiagramComparison(std::string_view svgA, std::string_view svgB);

    const std::vector<DrawnObject>& Added() const { return added_; }
    const std::vector<DrawnObject>& Removed() const { return removed_; }
    const SvgDrawing& MarkedA() const { return a_; }
    const SvgDrawing& MarkedB() const { return b_; }

private:
    SvgDrawing a_;
    SvgDrawing b_;
    std::vector<DrawnObject> added_;
    std::vector<DrawnObject> removed_;
};

} // namespace workspace_server
