/*
 * Compares two SVG schematics by the ids of their drawn objects and marks the differences in
 * place. The constructor parses both texts, then runs MarkMissing twice: A against B gives the
 * removed objects, and B against A gives the added ones. Each pass tags its own drawing's
 * unmatched elements with a class and adds the shared style sheet.
 */
#include "workspace_server/client_tools/diagram_comparison.h"

#include <set>
#include <string>

namespace workspace_server {
namespace {

constexpr const char* kStyleSheet =
    ".removed, .removed * { stroke: #c00000 !important; stroke-width: 3px !important; }\n"
    ".removed text { fill: #c00000 !important; stroke: none !important; }\n"
    ".added, .added * { stroke: #008000 !important; stroke-width: 3px !important; }\n"
    ".added text { fill: #008000 !important; stroke: none !important; }\n";

// The objects of `from` whose ids `other` lacks, each marked with the class.
std::vector<DrawnObject> MarkMissing(SvgDrawing& from, const SvgDrawing& other,
                                     std::string_view cssClass) {
    // The other drawing's ids go into a set, so each lookup is logarithmic rather than a scan of
    // the whole drawing.
    std::set<std::string> ids;
    for (const DrawnObject& object : other.Objects()) {
        ids.insert(object.id);
    }
    std::vector<DrawnObject> missing;
    for (const DrawnObject& object : from.Objects()) {
        if (!ids.contains(object.id)) {
            SvgDrawing::AddClass(from.Find(object.id), cssClass);
            missing.push_back(object);
        }
    }
    from.AddStyleSheet(kStyleSheet);
    return missing;
}

} // namespace

DiagramComparison::DiagramComparison(std::string_view svgA, std::string_view svgB)
    : a_(svgA), b_(svgB) {
    removed_ = MarkMissing(a_, b_, "removed");
    added_ = MarkMissing(b_, a_, "added");
}

} // namespace workspace_server
