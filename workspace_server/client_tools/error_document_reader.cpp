/*
 * Turns error document text into ErrorElement records and groups them by message. Read walks the
 * scanner's attributes one by one and places each in the element whose index the attribute
 * carries. It fills only the six fields in FieldOf's table and drops any other attribute names.
 * GroupByDescription then folds elements that share a non-empty description into one ErrorMessage,
 * keeping the order in which each description first appears.
 */
#include "workspace_server/client_tools/error_document_reader.h"

#include "platform/error_document_scanner.h"
#include "platform/text.h"

#include <algorithm>

namespace workspace_server {
namespace {

// The field an attribute name fills, or null for a name the display does not show.
std::string* FieldOf(ErrorElement& element, std::string_view name) {
    struct Field {
        const char* name;
        std::string ErrorElement::*member;
    };
    // Pairs each attribute name with a member pointer, so one loop covers every field; names are
    // compared with platform::IEquals.
    static constexpr Field kFields[] = {
        {"Desc", &ErrorElement::description},  {"Src", &ErrorElement::source},
        {"Activity", &ErrorElement::activity}, {"HR", &ErrorElement::hr},
        {"File", &ErrorElement::file},         {"Line", &ErrorElement::line},
    };
    for (const Field& field : kFields) {
        if (platform::IEquals(name, field.name)) {
            // Points into the caller's element; Read writes through it at once, before the vector
            // can grow again.
            return &(element.*field.member);
        }
    }
    return nullptr;
}

} // namespace

std::vector<ErrorMessage> GroupByDescription(const std::vector<ErrorElement>& elements) {
    std::vector<ErrorMessage> messages;
    for (const ErrorElement& element : elements) {
        // An empty description never matches, so each element without a message stays its own
        // entry. The linear search makes grouping quadratic in the number of distinct messages.
        auto same = std::find_if(messages.begin(), messages.end(), [&](const ErrorMessage& m) {
            return !element.description.empty() && m.description == element.description;
        });
        if (same == messages.end()) {
            messages.push_back({element.description, {element}});
        } else {
            same->elements.push_back(element);
        }
    }
    return messages;
}

std::vector<ErrorElement> ErrorDocumentReader::Read(const std::string& document) {
    std::vector<ErrorElement> elements;
    if (document.empty()) {
        return elements;
    }
    if (!platform::ErrorDocumentScanner::IsErrorDocument(document)) {
        elements.push_back({.description = document});
        return elements;
    }
    platform::ErrorDocumentScanner scanner(document);
    platform::ErrorAttribute attribute;
    while (scanner.Next(attribute)) {
        // Indexes come from the scanner and may skip ahead: a first attribute for element 2
        // creates three elements, the first two empty until their own attributes arrive.
        if (elements.size() <= attribute.element) {
            elements.resize(attribute.element + 1);
        }
        std::string* field = FieldOf(elements[attribute.element], attribute.name);
        // The first occurrence counts, as it does for the scope's own description.
        if (field && field->empty()) {
            *field = attribute.value;
        }
    }
    return elements;
}

} // namespace workspace_server
