/*
 * Runs each review action of DocumentReview through Process. Process checks write rights on the
 * document, runs the step in a write operation and reads back the document's status number. It
 * then builds the DocumentProcessing answer from the OID, the result code and that status. When
 * the step fails, the status is read again in a separate read operation, and the failure's error
 * information is saved and put back around that read. Revise only reads: it parses a
 * comma-separated OID list and reports whether any listed document was issued.
 */
#include "workspace_server/services/documents/embedded_document_processor.h"

#include "platform/error_info.h"
#include "platform/text.h"
#include "platform/xml.h"
#include "workspace_server/documents/document_review.h"
#include "workspace_server/model/workspace_store.h"
#include "workspace_server/services/core/service_operation.h"
#include "workspace_server/services/objects/write_rights.h"

#include <algorithm>
#include <charconv>
#include <pugixml.hpp>

namespace workspace_server {

namespace {

// ErrorCode and Status are the decimal text of the values passed in, and OID echoes the OID as
// asked.
std::string Answer(std::int32_t oid, HRESULT code, int status) {
    pugi::xml_document document;
    pugi::xml_node root = document.append_child(EmbeddedDocumentProcessor::kAnswerRoot);
    root.append_attribute("OID").set_value(std::to_string(oid).c_str());
    root.append_child("ErrorCode").text().set(std::to_string(code).c_str());
    root.append_child("Status").text().set(std::to_string(status).c_str());
    return platform::XmlToString(document);
}

// Keeps the text between the first and last character that is not a space, tab, carriage return or
// line feed, so " 58 " gives "58". An all-blank text gives an empty string.
std::string Trimmed(std::string_view text) {
    std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    return std::string(text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1));
}

// "57,58, 61" as OIDs; a blank text is no OID; anything else is E_INVALIDARG.
std::vector<Oid> ReadOidList(const std::string& text) {
    std::vector<Oid> oids;
    if (Trimmed(text).empty()) {
        return oids;
    }
    std::size_t start = 0;
    // The test uses <= so that the item after the last comma is read. For "57,58" the items are
    // "57" (start becomes 3) and "58" (start becomes 6), and then the loop ends. For "57," the
    // last item is empty and is refused.
    while (start <= text.size()) {
        std::size_t end = std::min(text.find(',', start), text.size());
        std::string item = Trimmed(std::string_view(text).substr(start, end - start));
        Oid oid = 0;
        auto [next, error] = std::from_chars(item.data(), item.data() + item.size(), oid);
        // An empty item (as in "57,,58"), a number out of Oid's range, or trailing text such as
        // "5x" all fail. The message quotes the whole list.
        if (item.empty() || error != std::errc() || next != item.data() + item.size()) {
            ThrowServiceError(E_INVALIDARG,
                              "\"" + text + "\" is not a list of OIDs separated by commas.");
        }
        oids.push_back(oid);
        start = end + 1;
    }
    return oids;
}

} // namespace

HRESULT EmbeddedDocumentProcessor::Process(const char* operation, const WorkspacePtr& workspace,
                                           std::int32_t oid,
                                           const std::function<void(DocumentReview&)>& step,
                                           std::string& answer) {
    // Status stays 0 unless a StatusNumber call completes, which is why an unreadable document
    // shows Status 0.
    int status = 0;
    HRESULT hr = RunServiceOperation(
        operation, workspace, TransactionKind::Write, [&](ServiceContext& context) {
            // Rights are checked before the review is built, so a refused user never reaches the
            // step.
            WriteRights(context.store, context.author.user).Require(oid);
            DocumentReview review(context.store, context.author);
            step(review);
            // The status is read in the same transaction, after the step, so a successful answer
            // shows the status the step produced.
            status = review.StatusNumber(oid);
        });
    if (Failed(hr)) {
        // The answer tells where the document stands after the refused step. Reading it must
        // not replace the error object of the failure.
        auto error = platform::GetErrorInfo();
        // The result of this read is ignored; if it fails, status keeps the value it had.
        RunServiceOperation(
            operation, workspace, TransactionKind::Read, [&](ServiceContext& context) {
                status = DocumentReview(context.store, context.author).StatusNumber(oid);
            });
        // The result of this call is dropped, and the error object saved from the failed step is
        // set back. The caller therefore sees the step's failure, not anything the status read
        // produced.
        platform::GetErrorInfo();
        platform::SetErrorInfo(error);
    }
    // The answer is built for both success and failure, and it always carries hr as ErrorCode.
    answer = Answer(oid, hr, status);
    return hr;
}

HRESULT EmbeddedDocumentProcessor::Submit(const WorkspacePtr& workspace, std::int32_t oid,
                                          std::string& answer) {
    return Process(
        "DocumentProcessor::Submit", workspace, oid,
        [oid](DocumentReview& review) { review.Submit(oid); }, answer);
}

HRESULT EmbeddedDocumentProcessor::Check(const WorkspacePtr& workspace, std::int32_t oid,
                                         std::string& answer) {
    return Process(
        "DocumentProcessor::Check", workspace, oid,
        [oid](DocumentReview& review) { review.Check(oid); }, answer);
}

HRESULT EmbeddedDocumentProcessor::Issue(const WorkspacePtr& workspace, std::int32_t oid,
                                         const std::string& revisionLevel,
                                         const std::string& issueReason, std::string& answer) {
    // Unlike the other steps, this lambda captures by reference; that works because Process runs
    // the step before it returns.
    return Process(
        "DocumentProcessor::Issue", workspace, oid,
        [&](DocumentReview& review) { review.Issue(oid, revisionLevel, issueReason); }, answer);
}

HRESULT EmbeddedDocumentProcessor::Withdraw(const WorkspacePtr& workspace, std::int32_t oid,
                                            std::string& answer) {
    return Process(
        "DocumentProcessor::Withdraw", workspace, oid,
        [oid](DocumentReview& review) { review.Withdraw(oid); }, answer);
}

HRESULT EmbeddedDocumentProcessor::Revise(const WorkspacePtr& workspace, const std::string& oids,
                                          bool& showRevisionDialog) {
    bool issued = false;
    HRESULT hr = RunServiceOperation("DocumentProcessor::Revise", workspace, TransactionKind::Read,
                                     [&](ServiceContext& context) {
                                         DocumentReview review(context.store, context.author);
                                         for (Oid oid : ReadOidList(oids)) {
                                             // WasIssued comes first, so it is called for every
                                             // OID even after one is found issued, instead of
                                             // being skipped.
                                             issued = review.WasIssued(oid) || issued;
                                         }
                                     });
    // A blank list yields no OIDs, so the flag is false; after any failure it is also false,
    // whatever was read before.
    showRevisionDialog = Succeeded(hr) && issued;
    return hr;
}

HRESULT EmbeddedDocumentProcessorFactory::CreateDocumentProcessor(
    std::int32_t, std::shared_ptr<IVXDocumentProcessor>& out) {
    // Each call makes a new processor and returns S_OK.
    out = std::make_shared<EmbeddedDocumentProcessor>();
    return S_OK;
}

} // namespace workspace_server
