#pragma once

#include "server/case_components.h"
#include "workspace_server/ui/case_rename_model.h"

namespace workspace_server {

// The case rename dialog of the embedded server. It only asks; the caller renames the
// case through the object services, and shows it again when the server refuses the name:
// the showing after a confirmed one keeps the chosen case and the typed name.
class EmbeddedCaseRename : public IVXCaseRename {
public:
    HRESULT Show(const WorkspacePtr& workspace, std::int32_t ownerWindow, bool& ok) override;
    HRESULT GetOldName(std::string& name) override;
    HRESULT GetNewName(std::string& name) override;

    CaseRenameModel& Model() { return model_; }

private:
    CaseRenameModel model_;
    bool accepted_ = false;
};

} // namespace workspace_server
