/*
 * Drives the review cycle by checking through DocumentContent which stored versions exist, then
 * storing or clearing versions and writing the document's Status and MetaData. Each step checks
 * its state with HasVersion before any write, and WrongState throws E_FAIL naming the document.
 * Submit snapshots the current version, while Check and Issue carry the earlier stored snapshot
 * forward and restamp it. All writes use the default case and the author given at construction.
 */
#include "workspace_server/documents/document_review.h"

#include "platform/text.h"
#include "workspace_server/documents/document_fields.h"
#include "workspace_server/documents/version_stamp.h"
#include "workspace_server/model/workspace_store.h"
#include "workspace_server/storage/storage_error.h"

#include <chrono>

namespace workspace_server {

namespace {

// An empty text counts as blank, as does one made only of spaces, tabs and line breaks.
bool IsBlank(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// The clock's time point is floored to whole days and split into year, month and day for a date
// value.
AttributeValue Today(const Clock& clock) {
    std::chrono::year_month_day day{std::chrono::floor<std::chrono::days>(clock())};
    return AttributeValue::Date(static_cast<int>(day.year()),
                                static_cast<int>(static_cast<unsigned>(day.month())),
                                static_cast<int>(static_cast<unsigned>(day.day())));
}

} // namespace

// Marked noreturn, so callers go on as though the state check passed.
void DocumentReview::WrongState(Oid document, const char* problem) {
    const char* kind = content_.Kind(document) == DocumentKind::Datasheet ? "datasheet" : "diagram";
    throw StorageError(E_FAIL,
                       platform::Format("The %s \"%s\" %s.", kind,
                                        store_.Objects().Get(document).name.c_str(), problem));
}

std::string DocumentReview::Text(Oid document, const char* attribute) {
    return DocumentFields(store_, document).Text(attribute);
}

void DocumentReview::SetText(Oid document, const char* attribute, std::string_view value) {
    store_.Attributes().Set(ValueKey{document, attribute, store_.Cases().Default().id},
                            AttributeValue::Text(std::string(value)), author_);
}

void DocumentReview::SetStatus(Oid document, std::string_view status) {
    SetText(document, "Status", status);
    // The views read the state from the metadata text to open the version it names.
    SetText(document, "MetaData", "State=" + std::string(status));
}

void DocumentReview::Submit(Oid document) {
    if (content_.HasVersion(document, DocumentVersion::Submitted)) {
        WrongState(document, "is submitted already and waits for its review");
    }
    content_.Store(document, DocumentVersion::Submitted,
                   content_.Current(document, "Submitted", Text(document, "Revision")), author_);
    SetStatus(document, "Submitted");
}

void DocumentReview::Check(Oid document) {
    if (!content_.HasVersion(document, DocumentVersion::Submitted)) {
        WrongState(document, "has no submitted version to check");
    }
    // A document whose checked version exists is refused here, even though its submitted version
    // is still there.
    if (content_.HasVersion(document, DocumentVersion::Checked)) {
        WrongState(document, "is checked already");
    }
    content_.Store(document, DocumentVersion::Checked,
                   Restamp(content_.Read(document, DocumentVersion::Submitted), "Checked",
                           Text(document, "Revision")),
                   author_);
    SetStatus(document, "Checked");
}

void DocumentReview::Issue(Oid document, std::string_view revision, std::string_view reason) {
    if (!content_.HasVersion(document, DocumentVersion::Checked)) {
        WrongState(document, "has no checked version to issue");
    }
    // Without a revision level (the client asks for one only for documents issued
    // before) the document keeps its revision; without a reason, its reason.
    std::string level = IsBlank(revision) ? Text(document, "Revision") : std::string(revision);
    content_.Store(document, DocumentVersion::Issued,
                   Restamp(content_.Read(document, DocumentVersion::Checked), "Issued", level),
                   author_);
    // The checked snapshot was read into the issued one above, so clearing both review versions
    // only now loses nothing.
    content_.Clear(document, DocumentVersion::Submitted, author_);
    content_.Clear(document, DocumentVersion::Checked, author_);
    if (!IsBlank(revision)) {
        SetText(document, "Revision", revision);
    }
    if (!IsBlank(reason)) {
        SetText(document, "IssueReason", reason);
    }
    // Every issue writes IssueDate, using today's date by the store's clock.
    store_.Attributes().Set(ValueKey{document, "IssueDate", store_.Cases().Default().id},
                            Today(store_.GetClock()), author_);
    SetStatus(document, "Issued");
}

void DocumentReview::Withdraw(Oid document) {
    bool underReview = content_.HasVersion(document, DocumentVersion::Submitted) ||
                       content_.HasVersion(document, DocumentVersion::Checked);
    if (!underReview) {
        WrongState(document, "has no version under review to withdraw");
    }
    content_.Clear(document, DocumentVersion::Submitted, author_);
    content_.Clear(document, DocumentVersion::Checked, author_);
    // A withdrawn document goes back to "Issued" only when it keeps an issued version, e.g. one
    // that was issued earlier and then resubmitted.
    SetStatus(document, WasIssued(document) ? "Issued" : "Current");
}

int DocumentReview::StatusNumber(Oid document) {
    // A checked version takes precedence, so a document that holds both checked and submitted
    // versions reports 3.
    if (content_.HasVersion(document, DocumentVersion::Checked)) {
        return 3;
    }
    return content_.HasVersion(document, DocumentVersion::Submitted) ? 2 : 1;
}

bool DocumentReview::WasIssued(Oid document) {
    return content_.HasVersion(document, DocumentVersion::Issued);
}

} // namespace workspace_server
