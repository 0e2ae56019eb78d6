#pragma once

#include <cstddef>
#include <string_view>

namespace platform {

// One attribute of an error document: the element it belongs to (0 for the first,
// newest one), its name and its value as they stand in the text.
struct ErrorAttribute {
    std::size_t element = 0;
    std::string_view name;
    std::string_view value;
};

// Walks the attributes of an error document in document order. The document is not
// XML (several roots, unescaped values), so it is scanned as the scope writes it:
// "<VXError " starts an element, "/>" ends one, and each attribute is a name up to
// "=" and a value between double quotes, which never holds a double quote itself.
// The caller stops whenever it has what it needs.
class ErrorDocumentScanner {
public:
    explicit ErrorDocumentScanner(std::string_view document);

    // Whether the text is an error document: it begins with "<VXError", in any case.
    static bool IsErrorDocument(std::string_view text);

    // The next attribute; false when the document has no more.
    bool Next(ErrorAttribute& attribute);

private:
    std::string_view text_;
    std::size_t position_ = 0;
    std::size_t elementsStarted_ = 0;
};

} // namespace platform
