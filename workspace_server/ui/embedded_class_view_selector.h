#pragma once

#include "server/selector_components.h"
#include "workspace_server/ui/class_view_choice_model.h"

class QWidget;

namespace workspace_server {

class ChoiceListView;

// The class view picker of the embedded server: the class views of the workspace, for
// a dialog of the caller's to host. Positions count from 0; Select(-1) chooses none.
class EmbeddedClassViewSelector : public IVXClassViewSelector {
public:
    // The settings path is kept; the picker stores nothing under it.
    HRESULT Initialise(const WorkspacePtr& workspace, const std::string& settingsPath) override;
    HRESULT GetCount(std::int32_t& count) override;
    HRESULT GetName(std::int32_t index, std::string& name) override;
    HRESULT Select(std::int32_t index) override;
    HRESULT GetSelectedClassView(std::string& name) override;

    // The picker as a widget, for a dialog of the server's own to host: choosing a row
    // there is choosing it here.
    ChoiceListView* CreatePicker(QWidget* parent);
    const std::string& SettingsPath() const { return settingsPath_; }

private:
    ClassViewChoiceModel model_;
    std::string settingsPath_;
};

} // namespace workspace_server
