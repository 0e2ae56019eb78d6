#pragma once

#include <pugixml.hpp>
#include <string>
#include <string_view>

namespace workspace_server {

// An HTML page built as a tree, so that any text put into it (names typed by users, values
// with "<" or "&") is escaped and never changes the page's shape.
class HtmlPage {
public:
    // The style sheet must not hold "<", ">" or "&": the style element's content is not
    // unescaped by browsers.
    HtmlPage(std::string_view title, std::string_view styleSheet);

    pugi::xml_node Body() const { return body_; }
    // The page as UTF-8 text with its doctype.
    std::string Text() const;

    // Appends an element with an optional text and class; answers it.
    static pugi::xml_node Add(pugi::xml_node parent, const char* name, std::string_view text = {},
                              std::string_view cssClass = {});

private:
    pugi::xml_document document_;
    pugi::xml_node body_;
};

} // namespace workspace_server
