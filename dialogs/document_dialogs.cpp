/*
 * Implements the document operations' dialogs. Each method builds its Qt dialog with the window
 * that owner_ returns at that moment as parent, runs it modally, and copies results back only on
 * acceptance. PlanRetrieve is the one with logic. It builds an ExchangeContext with newly created
 * exchange services. It then either reads the damaged releases without a window (automatic) or
 * takes them, along with the correlation, from the retrieve window. Finally it turns each damaged
 * release into an ID paired with a one-line description.
 */
#include "dialogs/document_dialogs.h"

#include "dialogs/attributes/attribute_properties_dlg.h"
#include "dialogs/documents/revision_dlg.h"
#include "dialogs/documents/select_drawing_dlg.h"
#include "dialogs/exchange/exchange_icons.h"
#include "dialogs/exchange/pre_ret_correl.h"
#include "dialogs/exchange/retrieve_data.h"
#include "dialogs/objects/object_properties_dlg.h"
#include "foundation/com_exception.h"
#include "platform/component_registry.h"
#include "server/component_names.h"

namespace {

// For example, release 7 from workspace "A" with discipline "Piping", released at "t", gives
// "Release 7 from A (Piping), released t". An empty discipline drops the parenthesis.
std::string Describe(const DamagedRelease& release) {
    std::string text = "Release " + std::to_string(release.id) + " from " + release.workspace;
    if (!release.discipline.empty()) {
        text += " (" + release.discipline + ")";
    }
    return text + ", released " + release.releasedAt;
}

// The damaged releases of the folder's retrieve, read without the window: the automatic
// retrieve shows none, and its icons are not needed.
std::vector<DamagedRelease> DamagedReleases(const ExchangeContext& context,
                                            std::int32_t folderOid) {
    std::string reply;
    platform::ThrowIfFailed(
        context.Services().GetRetrieveData(context.workspace, folderOid, reply));
    VXComException scope("CPreRetCorrel::ParseUnretrievedDataXML");
    // The derivation question here always answers false, so only case-insensitive exact matches
    // with the correlation bases get a non-default icon. These icons are not used afterwards.
    CClassIconChooser icons(exchange_icons::CorrelationBases(),
                            [](const std::string&, const std::string&) { return false; });
    CRetrieveCorrelation correlation;
    retrieve_data::Parse(reply, icons, correlation, scope);
    return correlation.Damaged();
}

} // namespace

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

bool CDocumentDialogs::PlanRetrieve(const WorkspacePtr& workspace, std::int32_t folderOid,
                                    bool automatic, RetrievePlan& plan) {
    // A new services component is created for every plan. isDerived_ is passed along so the
    // retrieve window picks icons with the caller's derivation question.
    ExchangeContext context{
        workspace,
        platform::CreateComponent<IVXExchangeServices>(component_names::kExchangeServices),
        isDerived_};
    std::vector<DamagedRelease> damaged;
    if (automatic) {
        damaged = DamagedReleases(context, folderOid);
    } else {
        // The window disables OK after a failed read: a partial choice is never retrieved.
        CPreRetCorrel dialog(context, folderOid, owner_());
        // On Cancel the plan is left untouched and false is returned.
        if (dialog.exec() != QDialog::Accepted) {
            return false;
        }
        plan.correlation = dialog.Correlation();
        damaged = dialog.DamagedReleases();
    }
    // Both paths feed this loop, so plan.damaged has the same shape whether or not the window was
    // shown. Entries are appended, not replacing what the plan already held.
    for (const DamagedRelease& release : damaged) {
        plan.damaged.push_back({release.id, Describe(release)});
    }
    return true;
}
