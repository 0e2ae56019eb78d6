/*
 * Turns Real and Integer field text into parsed values and back through FieldTextParser. Each call
 * clears its output, runs the parser inside RunServiceOperation and returns that HRESULT.
 */
#include "workspace_server/services/attributes/embedded_field_formatter.h"

#include "workspace_server/services/attributes/field_text_parser.h"
#include "workspace_server/services/core/service_operation.h"

namespace workspace_server {

HRESULT EmbeddedFieldFormatter::ParseRealText(const std::string& text, ParsedFieldText& parsed) {
    // Cleared first so that the output holds nothing stale when the parse fails.
    parsed = {};
    return RunServiceOperation("FieldFormatter::ParseRealText",
                               [&] { parsed = FieldTextParser::ParseReal(text); });
}

HRESULT EmbeddedFieldFormatter::ParseIntegerText(const std::string& text, ParsedFieldText& parsed) {
    parsed = {};
    return RunServiceOperation("FieldFormatter::ParseIntegerText",
                               [&] { parsed = FieldTextParser::ParseInteger(text); });
}

HRESULT EmbeddedFieldFormatter::FormatFieldText(const ParsedFieldText& parsed, std::string& text) {
    text.clear();
    return RunServiceOperation("FieldFormatter::FormatFieldText",
                               [&] { text = FieldTextParser::Format(parsed); });
}

HRESULT EmbeddedFieldFormatter::SetWorkspace(const WorkspacePtr& workspace) {
    // The workspace is only stored and returns S_OK; no call of this formatter reads it.
    workspace_ = workspace;
    return S_OK;
}

} // namespace workspace_server
