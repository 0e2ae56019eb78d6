#pragma once

#include "server/selector_components.h"
#include "workspace_server/ui/class_selector_model.h"

namespace workspace_server {

// The class selector of the embedded server: a tree of classes in a modal dialog.
class EmbeddedClassSelector : public IVXClassSelector {
public:
    HRESULT SetRootClass(const std::string& className) override;
    HRESULT SetCurrentClass(const std::string& className) override;
    HRESULT SetFlag(bool flag) override;
    HRESULT Load(const WorkspacePtr& workspace) override;
    HRESULT GetOfferedCount(std::int32_t& count) override;
    HRESULT Show(const WorkspacePtr& workspace, std::int32_t ownerWindow, bool& ok) override;
    HRESULT GetSelectedCount(std::int32_t& count) override;
    HRESULT GetSelectedClassName(std::int32_t index, std::string& className) override;

    // For the server's own callers: several classes may be chosen (one by default).
    void SetMultipleChoice(bool multiple) { model_.SetMultiple(multiple); }
    const ClassSelectorModel& Model() const { return model_; }

private:
    ClassSelectorModel model_;
};

} // namespace workspace_server
