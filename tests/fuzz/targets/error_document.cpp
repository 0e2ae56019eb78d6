// The error document scanner and the reader over it: no text makes them read outside the
// document, and every document the server writes reads back with its message whole.
#include "platform/error_document_scanner.h"
#include "platform/hresult.h"
#include "tests/fuzz/fuzz_target.h"
#include "workspace_server/client_tools/error_document_reader.h"
#include "workspace_server/services/core/service_operation.h"

#include <algorithm>

namespace {

// True when part points into whole's own buffer. An empty view counts as inside wherever it
// points, since it reads no bytes.
bool Within(std::string_view part, std::string_view whole) {
    return part.empty() || (part.data() >= whole.data() &&
                            part.data() + part.size() <= whole.data() + whole.size());
}

void ScanEveryAttribute(std::string_view text) {
    platform::ErrorDocumentScanner scanner(text);
    platform::ErrorAttribute attribute;
    // Starting at 0 lets the first attribute belong to any element.
    std::size_t lastElement = 0;
    std::size_t count = 0;
    while (scanner.Next(attribute)) {
        fuzz::Check(Within(attribute.name, text) && Within(attribute.value, text),
                    "attribute names and values lie inside the document");
        fuzz::Check(attribute.element >= lastElement, "elements come in document order");
        lastElement = attribute.element;
        // Each attribute must use up at least one character, so at most text.size() attributes can
        // appear. A scanner that stops advancing trips this check instead of looping forever.
        fuzz::Check(++count <= text.size(), "every attribute uses up some text");
    }
}

// Builds the message expected back from a written document: the input with every double quote
// turned into an apostrophe, so say "x" reads back as say 'x'.
std::string WithApostrophes(std::string text) {
    std::replace(text.begin(), text.end(), '"', '\'');
    return text;
}

int FuzzErrorDocument(const std::uint8_t* data, std::size_t size) {
    const std::string text(fuzz::Text(data, size));
    ScanEveryAttribute(text);
    std::vector<workspace_server::ErrorElement> elements =
        workspace_server::ErrorDocumentReader::Read(text);
    // Text the scanner does not accept as an error document reads as one element, or as none when
    // the text is empty.
    if (!platform::ErrorDocumentScanner::IsErrorDocument(text)) {
        fuzz::Check(elements.size() == (text.empty() ? 0u : 1u),
                    "a text that is no error document is one element, or none when empty");
    }
    // The grouping result is discarded; only a crash on an arbitrary element list counts.
    workspace_server::GroupByDescription(elements);

    // Writes the raw fuzz text as the message, with a fixed operation name and code.
    const std::string written =
        workspace_server::ErrorDocument(text, "Fuzz::Operation", E_INVALIDARG);
    std::vector<workspace_server::ErrorElement> readBack =
        workspace_server::ErrorDocumentReader::Read(written);
    fuzz::Check(readBack.size() == 1, "a written error document holds one element");
    fuzz::Check(readBack.size() == 1 && readBack[0].description == WithApostrophes(text),
                "a written error document reads back with its message whole");
    return 0;
}

} // namespace

EXPLORER_FUZZ_TARGET(error_document, FuzzErrorDocument);
