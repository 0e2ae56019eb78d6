#include "dialogs/document_dialogs.h"

#include "dialogs/attributes/attribute_properties_dlg.h"
#include "dialogs/documents/revision_dlg.h"
#include "dialogs/documents/select_drawing_dlg.h"
#include "dialogs/objects/object_properties_dlg.h"

bool CDocumentDialogs::AskRevision(std::string& revisionLevel, std::string& issueReason) {
    CRevisionDlg dialog(owner_());
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    revisionLevel = dialog.revisionLevel;
    issueReason = dialog.issueReason;
    return true;
}

void CDocumentDialogs::SelectDrawings(const std::string& locateReply,
                                      const std::function<void(const std::string&)>& open) {
    CSelectDrawingDlg dialog(locateReply, open, owner_());
    dialog.exec();
}

void CDocumentDialogs::ShowAttributeProperties(CZOVezazuzeDoc& document,
                                               const AttributeIdentity& attribute,
                                               const std::string& propertiesReply,
                                               const std::string& historyReply) {
    CAttributePropertiesDlg dialog(document, attribute, propertiesReply, historyReply, owner_());
    dialog.exec();
}

void CDocumentDialogs::ShowObjectProperties(const WorkspacePtr& workspace, std::int32_t oid,
                                            const std::string& propertiesReply) {
    CObjectPropertiesDlg dialog(workspace, oid, propertiesReply, owner_());
    dialog.exec();
}
