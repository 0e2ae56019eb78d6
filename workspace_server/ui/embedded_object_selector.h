#pragma once

#include "server/selector_components.h"
#include "workspace_server/ui/object_choice_model.h"

namespace workspace_server {

// The object selector of the embedded server: the objects of one class and of the
// classes derived from it, with a search box; one object is chosen.
class EmbeddedObjectSelector : public IVXObjectSelector {
public:
    // Without a class the selector offers every item of the folders ("FolderItem").
    static constexpr const char* kDefaultClass = "FolderItem";

    HRESULT SetClass(const std::string& className) override;
    // The class view the caller works in; kept, it does not change what is offered.
    HRESULT SetSecondText(const std::string& text) override;
    // The two numbers and the third text are kept as given; they do not change what is
    // offered either.
    HRESULT SetInteger(std::int32_t value) override;
    HRESULT SetSecondInteger(std::int32_t value) override;
    HRESULT SetThirdText(const std::string& text) override;
    HRESULT Show(const WorkspacePtr& workspace, std::int32_t ownerWindow, bool& ok) override;
    HRESULT GetSelection(std::string& selection) override;

    const ObjectChoiceModel& Model() const { return model_; }
    const std::string& ClassView() const { return classView_; }

private:
    ObjectChoiceModel model_;
    std::string className_;
    std::string classView_;
    std::string thirdText_;
    std::int32_t integer_ = 0;
    std::int32_t secondInteger_ = 0;
};

} // namespace workspace_server
