/*
 * Reads error documents one attribute per Next call, keeping only a read position and a count of
 * elements seen, so the views it returns point into the caller's text and stay valid only while
 * that text lives. IsErrorDocument takes "<VXError" without the trailing space, but Next opens an
 * element only on "<VXError ". For example, `<VXError a="1" b="2"/>` yields a="1" in element 0,
 * then b="2" in element 0, then false.
 */
#include "platform/error_document_scanner.h"

#include "platform/text.h"

namespace platform {
namespace {

constexpr std::string_view kElementStart = "<VXError ";

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

} // namespace

ErrorDocumentScanner::ErrorDocumentScanner(std::string_view document) : text_(document) {}

bool ErrorDocumentScanner::IsErrorDocument(std::string_view text) {
    return IStartsWith(text, "<VXError");
}

// Element starts and "/>" produce nothing, so the loop runs again until it reaches a name. A name
// is any text up to the next "=", so stray text before it becomes part of the name. Without a
// closing quote the value runs to the end, and position_ passes n, so the next call returns false.
bool ErrorDocumentScanner::Next(ErrorAttribute& attribute) {
    const std::size_t n = text_.size();
    std::size_t& i = position_;
    while (i < n) {
        while (i < n && IsSpace(text_[i])) {
            ++i;
        }
        std::string_view rest = text_.substr(i);
        if (IStartsWith(rest, kElementStart)) {
            ++elementsStarted_;
            i += kElementStart.size();
            while (i < n && text_[i] == ' ') {
                ++i;
            }
            continue;
        }
        if (rest.starts_with("/>")) {
            i += 2;
            continue;
        }
        std::size_t equals = text_.find('=', i);
        if (equals == std::string_view::npos) {
            i = n;
            break;
        }
        // The first element counts as 0. An attribute seen before any element also gets 0, not a
        // wrapped-around number.
        attribute.element = elementsStarted_ == 0 ? 0 : elementsStarted_ - 1;
        attribute.name = text_.substr(i, equals - i);
        i = equals + 1;
        if (i < n && text_[i] == '"') {
            ++i;
        }
        std::size_t close = text_.find('"', i);
        if (close == std::string_view::npos) {
            close = n;
        }
        attribute.value = text_.substr(i, close - i);
        i = close + 1;
        return true;
    }
    return false;
}

} // namespace platform
