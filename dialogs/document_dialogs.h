#pragma once

#include "document/document_host.h"

#include <functional>

class QWidget;

// The dialogs the document operations open, as Qt dialogs owned by the main window.
class CDocumentDialogs : public IDocumentDialogs {
public:
    explicit CDocumentDialogs(std::function<QWidget*()> owner) : owner_(std::move(owner)) {}

    bool AskRevision(std::string& revisionLevel, std::string& issueReason) override;
    void SelectDrawings(const std::string& locateReply,
                        const std::function<void(const std::string&)>& open) override;
    void ShowAttributeProperties(CZOVezazuzeDoc& document, const AttributeIdentity& attribute,
                                 const std::string& propertiesReply,
                                 const std::string& historyReply) override;
    void ShowObjectProperties(const WorkspacePtr& workspace, std::int32_t oid,
                              const std::string& propertiesReply) override;

private:
    std::function<QWidget*()> owner_;
};
