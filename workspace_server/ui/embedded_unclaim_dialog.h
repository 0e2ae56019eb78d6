#pragma once

#include "server/claim_components.h"
#include "workspace_server/ui/claim_subject.h"

namespace workspace_server {

// The unclaim dialog of the embedded server. IsClaimed reads the object (and who holds
// it) for the dialog; Apply releases the claim through the object services.
class EmbeddedUnclaimDialog : public IVXUnclaimDialog {
public:
    HRESULT IsClaimed(const WorkspacePtr& workspace, std::int32_t oid, bool& claimed) override;
    HRESULT ShowModal(std::int32_t ownerWindow, bool& ok) override;
    // The option is not used.
    HRESULT Apply(const WorkspacePtr& workspace, const platform::Variant& option) override;

    const ClaimSubject& Subject() const { return subject_; }

private:
    ClaimSubject subject_;
    bool loaded_ = false;
};

} // namespace workspace_server
