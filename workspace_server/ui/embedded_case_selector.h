#pragma once

#include "server/case_components.h"
#include "workspace_server/ui/case_choice_model.h"

#include <vector>

namespace workspace_server {

// The case selector of the embedded server: one case that applies to every object
// added, chosen in a modal dialog with the caller's title.
class EmbeddedCaseSelector : public IVXCaseSelector {
public:
    static constexpr const char* kDefaultTitle = "Select Case";

    // Forgets the objects; the flags are not used.
    HRESULT Clear(std::int32_t flags) override;
    HRESULT AddObject(std::int32_t oid) override;
    HRESULT SetSingleObject(bool single) override;
    HRESULT Load(const WorkspacePtr& workspace) override;
    HRESULT GetCaseCount(std::int32_t& count) override;
    HRESULT SetTitle(const std::string& title) override;
    HRESULT Show(const WorkspacePtr& workspace, std::int32_t ownerWindow, bool& ok) override;
    HRESULT GetSelectedCase(std::int32_t index, std::string& caseName) override;

    const CaseChoiceModel& Model() const { return model_; }
    const std::vector<Oid>& Objects() const { return objects_; }

private:
    CaseChoiceModel model_;
    std::vector<Oid> objects_;
    std::string title_ = kDefaultTitle;
    bool singleObject_ = false;
    bool loaded_ = false;
};

} // namespace workspace_server
