#pragma once

#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace workspace_server {

// An object drawn on a diagram: an element with the id "oid-<OID>".
struct DrawnObject {
    std::string id;    // "oid-57"
    std::string kind;  // its class: "equipment", "pipe" or "component"
    std::string label; // the text of its first <text> element

    bool operator==(const DrawnObject&) const = default;
};

// A diagram's SVG text loaded for reading and marking.
class SvgDrawing {
public:
    // A text that is not a well-formed SVG drawing is E_FAIL: schematics are the server's
    // own data, so a broken one is a damaged document.
    explicit SvgDrawing(std::string_view text);

    // The element with this id, or an empty node.
    pugi::xml_node Find(std::string_view id) const;
    // The drawn objects in document order.
    std::vector<DrawnObject> Objects() const;
    // Adds a class to an element, keeping the classes it has.
    static void AddClass(pugi::xml_node element, std::string_view cssClass);
    // Adds a style sheet as the drawing's first element.
    void AddStyleSheet(std::string_view rules);

    // The sheet's width and height in whole millimetres, from the root's width and height
    // (mm, cm, in, pt, pc, px; a bare number is pixels, 96 to the inch), else from its view
    // box (user units are pixels); 0 when neither says.
    std::pair<long, long> SheetSize() const;

    pugi::xml_node Root() const { return document_.document_element(); }
    std::string Text() const;

private:
    pugi::xml_document document_;
};

} // namespace workspace_server
