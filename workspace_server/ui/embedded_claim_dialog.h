#pragma once

#include "server/claim_components.h"
#include "workspace_server/ui/claim_model.h"

namespace workspace_server {

// The claim dialog of the embedded server. Apply claims through the object services,
// so the claim follows the same rules as every other client's.
class EmbeddedClaimDialog : public IVXClaimDialog {
public:
    // `text`: a note shown with the object (the folder view passes none).
    HRESULT Initialise(const WorkspacePtr& workspace, std::int32_t oid,
                       const platform::Variant& text) override;
    HRESULT ShowModal(std::int32_t ownerWindow, bool& ok) override;
    // The two options are not used.
    HRESULT Apply(const WorkspacePtr& workspace, const platform::Variant& option1,
                  const platform::Variant& option2) override;
    HRESULT GetResultOid(std::int32_t& oid) override;

    ClaimModel& Model() { return model_; }

private:
    ClaimModel model_;
    std::int32_t resultOid_ = 0;
};

} // namespace workspace_server
