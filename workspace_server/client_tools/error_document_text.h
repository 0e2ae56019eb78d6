#pragma once

#include "workspace_server/client_tools/error_document_reader.h"

#include <string>
#include <vector>

namespace workspace_server {

// The details of an element that the display names, with their labels, in order.
struct ErrorDetail {
    const char* label;
    std::string ErrorElement::*member;
};
inline constexpr ErrorDetail kErrorDetails[] = {
    {"Source", &ErrorElement::source}, {"Activity", &ErrorElement::activity},
    {"HR", &ErrorElement::hr},         {"File", &ErrorElement::file},
    {"Line", &ErrorElement::line},
};

// The elements as plain text for the clipboard: one line per element, its description
// followed by the details it has, e.g. "Object 17 does not exist (Source: Server; HR: E_FAIL)".
std::string ErrorDocumentText(const std::vector<ErrorElement>& elements);

} // namespace workspace_server
