#pragma once

#include "server/selector_components.h"
#include "workspace_server/ui/object_choice_model.h"

namespace workspace_server {

// The selection services of the embedded server: the items of the workspace's folders
// with a search box; one or several are chosen.
class EmbeddedSelectionServices : public IVXSelectionServices {
public:
    static constexpr const char* kOfferedClass = "FolderItem";

    HRESULT SetMultipleSelection(bool multiple) override;
    HRESULT SetWorkspace(const WorkspacePtr& workspace) override;
    HRESULT Show(std::int32_t ownerWindow, bool& ok) override;
    HRESULT GetSelectedCount(std::int32_t& count) override;
    HRESULT GetSelectedOid(std::int32_t index, std::string& oidText) override;
    HRESULT GetSelectedName(std::int32_t index, std::string& name) override;

    const ObjectChoiceModel& Model() const { return model_; }

private:
    ObjectChoiceModel model_;
    WorkspacePtr workspace_;
};

} // namespace workspace_server
