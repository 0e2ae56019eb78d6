/*
 * Claims one workspace object, either itself or as a copy, after the user confirms in a modal
 * dialog. Initialise loads the subject and note inside a read transaction. ShowModal and Apply
 * both need that load and fail with E_UNEXPECTED without it. Apply passes the user's choice to the
 * object services, which write the resulting object id into resultOid_ for GetResultOid.
 */
#include "workspace_server/ui/embedded_claim_dialog.h"

#include "workspace_server/model/workspace_store.h"
#include "workspace_server/services/core/service_operation.h"
#include "workspace_server/services/objects/embedded_object_services.h"
#include "workspace_server/ui/claim_dialog.h"
#include "workspace_server/ui/dialog_owner.h"

namespace workspace_server {

namespace {

// An empty or null variant, or one that cannot be converted to text, gives an empty note instead
// of an error.
std::string NoteOf(const platform::Variant& text) {
    platform::Variant converted;
    if (text.IsEmpty() || text.IsNull() ||
        Failed(platform::ChangeType(text, platform::VarType::Text, converted))) {
        return {};
    }
    return converted.Text();
}

} // namespace

HRESULT EmbeddedClaimDialog::Initialise(const WorkspacePtr& workspace, std::int32_t oid,
                                        const platform::Variant& text) {
    // The id is reset first, so a failed Initialise cannot leave the result of an earlier claim
    // visible.
    resultOid_ = 0;
    return RunServiceOperation(
        "ClaimDialog::Initialise", workspace, TransactionKind::Read, [&](ServiceContext& context) {
            model_.SetSubject(ClaimSubject::Load(context.store, oid, context.author.user));
            model_.SetNote(NoteOf(text));
        });
}

HRESULT EmbeddedClaimDialog::ShowModal(std::int32_t ownerWindow, bool& ok) {
    ok = false;
    return RunServiceOperation("ClaimDialog::ShowModal", [&] {
        if (!model_.IsLoaded()) {
            ThrowServiceError(E_UNEXPECTED, "The claim dialog was not initialised");
        }
        RequireWidgetApplication();
        ClaimDialog dialog(model_, OwnerWidget(ownerWindow));
        ok = RunModal(dialog);
    });
}

HRESULT EmbeddedClaimDialog::Apply(const WorkspacePtr& workspace, const platform::Variant&,
                                   const platform::Variant&) {
    // Reset here too, so GetResultOid reports 0 when this Apply fails.
    resultOid_ = 0;
    if (!model_.IsLoaded()) {
        return RunServiceOperation("ClaimDialog::Apply", [] {
            ThrowServiceError(E_UNEXPECTED, "The claim dialog was not initialised");
        });
    }
    // Any choice other than Copy claims the object itself.
    bool asCopy = model_.GetChoice() == ClaimModel::Choice::Copy;
    return EmbeddedObjectServices().ClaimObject(workspace, model_.Subject().oid, asCopy,
                                                resultOid_);
}

HRESULT EmbeddedClaimDialog::GetResultOid(std::int32_t& oid) {
    oid = resultOid_;
    return S_OK;
}

} // namespace workspace_server
