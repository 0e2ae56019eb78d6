#pragma once

#include "server/workspace.h"

#include <cstdint>
#include <string>

// The number and its descriptive words found in a typed value text.
struct ParsedFieldText {
    std::string data; // the number as locale-free text; empty with a substitution
    std::string prefix;
    std::string postfix;
    std::string substitution;
};

// Reads typed values: a number with descriptive words around it ("approx 12.5 max"),
// or a substitution text in its place ("TBD").
class IVXFieldFormatter : public virtual platform::Component {
public:
    virtual HRESULT ParseRealText(const std::string& text, ParsedFieldText& parsed) = 0;
    virtual HRESULT ParseIntegerText(const std::string& text, ParsedFieldText& parsed) = 0;
    virtual HRESULT FormatFieldText(const ParsedFieldText& parsed, std::string& text) = 0;
    virtual HRESULT SetWorkspace(const WorkspacePtr& workspace) = 0;
};
