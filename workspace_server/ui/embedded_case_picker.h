#pragma once

#include "server/case_components.h"
#include "workspace_server/ui/case_choice_model.h"

namespace workspace_server {

// The case picker of the embedded server: one of the workspace's cases.
class EmbeddedCasePicker : public IVXCasePicker {
public:
    // The flags are not used.
    HRESULT Initialise(std::int32_t flags) override;
    HRESULT ShowSelection(const WorkspacePtr& workspace, std::int32_t ownerWindow,
                          bool& ok) override;
    HRESULT GetSelectedName(std::int32_t index, std::string& caseName) override;

    const CaseChoiceModel& Model() const { return model_; }

private:
    CaseChoiceModel model_;
};

} // namespace workspace_server
