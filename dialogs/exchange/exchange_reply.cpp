/*
 * Reads exchange replies strictly. Root loads the text and compares the root element's base name
 * with the expected one, ignoring case. Number accepts only whole non-negative decimals up to a
 * limit. Failures of either are raised as E_FAIL in the caller's scope.
 */
#include "dialogs/exchange/exchange_reply.h"

#include "foundation/com_exception.h"
#include "platform/text.h"
#include "platform/xml.h"

#include <charconv>
#include <string_view>

namespace exchange_reply {
namespace {

// The whole text as a decimal number; false for anything else (blanks, signs, other
// characters, out of range).
bool WholeNumber(std::string_view text, std::int64_t& value) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars neither skips blanks nor accepts a plus sign, and it stops at the first
    // non-digit. The end check therefore rejects "12a", and the empty check rejects "". For
    // example, "42" gives 42, while " 42" and "+42" fail.
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

} // namespace

pugi::xml_node Root(const std::string& reply, const char* rootName, pugi::xml_document& document,
                    VXComException& scope) {
    platform::XmlLoadResult loaded = platform::LoadXml(reply, document);
    if (!loaded) {
        scope.Raise(VX_HERE, E_FAIL, "%s", loaded.error.c_str());
    }
    pugi::xml_node root = document.document_element();
    if (!platform::IEquals(platform::BaseName(root), rootName)) {
        scope.Raise(VX_HERE, E_FAIL, "The reply is \"%s\", not \"%s\"", root.name(), rootName);
    }
    return root;
}

std::int64_t Number(const pugi::xml_node& node, const char* attribute, std::int64_t max,
                    VXComException& scope) {
    std::string_view text = node.attribute(attribute).value();
    // A missing or empty attribute reads as 0 before any parsing, so an absent number is not an
    // error.
    if (text.empty()) {
        return 0;
    }
    std::int64_t number = 0;
    if (!WholeNumber(text, number) || number < 0 || number > max) {
        scope.Raise(VX_HERE, E_FAIL, "The %s \"%s\" of \"%s\" is not an object number", attribute,
                    node.attribute(attribute).value(), node.attribute("Name").value());
    }
    return number;
}

} // namespace exchange_reply
