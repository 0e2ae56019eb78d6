#pragma once

#include "server/method_components.h"
#include "workspace_server/services/methods/method_catalog.h"
#include "workspace_server/ui/method_choice_model.h"

#include <optional>

namespace workspace_server {

// The method selector of the embedded server: the "Select Method" dialog lists the
// methods and rules of the catalog that run on the object (a vessel: "Vessel volume" and
// the rule "Required attributes"; a folder: the rules), and RunMethod runs one
// (MethodRunner).
class EmbeddedMethodSelector : public IVXMethodSelector {
public:
    static constexpr const char* kTitle = "Select Method";

    HRESULT SetObject(std::int32_t oid) override;
    // E_UNEXPECTED before SetObject; DB_E_NOTFOUND for an unknown object.
    HRESULT Show(const WorkspacePtr& workspace, std::int32_t ownerWindow, bool& ok) override;
    HRESULT GetSelectedMethod(std::string& method) override;
    HRESULT RunMethod(const WorkspacePtr& workspace, std::int32_t oid, const std::string& method,
                      std::int32_t ownerWindow, std::int32_t flags,
                      platform::Variant& result) override;

    const MethodChoiceModel& Model() const { return model_; }

private:
    MethodCatalog catalog_;
    MethodChoiceModel model_;
    std::optional<std::int32_t> oid_;
    std::string chosen_;
};

} // namespace workspace_server
