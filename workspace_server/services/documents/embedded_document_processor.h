#pragma once

#include "server/document_components.h"

#include <functional>

namespace workspace_server {

class DocumentReview;

// The document processor of the embedded server: each operation runs the review step of
// DocumentReview in one write transaction ("DocumentProcessor::Submit", ...) and answers
//   <DocumentProcessing OID="57"><ErrorCode>0</ErrorCode><Status>2</Status></DocumentProcessing>
// also when it fails: then ErrorCode is the failure code in decimal, Status the document's
// status as it stands (0 when the document cannot be read), and the failure code and error
// document are returned as from every service operation.
class EmbeddedDocumentProcessor : public IVXDocumentProcessor {
public:
    // The answer's element names.
    static constexpr const char* kAnswerRoot = "DocumentProcessing";

    HRESULT Submit(const WorkspacePtr& workspace, std::int32_t oid, std::string& answer) override;
    HRESULT Check(const WorkspacePtr& workspace, std::int32_t oid, std::string& answer) override;
    HRESULT Issue(const WorkspacePtr& workspace, std::int32_t oid, const std::string& revisionLevel,
                  const std::string& issueReason, std::string& answer) override;
    HRESULT Withdraw(const WorkspacePtr& workspace, std::int32_t oid, std::string& answer) override;
    HRESULT Revise(const WorkspacePtr& workspace, const std::string& oids,
                   bool& showRevisionDialog) override;

private:
    HRESULT Process(const char* operation, const WorkspacePtr& workspace, std::int32_t oid,
                    const std::function<void(DocumentReview&)>& step, std::string& answer);
};

// What the client tools component offers to give the processor.
class EmbeddedDocumentProcessorFactory : public virtual IVXDocumentProcessorFactory {
public:
    // The owner window is not used: the processor shows nothing.
    HRESULT CreateDocumentProcessor(std::int32_t ownerWindow,
                                    std::shared_ptr<IVXDocumentProcessor>& out) override;
};

} // namespace workspace_server
