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

// One message as the display shows it: the description once, with every element that
// carried it (a failure collects one element per scope it passes through, each repeating
// the message of the one beneath).
struct ErrorMessage {
    std::string description;
    std::vector<ErrorElement> elements;
};

// The elements grouped by description, in the order each description first appears.
std::vector<ErrorMessage> GroupByDescription(const std::vector<ErrorElement>& elements);

// Splits an error document into its elements, newest first (document order). A text
// that is no error document is one element whose description is the whole text; an
// empty text has no elements.
class ErrorDocumentReader {
public:
    static std::vector<ErrorElement> Read(const std::string& document);
};

} // namespace workspace_server
