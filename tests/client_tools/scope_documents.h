#pragma once

#include "foundation/com_exception.h"
#include "platform/error_info.h"

#include <string>

namespace test_support {

// Error documents as real scopes leave them on the thread.

// The scope's document, taken off the thread so that the next scope starts clean.
inline std::string TakeDocument(VXComException& scope) {
    std::string document = scope.Describe();
    platform::GetErrorInfo();
    return document;
}

// A document operation that finds the workspace closed, called by a user command:
// two elements, the command's (with its activity) above the operation's.
inline std::string TwoElementChain() {
    VXComException command("CMainFrame::OnRefresh", "refreshing the workspace");
    try {
        VXComException operation("CZOVezazuzeDoc::GetSubFolders");
        operation.Raise(VX_HERE, E_FAIL, "Workspace connection is not currently open");
    }
    VX_CATCH_ALL(command)
    return TakeDocument(command);
}

// One element of RaiseWithLocation, with File and Line; `line` receives the line raised at.
inline std::string LocatedElement(int& line) {
    VXComException scope("VariantUtil::FormatForXML", nullptr, 0);
    try {
        line = __LINE__ + 1;
        scope.RaiseWithLocation(VX_HERE, E_INVALIDARG, "No defined XML format for variant type");
    } catch (VXComException&) {
    }
    return TakeDocument(scope);
}

// The data provider's records turned into one element each.
inline std::string RecordsDocument() {
    auto info = platform::ErrorObject::Create("Provider", "ignored when records exist");
    info->AddRecord({platform::ErrorObject::Create("SQL engine", "Syntax error near 'FROM'"),
                     MakeHResult(0x80040E14), "{0c733a63-2a1c-11ce-ade5-00aa0044773d}"});
    info->AddRecord({platform::ErrorObject::Create("", "Second record"), E_FAIL,
                     "{0c733a63-2a1c-11ce-ade5-00aa0044773d}"});
    VXComException scope("CQueryDlg::OnRun");
    scope.hr = MakeHResult(0x80040E14);
    scope.errorInfo = info;
    std::string document;
    scope.BuildErrorDocument(document);
    return TakeDocument(scope);
}

// A message with double quotes, which the scope writes as apostrophes.
inline std::string QuotedMessage() {
    VXComException scope("CVXFolderView::OnObjectRename");
    scope.SetError(VX_HERE, E_FAIL, "The name \"P-101\" is taken");
    return TakeDocument(scope);
}

} // namespace test_support
