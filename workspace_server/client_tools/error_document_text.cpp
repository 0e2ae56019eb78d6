/*
 * Renders elements as clipboard text, one line per element. Each line holds the description, then
 * every non-empty detail as "Label: value" in kErrorDetails order, joined by "; " inside
 * parentheses.
 */
#include "workspace_server/client_tools/error_document_text.h"

namespace workspace_server {
namespace {

// A value kept on its line: line breaks inside it become blanks.
std::string OnOneLine(const std::string& value) {
    // Replacing CR and LF keeps a multi-line value from splitting one element over several output
    // lines; a CRLF pair becomes two blanks.
    std::string result = value;
    for (char& c : result) {
        if (c == '\r' || c == '\n') {
            c = ' ';
        }
    }
    return result;
}

} // namespace

std::string ErrorDocumentText(const std::vector<ErrorElement>& elements) {
    std::string text;
    for (const ErrorElement& element : elements) {
        std::string details;
        for (const ErrorDetail& detail : kErrorDetails) {
            const std::string& value = element.*detail.member;
            if (!value.empty()) {
                details += (details.empty() ? "" : "; ") + std::string(detail.label) + ": " +
                           OnOneLine(value);
            }
        }
        text += OnOneLine(element.description);
        if (!details.empty()) {
            // With no description the parenthesis opens the line without a leading blank, e.g.
            // "(HR: E_FAIL)".
            text += (element.description.empty() ? "(" : " (") + details + ")";
        }
        text += '\n';
    }
    return text;
}

} // namespace workspace_server
