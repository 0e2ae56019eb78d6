/*
 * Writes compact XML into a caller's string, one element at a time. Open first ends any start tag
 * that is still pending with ">", then writes "<name" and pushes the name onto `open_`. Attribute
 * writes into that pending start tag, so attributes must come right after Open and before any
 * child is opened. Close writes "/>" while the start tag is still pending, meaning the element has
 * no child, and otherwise writes "</name>" using the name it pushed.
 */
#include "platform/xml_writer.h"

#include <array>
#include <charconv>

namespace platform {

namespace {

// The bytes an attribute value cannot hold as they are. ">" and "'" can, and pugixml
// leaves them.
constexpr std::array<bool, 256> kEscaped = [] {
    std::array<bool, 256> escaped{};
    // Every byte from 0 to 31 is escaped, which is why AppendEscape's default branch only ever
    // gets two-digit values.
    for (int c = 0; c < 32; ++c) {
        escaped[c] = true;
    }
    escaped['&'] = escaped['<'] = escaped['"'] = true;
    return escaped;
}();

bool IsEscaped(char c) {
    return kEscaped[static_cast<unsigned char>(c)];
}

// Control characters become two-digit decimal references ("&#09;"), as pugixml writes them.
void AppendEscape(std::string& text, char c) {
    switch (c) {
    case '&':
        text += "&amp;";
        return;
    case '<':
        text += "&lt;";
        return;
    case '"':
        text += "&quot;";
        return;
    default: {
        // For example, a tab (9) becomes '0'+0 and '0'+9, giving "&#09;", and a line feed (10)
        // becomes "&#10;".
        const char reference[] = {'&', '#', static_cast<char>('0' + c / 10),
                                  static_cast<char>('0' + c % 10), ';'};
        text.append(reference, sizeof reference);
    }
    }
}

void AppendAttributeValue(std::string& text, std::string_view value) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (!IsEscaped(value[i])) {
            continue;
        }
        text.append(value.data() + start, i - start);
        // The clean run before the NUL has already been appended, so "ab\0cd" writes "ab" and
        // drops the rest.
        if (value[i] == '\0') {
            return; // a value ends at a NUL, as it does in a document
        }
        AppendEscape(text, value[i]);
        start = i + 1;
    }
    text.append(value.data() + start, value.size() - start);
}

} // namespace

void XmlWriter::Open(std::string_view name) {
    if (inStartTag_) {
        text_ += '>';
    }
    text_ += '<';
    text_ += name;
    open_.push_back(name);
    inStartTag_ = true;
}

void XmlWriter::Attribute(std::string_view name, std::string_view value) {
    text_ += ' ';
    text_ += name;
    text_.append("=\"", 2);
    AppendAttributeValue(text_, value);
    text_ += '"';
}

void XmlWriter::Attribute(std::string_view name, std::int64_t value) {
    char digits[24];
    // 24 bytes fit any int64, since the longest value, the minimum, takes 20 characters.
    auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    Attribute(name, std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

void XmlWriter::Close() {
    if (inStartTag_) {
        text_.append("/>", 2);
        inStartTag_ = false;
    } else {
        // Reached only after a child was closed, because Open cleared the pending start tag.
        text_.append("</", 2);
        text_ += open_.back();
        text_ += '>';
    }
    open_.pop_back();
}

} // namespace platform
