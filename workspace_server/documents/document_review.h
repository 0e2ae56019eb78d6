#pragma once

#include "workspace_server/documents/document_content.h"
#include "workspace_server/model/model_types.h"

#include <string>
#include <string_view>

namespace workspace_server {

class WorkspaceStore;

// Moves a datasheet or a diagram through its review cycle, keeping a version per state:
//
// - Submit: needs no version under review (no submitted one); stores the current version
//   as the submitted one; Status "Submitted".
// - Check: needs a submitted version not yet checked; stores it as the checked one;
//   Status "Checked".
// - Issue: needs a checked version; stores it as the issued one (replacing an earlier
//   issue), removes the submitted and checked ones, and sets Revision and IssueReason (a
//   blank one keeps the document's own), IssueDate (today, by the store's clock) and
//   Status "Issued".
// - Withdraw: needs a version under review; removes the submitted and checked ones;
//   Status "Issued" when an issued version exists, else "Current".
//
// A version carried on keeps its content and is stamped with its new status and revision.
// Every value changes through the attribute store, so history records each with the
// author. Wrong state: E_FAIL; unknown OID: DB_E_NOTFOUND; not a document: E_INVALIDARG
// (StorageError, before anything changes).
class DocumentReview {
public:
    DocumentReview(WorkspaceStore& store, ChangeAuthor author)
        : store_(store), content_(store), author_(std::move(author)) {}

    void Submit(Oid document);
    void Check(Oid document);
    void Issue(Oid document, std::string_view revision, std::string_view reason);
    void Withdraw(Oid document);

    // What the client makes of the stored versions: 3 when a checked version exists, else
    // 2 when a submitted one does, else 1.
    int StatusNumber(Oid document);
    // Whether the document was issued before (it keeps an issued version).
    bool WasIssued(Oid document);

private:
    [[noreturn]] void WrongState(Oid document, const char* problem);
    void SetStatus(Oid document, std::string_view status);
    void SetText(Oid document, const char* attribute, std::string_view value);
    std::string Text(Oid document, const char* attribute);

    WorkspaceStore& store_;
    DocumentContent content_;
    ChangeAuthor author_;
};

} // namespace workspace_server
