#include "workspace_server/client_tools/html_page.h"

#include <sstream>

namespace workspace_server {

HtmlPage::HtmlPage(std::string_view title, std::string_view styleSheet) {
    pugi::xml_node html = document_.append_child("html");
    pugi::xml_node head = html.append_child("head");
    Add(head, "title", title);
    Add(head, "style", styleSheet);
    body_ = html.append_child("body");
}

std::string HtmlPage::Text() const {
    std::ostringstream out;
    // Browsers read "<td/>" as an open tag, so every element is written with its end tag.
    document_.save(out, "  ",
                   pugi::format_indent | pugi::format_no_declaration |
                       pugi::format_no_empty_element_tags,
                   pugi::encoding_utf8);
    // The charset element is void in HTML: it takes no end tag, so it goes in as text.
    std::string page = out.str();
    const std::string_view head = "<head>";
    page.insert(page.find(head) + head.size(), "\n    <meta charset=\"utf-8\">");
    return "<!DOCTYPE html>\n" + page;
}

pugi::xml_node HtmlPage::Add(pugi::xml_node parent, const char* name, std::string_view text,
                             std::string_view cssClass) {
    pugi::xml_node element = parent.append_child(name);
    if (!cssClass.empty()) {
        element.append_attribute("class").set_value(std::string(cssClass).c_str());
    }
    if (!text.empty()) {
        element.append_child(pugi::node_pcdata).set_value(std::string(text).c_str());
    }
    return element;
}

} // namespace workspace_server
