#pragma once

#include "platform/variant_array.h"
#include "server/workspace.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Components of the server around engineering documents (datasheets and diagrams).

// Moves documents through their review cycle: submit, check, issue, withdraw. Each
// operation answers, also on failure, a "DocumentProcessing" text:
//   <DocumentProcessing OID="57"><ErrorCode>0</ErrorCode><Status>2</Status></DocumentProcessing>
// ErrorCode is 0 on success, else the failure code in decimal; Status is the document's
// status afterwards (3 checked, 2 submitted, else 1). A failure also returns its code and
// leaves an error document as the thread's error object.
class IVXDocumentProcessor : public virtual platform::Component {
public:
    virtual HRESULT Submit(const WorkspacePtr& workspace, std::int32_t oid,
                           std::string& answer) = 0;
    virtual HRESULT Check(const WorkspacePtr& workspace, std::int32_t oid, std::string& answer) = 0;
    virtual HRESULT Issue(const WorkspacePtr& workspace, std::int32_t oid,
                          const std::string& revisionLevel, const std::string& issueReason,
                          std::string& answer) = 0;
    virtual HRESULT Withdraw(const WorkspacePtr& workspace, std::int32_t oid,
                             std::string& answer) = 0;
    // `oids`: decimal OIDs joined by ",". True when any of them was issued before, so the
    // client asks for a revision level and an issue reason.
    virtual HRESULT Revise(const WorkspacePtr& workspace, const std::string& oids,
                           bool& showRevisionDialog) = 0;
};

// Offered by the client tools component: gives the document processor.
class IVXDocumentProcessorFactory : public virtual platform::Component {
public:
    virtual HRESULT CreateDocumentProcessor(std::int32_t ownerWindow,
                                            std::shared_ptr<IVXDocumentProcessor>& out) = 0;
};

// Lets the user choose datasheets of the workspace (several at once).
class IVXDatasheetSelector : public virtual platform::Component {
public:
    virtual HRESULT SetWorkspace(const WorkspacePtr& workspace) = 0;
    virtual HRESULT Show(std::int32_t ownerWindow, bool& ok) = 0;
    // The chosen datasheets' OIDs in the order shown; empty unless the dialog was confirmed.
    virtual HRESULT GetSelectedDatasheets(std::vector<std::int32_t>& oids) = 0;
};

// Creates a datasheet for each of the given objects, from the template the user picks.
// The new datasheets are filed nowhere (the caller files them).
class IVXDatasheetCreator : public virtual platform::Component {
public:
    // The objects the new datasheets describe: an OID array (any lower bound).
    virtual HRESULT SetObjects(const platform::VariantArray& oids) = 0;
    // Shows the dialog; OK creates the datasheets and answers ok = true.
    virtual HRESULT Show(const WorkspacePtr& workspace, std::int32_t ownerWindow, bool& ok) = 0;
    // The new datasheets' OIDs in the order of the objects; empty unless created.
    virtual HRESULT GetCreatedDatasheets(std::vector<std::int32_t>& oids) = 0;
};
