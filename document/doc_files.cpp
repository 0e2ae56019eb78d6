// File operations of the document.
#include "document/doc_support.h"
#include "document/vx_explorer_doc.h"
#include "server/workspace_session.h"

using document_support::Require;

// Wraps the session's file services for the document: adding, checking out, checking in, getting
// and undoing the checkout of a file by OID. Each call runs in a lambda under RunChange, or under
// RunOperation for GetFile, with the workspace taken from the scope. AddFile returns the new OID
// only when the run succeeded and 0 otherwise, so callers can read 0 as no file.
std::int32_t CZOVezazuzeDoc::AddFile(const std::string& path) {
    std::int32_t newOid = 0;
    HRESULT hr = RunChange(
        "CZOVezazuzeDoc::AddFile", __LINE__, FailurePolicy::ReportOnceAndRefresh,
        [&](VXComException& scope) {
            platform::ThrowIfFailed(
                Require(scope, Session().fileServices).AddFile(path, 0, Workspace(scope), newOid));
        });
    return Succeeded(hr) ? newOid : 0;
}

HRESULT CZOVezazuzeDoc::CheckoutFile(std::int32_t oid, std::string& workingCopy) {
    // Cleared first so that a failed checkout, or an answer that cannot become text, leaves the
    // caller an empty path rather than a stale one.
    workingCopy.clear();
    return RunChange(
        "CZOVezazuzeDoc::CheckoutFile", __LINE__, FailurePolicy::ReportOnceThenRefresh,
        [&](VXComException& scope) {
            platform::Variant answer;
            platform::ThrowIfFailed(
                Require(scope, Session().fileServices).CheckoutFile(oid, Workspace(scope), answer));
            // The server's answer is the working copy's path, as text.
            platform::Variant path;
            // A failed conversion is not raised: the lambda still ends normally and workingCopy
            // stays empty.
            if (Succeeded(platform::ChangeType(answer, platform::VarType::Text, path))) {
                workingCopy = path.Text();
            }
        });
}

HRESULT CZOVezazuzeDoc::CheckinFile(std::int32_t oid) {
    return RunChange(
        "CZOVezazuzeDoc::CheckinFile", __LINE__, FailurePolicy::ReportOnceThenRefresh,
        [&](VXComException& scope) {
            platform::ThrowIfFailed(
                Require(scope, Session().fileServices).CheckinFile(oid, Workspace(scope)));
        });
}

HRESULT CZOVezazuzeDoc::GetFile(std::int32_t oid, const std::string& targetPath) {
    return RunOperation("CZOVezazuzeDoc::GetFile", __LINE__, FailurePolicy::ReportOnceAndRefresh,
                        [&](VXComException& scope) {
                            platform::ThrowIfFailed(
                                Require(scope, Session().fileServices)
                                    .GetFile(oid, 0, targetPath, Workspace(scope)));
                        });
}

HRESULT CZOVezazuzeDoc::UndoFileCheckOut(std::int32_t oid) {
    return RunChange(
        "CZOVezazuzeDoc::UndoFileCheckOut", __LINE__, FailurePolicy::ReportOnceThenRefresh,
        [&](VXComException& scope) {
            platform::ThrowIfFailed(
                Require(scope, Session().fileServices).UndoFileCheckOut(oid, Workspace(scope)));
        });
}
