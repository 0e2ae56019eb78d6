/*
 * Implements the unclaim dialog component. IsClaimed must succeed first: it reads who holds the
 * object and builds a ClaimSubject for it. ShowModal then shows that subject, and Apply releases
 * the claim on its OID. The loaded_ flag carries this order between calls; without it ShowModal
 * and Apply fail with E_UNEXPECTED.
 */
#include "workspace_server/ui/embedded_unclaim_dialog.h"

#include "workspace_server/model/workspace_store.h"
#include "workspace_server/services/core/service_operation.h"
#include "workspace_server/services/objects/embedded_object_services.h"
#include "workspace_server/ui/dialog_owner.h"
#include "workspace_server/ui/unclaim_dialog.h"

namespace workspace_server {

namespace {

// Shared refusal for ShowModal and Apply when IsClaimed has not succeeded, raised inside
// RunServiceOperation so it becomes the operation's HRESULT.
HRESULT NotAsked(const char* operation) {
    return RunServiceOperation(operation, [] {
        ThrowServiceError(E_UNEXPECTED, "The unclaim dialog was not asked about an object");
    });
}

} // namespace

HRESULT EmbeddedUnclaimDialog::IsClaimed(const WorkspacePtr& workspace, std::int32_t oid,
                                         bool& claimed) {
    claimed = false;
    // Reset before any reading, so a failed IsClaimed also blocks ShowModal and Apply instead of
    // leaving an earlier object's subject usable.
    loaded_ = false;
    std::string holder;
    HRESULT hr = EmbeddedObjectServices().GetClaimedBy(workspace, oid, holder);
    if (Failed(hr)) {
        return hr;
    }
    hr = RunServiceOperation(
        "UnclaimDialog::IsClaimed", workspace, TransactionKind::Read, [&](ServiceContext& context) {
            // The subject is built for the user the transaction runs as.
            subject_ = ClaimSubject::Load(context.store, oid, context.author.user);
        });
    if (Failed(hr)) {
        return hr;
    }
    // Set only after both reads have succeeded.
    loaded_ = true;
    // Any non-empty holder counts as claimed, whoever it is.
    claimed = !holder.empty();
    return S_OK;
}

HRESULT EmbeddedUnclaimDialog::ShowModal(std::int32_t ownerWindow, bool& ok) {
    ok = false;
    if (!loaded_) {
        return NotAsked("UnclaimDialog::ShowModal");
    }
    return RunServiceOperation("UnclaimDialog::ShowModal", [&] {
        RequireWidgetApplication();
        UnclaimDialog dialog(subject_, OwnerWidget(ownerWindow));
        ok = RunModal(dialog);
    });
}

HRESULT EmbeddedUnclaimDialog::Apply(const WorkspacePtr& workspace, const platform::Variant&) {
    if (!loaded_) {
        return NotAsked("UnclaimDialog::Apply");
    }
    // Releases subject_.oid, the object last read by IsClaimed, not an OID passed to this call.
    return EmbeddedObjectServices().UnclaimObject(workspace, subject_.oid);
}

} // namespace workspace_server
