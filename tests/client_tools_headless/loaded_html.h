#pragma once

#include "platform/xml.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <string>

namespace test_support {

// Loads a page of the client tools as XML: past its doctype and its void charset element,
// the page is well-formed.
inline void LoadHtml(const std::string& html, pugi::xml_document& document) {
    const std::string doctype = "<!DOCTYPE html>\n";
    const std::string charset = "<meta charset=\"utf-8\">";
    ASSERT_TRUE(html.starts_with(doctype)) << html;
    std::string body = html.substr(doctype.size());
    std::size_t meta = body.find(charset);
    ASSERT_NE(meta, std::string::npos) << html;
    body.erase(meta, charset.size());
    ASSERT_TRUE(platform::LoadXml(body, document)) << html;
}

} // namespace test_support
