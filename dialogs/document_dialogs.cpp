#include "dialogs/document_dialogs.h"

#include "dialogs/property_list_dlg.h"
#include "dialogs/revision_dlg.h"
#include "dialogs/select_drawing_dlg.h"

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

void CDocumentDialogs::ShowAttributeProperties(const WorkspacePtr&,
                                               const std::string& propertiesReply,
                                               const std::string& historyReply) {
    CPropertyListDlg dialog(QObject::tr("Attribute Properties"), propertiesReply, historyReply,
                            owner_());
    dialog.exec();
}

void CDocumentDialogs::ShowObjectProperties(const WorkspacePtr&,
                                            const std::string& propertiesReply) {
    CPropertyListDlg dialog(QObject::tr("Object Properties"), propertiesReply, {}, owner_());
    dialog.exec();
}
