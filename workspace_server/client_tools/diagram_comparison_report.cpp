/*
 * Renders a DiagramComparison as one HTML page built through HtmlPage. Html titles the page after
 * both versions, places the two marked drawings side by side, then lists the removed and the added
 * objects. The list colours match the stroke colours in the drawings' own style sheet, so a list
 * line and its drawn object read alike.
 */
#include "workspace_server/client_tools/diagram_comparison_report.h"

#include "workspace_server/client_tools/html_page.h"

namespace workspace_server {
namespace {

constexpr const char* kStyleSheet =
    "body { font-family: sans-serif; font-size: 10pt; }\n"
    "div.side { display: inline-block; width: 48%; vertical-align: top; margin-right: 1%; }\n"
    "div.side svg { width: 100%; height: auto; border: 1px solid #999999; }\n"
    "li.removed { color: #c00000; }\n"
    "li.added { color: #008000; }\n";

void AddSide(pugi::xml_node body, std::string_view title, const SvgDrawing& drawing) {
    pugi::xml_node side = HtmlPage::Add(body, "div", {}, "side");
    HtmlPage::Add(side, "h2", title);
    // The drawing is copied into the page, so the comparison's own drawing keeps its size
    // attributes.
    pugi::xml_node svg = side.append_copy(drawing.Root());
    // The page decides the size; the view box keeps the proportions.
    svg.remove_attribute("width");
    svg.remove_attribute("height");
}

void AddList(pugi::xml_node body, const char* heading, const std::vector<DrawnObject>& objects,
             const char* cssClass) {
    HtmlPage::Add(body, "h2", heading);
    // A side with no objects still gets its heading, with "None." in place of an empty list.
    if (objects.empty()) {
        HtmlPage::Add(body, "p", "None.");
        return;
    }
    pugi::xml_node list = HtmlPage::Add(body, "ul", {}, cssClass);
    for (const DrawnObject& object : objects) {
        // For example, id "oid-57", kind "valve" and label "V-12" give "oid-57 (valve): V-12";
        // without a label the colon part is left out.
        std::string line = object.id + " (" + object.kind + ")";
        if (!object.label.empty()) {
            line += ": " + object.label;
        }
        HtmlPage::Add(list, "li", line, cssClass);
    }
}

} // namespace

std::string DiagramComparisonReport::Html(const DiagramComparison& comparison,
                                          std::string_view titleA, std::string_view titleB) {
    std::string title =
        "Diagram comparison: " + std::string(titleA) + " and " + std::string(titleB);
    HtmlPage page(title, kStyleSheet);
    pugi::xml_node body = page.Body();
    HtmlPage::Add(body, "h1", title);
    AddSide(body, titleA, comparison.MarkedA());
    AddSide(body, titleB, comparison.MarkedB());
    AddList(body, "Removed", comparison.Removed(), "removed");
    AddList(body, "Added", comparison.Added(), "added");
    return page.Text();
}

} // namespace workspace_server
