#pragma once

#include "server/workspace.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CWorkspaceSession;
class CZOVezazuzeDoc;
class IVXEngineeringFramework;

// One attribute value as the properties dialog shows and writes it: the owning object, the
// attribute, the case of the cell, the class view and, for an element of a vector, its
// index (-1 for a whole attribute).
struct AttributeIdentity {
    std::int32_t oid = 0;
    std::string attributeName;
    std::string caseName;
    std::string classView;
    std::int32_t index = -1;
};

// What a folder's retrieve takes: the correlation texts (empty for the automatic one) and
// the releases whose packages are damaged, each with a description for the user.
struct RetrievePlan {
    struct DamagedRelease {
        std::int64_t id = 0;
        std::string description;
    };
    std::vector<std::string> correlation;
    std::vector<DamagedRelease> damaged;
};

// The dialogs a document operation opens. The dialogs layer implements them with widgets;
// tests script them. Each answers false when the user cancelled.
class IDocumentDialogs {
public:
    virtual ~IDocumentDialogs() = default;

    // The revision dialog: the revision level and issue reason for issuing documents.
    virtual bool AskRevision(std::string& revisionLevel, std::string& issueReason) = 0;
    // The drawing selection dialog over a LocatePipe reply; `open` is called with the
    // server reference of each drawing the user ticked, in list order.
    virtual void SelectDrawings(const std::string& locateReply,
                                const std::function<void(const std::string&)>& open) = 0;
    // The attribute properties dialog on a properties reply and a history reply; its OK
    // writes through the document's SetObjectAttributes, "&History..." reads the
    // document's GetAttributeHistory.
    virtual void ShowAttributeProperties(CZOVezazuzeDoc& document,
                                         const AttributeIdentity& attribute,
                                         const std::string& propertiesReply,
                                         const std::string& historyReply) = 0;
    // The object properties dialog on a properties reply, with the object's security.
    virtual void ShowObjectProperties(const WorkspacePtr& workspace, std::int32_t oid,
                                      const std::string& propertiesReply) = 0;
    // Reads what the folder would retrieve and, unless `automatic`, lets the user choose in
    // the retrieve window which object each item updates. False when the user cancelled or
    // the items could not be read (then nothing may be retrieved).
    virtual bool PlanRetrieve(const WorkspacePtr& workspace, std::int32_t folderOid, bool automatic,
                              RetrievePlan& plan) = 0;
};

// What a document reaches through the main frame: the session and the views. The main
// frame implements it; tests implement it to record the updates a document sends.
class IDocumentHost {
public:
    virtual ~IDocumentHost() = default;

    virtual CWorkspaceSession& Session() = 0;
    virtual IDocumentDialogs& Dialogs() = 0;
    virtual std::int32_t MainWindow() = 0;

    // Update hint 9 ("Refresh") to every view and both trees.
    virtual void RefreshAllViews() = 0;
    // An object's attributes changed: hint 7 with the OID to the folder tree and the
    // folder view, hint 9 to the filter view.
    virtual void NotifyObjectChanged(std::int32_t oid) = 0;
    // A new container or folder: the new object notice (an "info" element) and its OID
    // to the folder tree.
    virtual void NotifyNewObject(std::int32_t oid, const std::string& notice) = 0;
    // Brings the folder view to the top with the folder (hint 3); nothing when none is open.
    virtual void ShowFolder(std::int32_t folderOid) = 0;
    // Brings the filter view to the top with the filter (hint 10 to it and the filter tree).
    virtual void ShowFilter(const std::string& filterName) = 0;
    // The engineering framework's "Revise" question; no while no framework is configured.
    virtual bool FrameworkAsksRevise() = 0;
    // The engineering framework, created and initialised on first use; throws the standard
    // component error when it cannot be.
    virtual std::shared_ptr<IVXEngineeringFramework> Framework() = 0;
};
