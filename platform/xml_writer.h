#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Writes compact XML element by element straight into a string, for replies too large to
// build as a document first. The text is the same as pugixml saves for the same elements
// with format_raw | format_no_declaration: attribute values escape "&", "<", '"' and control
// characters, an element without children closes with "/>", and a value ends at a NUL as it
// does in a document.
class XmlWriter {
public:
    // Appends to `text`, which the caller may reuse and reserve.
    explicit XmlWriter(std::string& text) : text_(text) {}

    // Opens an element inside the open one; the name must stay valid until it is closed.
    void Open(std::string_view name);
    // An attribute of the element just opened, before any child.
    void Attribute(std::string_view name, std::string_view value);
    void Attribute(std::string_view name, std::int64_t value);
    // Closes the innermost open element.
    void Close();

private:
    std::string& text_;
    std::vector<std::string_view> open_;
    bool inStartTag_ = false;
};

} // namespace platform
