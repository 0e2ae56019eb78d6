/*
 * Holds a diagram's SVG as a pugixml document for reading and marking. The constructor rejects
 * text that fails to load or whose root is not "svg". Objects picks out elements whose id is
 * "oid-" followed by digits. AddClass and AddStyleSheet change the tree in place, SheetSize works
 * out the paper size from the root's attributes, and Text writes the tree back without formatting,
 * so a marked drawing can be compared with the stored one.
 */
#include "workspace_server/client_tools/svg_drawing.h"

#include "platform/numbers.h"
#include "platform/xml.h"
#include "workspace_server/services/core/service_operation.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace workspace_server {
namespace {

bool IsObjectId(std::string_view id) {
    // The size test rejects a bare "oid-". "oid-57" passes, while "oid-5a" or "oid--1" fail
    // because only digits may follow the prefix.
    if (!id.starts_with("oid-") || id.size() == 4) {
        return false;
    }
    return id.substr(4).find_first_not_of("0123456789") == std::string_view::npos;
}

std::string FirstText(pugi::xml_node element) {
    // Searches all descendants, not just children, and matches by local name, so a prefixed text
    // element also counts. The first match in document order wins; with none the label is empty.
    pugi::xpath_node text = element.select_node(".//*[local-name()='text']");
    return text ? text.node().text().get() : std::string();
}

// A length of the root's width or height in millimetres; 0 for none or a relative one.
// A bare number counts in pixels, as SVG has it (96 to the inch).
double Millimetres(std::string_view length) {
    struct Unit {
        const char* suffix;
        double millimetres;
    };
    static constexpr Unit kUnits[] = {{"mm", 1.0},       {"cm", 10.0},     {"in", 25.4},
                                      {"pt", 25.4 / 72}, {"pc", 25.4 / 6}, {"px", 25.4 / 96},
                                      {"", 25.4 / 96}};
    // The empty suffix must stay last, because every string ends with it; "px" comes before it so
    // "100px" is parsed without its unit. Examples: "210mm" gives 210, "8.5in" 215.9, and a bare
    // "96" gives 25.4.
    for (const Unit& unit : kUnits) {
        if (length.ends_with(unit.suffix)) {
            std::optional<double> value = platform::ParseDoubleExact(
                length.substr(0, length.size() - std::string_view(unit.suffix).size()));
            // Text that does not parse and values that are zero or negative give 0, which
            // SheetSize treats as no size.
            return value && *value > 0 ? *value * unit.millimetres : 0;
        }
    }
    return 0;
}

} // namespace

SvgDrawing::SvgDrawing(std::string_view text) {
    platform::XmlLoadResult loaded = platform::LoadXml(text, document_);
    // Either failure throws, so an existing SvgDrawing always has an svg root for Root() to
    // return.
    if (!loaded || platform::BaseName(Root()) != "svg") {
        ThrowServiceError(E_FAIL, "The diagram's drawing is damaged: it is not an SVG drawing");
    }
}

pugi::xml_node SvgDrawing::Find(std::string_view id) const {
    // Without this check an empty id would match the first element that has no id attribute,
    // because pugixml reads a missing attribute as "".
    if (id.empty()) {
        return {};
    }
    // find_node walks the subtree depth-first and stops at the first element whose id matches.
    return Root().find_node([&](pugi::xml_node node) {
        return node.type() == pugi::node_element && id == node.attribute("id").value();
    });
}

std::vector<DrawnObject> SvgDrawing::Objects() const {
    std::vector<DrawnObject> objects;
    // The XPath only narrows the search by prefix; IsObjectId then drops ids such as "oid-x" that
    // the prefix test lets through.
    for (pugi::xpath_node found : Root().select_nodes("//*[starts-with(@id, 'oid-')]")) {
        pugi::xml_node element = found.node();
        if (IsObjectId(element.attribute("id").value())) {
            objects.push_back({element.attribute("id").value(), element.attribute("class").value(),
                               FirstText(element)});
        }
    }
    return objects;
}

void SvgDrawing::AddClass(pugi::xml_node element, std::string_view cssClass) {
    pugi::xml_attribute classes = element.attribute("class");
    // A class attribute is added even when the class turns out to be present already, leaving it
    // empty in that case.
    if (!classes) {
        classes = element.append_attribute("class");
    }
    std::string value = classes.value();
    std::istringstream words(value);
    // Splits the current value on whitespace, so the class is added only if no word equals it:
    // "pipe" becomes "pipe highlight", while "pipe highlight" stays as it is.
    for (std::string word; words >> word;) {
        if (word == cssClass) {
            return;
        }
    }
    value += (value.empty() ? "" : " ") + std::string(cssClass);
    classes.set_value(value.c_str());
}

void SvgDrawing::AddStyleSheet(std::string_view rules) {
    // Prepending makes the sheet the root's first child. Every call adds a further style element.
    pugi::xml_node style = Root().prepend_child("style");
    style.append_attribute("type").set_value("text/css");
    style.append_child(pugi::node_pcdata).set_value(std::string(rules).c_str());
}

std::pair<long, long> SvgDrawing::SheetSize() const {
    double width = Millimetres(Root().attribute("width").value());
    double height = Millimetres(Root().attribute("height").value());
    // If either the width or the height is missing or relative, both are taken from the view box
    // instead.
    if (width <= 0 || height <= 0) {
        std::string viewBox = Root().attribute("viewBox").value();
        // Commas become blanks so "0,0,1000,500" reads like "0 0 1000 500". The classic locale
        // makes the stream read "." as the decimal point.
        std::replace(viewBox.begin(), viewBox.end(), ',', ' ');
        std::istringstream box(viewBox);
        box.imbue(std::locale::classic());
        double x = 0, y = 0, w = 0, h = 0;
        if (!(box >> x >> y >> w >> h) || w <= 0 || h <= 0) {
            return {0, 0};
        }
        // View box units count as pixels: a width of 1000 gives 1000 × 25.4 / 96 ≈ 264.58 mm,
        // which rounds to 265.
        width = w * Millimetres("1px");
        height = h * Millimetres("1px");
    }
    // std::lround rounds halves away from zero.
    return {std::lround(width), std::lround(height)};
}

std::string SvgDrawing::Text() const {
    std::ostringstream out;
    // Without indentation: a marked drawing differs from the stored one only by its marks.
    document_.save(out, "", pugi::format_raw, pugi::encoding_utf8);
    return out.str();
}

} // namespace workspace_server
