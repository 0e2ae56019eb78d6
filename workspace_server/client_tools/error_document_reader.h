#pragma once

#include <string>
#include <vector>

namespace workspace_server {

// One VXError element as the user reads it.
struct ErrorElement {
    std::string description{}; // Desc
    std::string source{};      // Src
    std::string activity{};
    std::string hr{};
    std::string file{};
    std::string line{};

    bool operator==(const ErrorElement&) const = default;
};

// Splits an error document into its elements, newest first (document order). A text
// that is no error document is one element whose description is the whole text; an
// empty text has no elements.
class ErrorDocumentReader {
public:
    static std::vector<ErrorElement> Read(const std::string& document);
};

} // namespace workspace_server
