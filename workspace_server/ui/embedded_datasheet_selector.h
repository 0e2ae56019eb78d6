#pragma once

#include "server/document_components.h"
#include "workspace_server/ui/datasheet_choice_model.h"

namespace workspace_server {

// The datasheet selector of the embedded server: every datasheet of the workspace, with a
// search box; several can be chosen. Show without a workspace is E_UNEXPECTED.
class EmbeddedDatasheetSelector : public IVXDatasheetSelector {
public:
    HRESULT SetWorkspace(const WorkspacePtr& workspace) override;
    HRESULT Show(std::int32_t ownerWindow, bool& ok) override;
    HRESULT GetSelectedDatasheets(std::vector<std::int32_t>& oids) override;

    const DatasheetChoiceModel& Model() const { return model_; }

private:
    WorkspacePtr workspace_;
    DatasheetChoiceModel model_;
};

} // namespace workspace_server
