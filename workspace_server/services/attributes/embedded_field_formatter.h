#pragma once

#include "server/field_formatter.h"

namespace workspace_server {

// The field formatter of the embedded server: reads typed Real and Integer values with
// their descriptive words by the rules of FieldTextParser. It needs no workspace; the one
// handed to it is only remembered.
class EmbeddedFieldFormatter : public IVXFieldFormatter {
public:
    HRESULT ParseRealText(const std::string& text, ParsedFieldText& parsed) override;
    HRESULT ParseIntegerText(const std::string& text, ParsedFieldText& parsed) override;
    HRESULT FormatFieldText(const ParsedFieldText& parsed, std::string& text) override;
    HRESULT SetWorkspace(const WorkspacePtr& workspace) override;

    const WorkspacePtr& Workspace() const { return workspace_; }

private:
    WorkspacePtr workspace_;
};

} // namespace workspace_server
