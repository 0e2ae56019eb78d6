#include "platform/xml.h"

#include <cctype>
#include <sstream>

namespace platform {
namespace {

bool IsNameStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' ||
           static_cast<unsigned char>(c) >= 0x80;
}

bool IsNameChar(char c) {
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// Whether a character reference names a character text can hold. The parser would turn
// a NUL into the end of the value, cutting it short, and a surrogate or a number past
// U+10FFFF into bytes that are not UTF-8.
bool IsReferableCharacter(std::string_view digits, bool hex) {
    unsigned long code = 0;
    for (char c : digits) {
        int digit = std::isdigit(static_cast<unsigned char>(c))
                        ? c - '0'
                        : std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
        code = code * (hex ? 16 : 10) + static_cast<unsigned long>(digit);
        if (code > 0x10FFFF) {
            return false;
        }
    }
    return code != 0 && (code < 0xD800 || code > 0xDFFF);
}

// Length of a well-formed reference at `text[i]` ('&'), or 0.
std::size_t ReferenceLength(std::string_view text, std::size_t i) {
    std::size_t j = i + 1;
    if (j < text.size() && text[j] == '#') {
        ++j;
        bool hex = j < text.size() && text[j] == 'x';
        j += hex;
        std::size_t digits = j;
        while (j < text.size() && (std::isdigit(static_cast<unsigned char>(text[j])) ||
                                   (hex && std::isxdigit(static_cast<unsigned char>(text[j]))))) {
            ++j;
        }
        bool complete = j > digits && j < text.size() && text[j] == ';';
        return complete && IsReferableCharacter(text.substr(digits, j - digits), hex) ? j - i + 1
                                                                                      : 0;
    }
    std::size_t start = j;
    if (j >= text.size() || !IsNameStart(text[j])) {
        return 0;
    }
    while (j < text.size() && IsNameChar(text[j])) {
        ++j;
    }
    if (j >= text.size() || text[j] != ';') {
        return 0;
    }
    std::string_view name = text.substr(start, j - start);
    bool known = name == "lt" || name == "gt" || name == "amp" || name == "apos" || name == "quot";
    return known ? j - i + 1 : 0;
}

// Moves `i` from a tag's "<" past its ">", checking the references in its quoted values,
// which may hold "<?" or "<!--" as plain text: taking those for markup would skip the
// references after them. Returns the offset of a stray "&", or npos.
std::size_t ScanTag(std::string_view text, std::size_t& i) {
    char quote = 0;
    for (++i; i < text.size(); ++i) {
        const char c = text[i];
        if (quote == 0 && c == '>') {
            ++i;
            return std::string_view::npos;
        }
        if (quote == 0 && (c == '"' || c == '\'')) {
            quote = c;
        } else if (c == quote) {
            quote = 0;
        } else if (quote != 0 && c == '&') {
            const std::size_t length = ReferenceLength(text, i);
            if (length == 0) {
                return i;
            }
            i += length - 1;
        }
    }
    return std::string_view::npos;
}

// Finds a "&" that does not begin a known reference, outside comments, CDATA and
// processing instructions. Returns its offset, or npos.
std::size_t FindStrayAmpersandScanning(std::string_view text) {
    std::size_t i = text.find_first_of("<&");
    while (i != std::string_view::npos) {
        auto skipTo = [&](std::string_view open, std::string_view close) {
            if (text.compare(i, open.size(), open) != 0) {
                return false;
            }
            std::size_t end = text.find(close, i + open.size());
            i = end == std::string_view::npos ? text.size() : end + close.size();
            return true;
        };
        if (text[i] == '<') {
            if (!skipTo("<!--", "-->") && !skipTo("<![CDATA[", "]]>") && !skipTo("<?", "?>")) {
                if (std::size_t stray = ScanTag(text, i); stray != std::string_view::npos) {
                    return stray;
                }
            }
        } else {
            std::size_t length = ReferenceLength(text, i);
            if (length == 0) {
                return i;
            }
            i += length;
        }
        i = text.find_first_of("<&", i);
    }
    return std::string_view::npos;
}

// The same answer, fast for large replies: they are mostly plain text with few "&", each
// beginning a known reference, so only a "&" that does not is looked at in context.
std::size_t FindStrayAmpersand(std::string_view text) {
    for (std::size_t i = text.find('&'); i != std::string_view::npos; i = text.find('&', i + 1)) {
        if (ReferenceLength(text, i) == 0) {
            return FindStrayAmpersandScanning(text);
        }
    }
    return std::string_view::npos;
}

} // namespace

XmlLoadResult LoadXml(std::string_view text, pugi::xml_document& document) {
    document.reset();
    // As a fragment, pugixml keeps text beside the root as nodes instead of dropping it
    // silently, so the check below sees it.
    pugi::xml_parse_result parsed =
        document.load_buffer(text.data(), text.size(),
                             pugi::parse_default | pugi::parse_declaration | pugi::parse_pi |
                                 pugi::parse_comments | pugi::parse_doctype | pugi::parse_fragment,
                             pugi::encoding_utf8);
    if (!parsed) {
        document.reset();
        return {false, std::string("XML error at offset ") + std::to_string(parsed.offset) + ": " +
                           parsed.description()};
    }
    int elements = 0;
    for (pugi::xml_node child : document.children()) {
        switch (child.type()) {
        case pugi::node_element:
            ++elements;
            break;
        case pugi::node_comment:
        case pugi::node_pi:
        case pugi::node_declaration:
        case pugi::node_doctype:
            break;
        default:
            document.reset();
            return {false, "XML error: text outside the root element"};
        }
    }
    if (elements != 1) {
        document.reset();
        return {false, elements == 0 ? "XML error: no root element"
                                     : "XML error: more than one root element"};
    }
    if (std::size_t at = FindStrayAmpersand(text); at != std::string_view::npos) {
        document.reset();
        bool reference = text.compare(at, 2, "&#") == 0;
        return {false,
                "XML error at offset " + std::to_string(at) +
                    (reference ? ": a reference to a character text cannot hold" : ": stray '&'")};
    }
    return {true, {}};
}

std::string_view BaseName(const pugi::xml_node& node) {
    std::string_view name = node.name();
    std::size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

static std::string Escape(std::string_view text, bool attribute) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += attribute ? "&quot;" : "\"";
            break;
        case '\'':
            out += attribute ? "&apos;" : "'";
            break;
        case '\n':
            out += attribute ? "&#10;" : "\n";
            break;
        case '\r':
            out += "&#13;";
            break;
        case '\t':
            out += attribute ? "&#9;" : "\t";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string EscapeXmlAttribute(std::string_view text) {
    return Escape(text, true);
}
std::string EscapeXmlText(std::string_view text) {
    return Escape(text, false);
}

std::string XmlToString(const pugi::xml_node& node) {
    std::ostringstream out;
    const unsigned flags = pugi::format_raw | pugi::format_no_declaration;
    if (node.type() != pugi::node_document) {
        node.print(out, "", flags);
        return out.str();
    }
    // A loaded document keeps its declaration as a node of its own: leave it out.
    for (pugi::xml_node child : node.children()) {
        if (child.type() != pugi::node_declaration) {
            child.print(out, "", flags);
        }
    }
    return out.str();
}

} // namespace platform
