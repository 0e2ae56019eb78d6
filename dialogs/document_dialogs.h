/*
 * Declares the Qt implementation of IDocumentDialogs. It holds only a callback for the current
 * owner window and the derivation question, and keeps no dialog between calls.
 */
#pragma once

#include "dialogs/exchange/class_icon_chooser.h"
#include "document/document_host.h"

#include <functional>

class QWidget;

// The dialogs the document operations open, as Qt dialogs owned by the main window.
class CDocumentDialogs : public IDocumentDialogs {
public:
    // `isDerived` picks the class icons of the retrieve window.
    CDocumentDialogs(std::function<QWidget*()> owner, ClassDerivation isDerived)
        : owner_(std::move(owner)), isDerived_(std::move(isDerived)) {}

    bool AskRevision(std::string& revisionLevel, std::string& issueReason) override;
    void SelectDrawings(const std::string& locateReply,
                        const std::function<void(const std::string&)>& open) override;
    void ShowAttributeProperties(CZOVezazuzeDoc& document, const AttributeIdentity& attribute,
                                 const std::string& propertiesReply,
                                 const std::string& historyReply) override;
    void ShowObjectProperties(const WorkspacePtr& workspace, std::int32_t oid,
                              const std::string& propertiesReply) override;
    bool PlanRetrieve(const WorkspacePtr& workspace, std::int32_t folderOid, bool automatic,
                      RetrievePlan& plan) override;

private:
    // Called at each dialog's creation, so every dialog is parented to the window current at that
    // time. A null result gives a top-level dialog.
    std::function<QWidget*()> owner_;
    // Read only by PlanRetrieve.
    ClassDerivation isDerived_;
};
