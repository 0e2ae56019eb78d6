#pragma once

#include "server/workspace.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The workspace's side of the exchange with other disciplines through a shared hub:
// releasing (publishing) objects and documents, and retrieving what others released.
// Replies are XML texts (formats in workspace_server/PROTOCOL.md, "Exchange").
class IVXExchangeServices : public virtual platform::Component {
public:
    // "UnreleasedDataSummary": the documents never released or changed since their last
    // release, grouped by folder, and the documents released already.
    virtual HRESULT GetUnreleasedDataSummary(const WorkspacePtr& workspace, std::string& reply) = 0;
    // "UnretrievedDataSummary": the retrievable folders with releases not yet retrieved,
    // and the documents other disciplines released since this workspace last retrieved.
    virtual HRESULT GetUnretrievedDataSummary(const WorkspacePtr& workspace,
                                              std::string& reply) = 0;
    // "RetrieveData": the items the folder would retrieve, each with its proposed target
    // ("AutoCorrelateOID") and its candidates. Damaged release packages are listed as
    // "DamagedRelease" children so that the caller can ask before retrieving.
    virtual HRESULT GetRetrieveData(const WorkspacePtr& workspace, std::int32_t folderOid,
                                    std::string& reply) = 0;
    // "ObjectReleaseMethod": releases the objects (and documents) as one release.
    // `message` tells the user what was released.
    virtual HRESULT ReleaseObjects(const WorkspacePtr& workspace,
                                   const std::vector<std::int32_t>& oids, std::string& message) = 0;
    // "FolderReleaseMethod": releases the folder's releasable members as one release.
    virtual HRESULT ReleaseFolder(const WorkspacePtr& workspace, std::int32_t folderOid,
                                  std::string& message) = 0;
    // "FolderRetrieveMethod": retrieves the folder's pending releases in one transaction.
    // `correlation` is empty (each item goes to its automatic target, or is created) or two
    // texts: the items' OIDs and their targets' OIDs, decimal, joined by ",", pair by pair;
    // target 0 creates the object in the folder. The releases in `skippedReleases` (the
    // damaged ones the user chose to go on without) stay unretrieved.
    virtual HRESULT RetrieveFolder(const WorkspacePtr& workspace, std::int32_t folderOid,
                                   const std::vector<std::string>& correlation,
                                   const std::vector<std::int64_t>& skippedReleases,
                                   std::string& message) = 0;
    // "Releases": every release the hub holds (who, which discipline, what, when).
    virtual HRESULT GetReleases(const WorkspacePtr& workspace, std::string& reply) = 0;
};

// What the framework hands back to the program that hosts it: retrieving one folder, with
// the program's own correlation window and questions.
class IVXFrameworkHost {
public:
    virtual ~IVXFrameworkHost() = default;
    // False when the user cancelled: the framework retrieves no further folder.
    virtual bool RetrieveFolder(const WorkspacePtr& workspace, std::int32_t folderOid) = 0;
};

// The engineering framework component: one per open workspace, created on the first
// framework command and dropped when the workspace closes or reopens.
class IVXEngineeringFramework : public virtual platform::Component {
public:
    // The host must outlive the component (the main window holds both).
    virtual HRESULT Initialize(const WorkspacePtr& workspace, IVXFrameworkHost* host) = 0;
    // Releases the documents; with an empty list the user chooses among the documents and
    // objects not yet released or changed since.
    virtual HRESULT Publish(const std::vector<std::int32_t>& documents,
                            std::int32_t ownerWindow) = 0;
    // The same choice, of documents only.
    virtual HRESULT FindDocumentsToPublish(std::int32_t ownerWindow) = 0;
    // What others released since the last retrieval; then each folder with releases
    // pending is retrieved through the host.
    virtual HRESULT Retrieve(std::int32_t ownerWindow) = 0;
    // A read-only window listing the hub's releases.
    virtual HRESULT Browse(std::int32_t ownerWindow) = 0;
    // Whether issuing datasheets asks for a revision ("Revise"): true with a hub.
    virtual HRESULT AsksRevise(bool& revise) = 0;
};
