#pragma once

#include "server/document_components.h"
#include "workspace_server/model/model_types.h"
#include "workspace_server/ui/choice_list.h"

#include <string>
#include <vector>

namespace workspace_server {

// The "Create Datasheet" dialog of the embedded server: it lists the objects given, offers
// the datasheet templates that suit all of them (DatasheetFactory::Templates) and, on OK,
// makes one datasheet per object in one write transaction (DatasheetFactory::Create).
// Unknown objects are DB_E_NOTFOUND, objects a datasheet cannot describe E_INVALIDARG, both
// before the dialog shows.
class EmbeddedDatasheetCreator : public IVXDatasheetCreator {
public:
    EmbeddedDatasheetCreator();

    HRESULT SetObjects(const platform::VariantArray& oids) override;
    HRESULT Show(const WorkspacePtr& workspace, std::int32_t ownerWindow, bool& ok) override;
    HRESULT GetCreatedDatasheets(std::vector<std::int32_t>& oids) override;

    const ChoiceList& Objects() const { return objects_; }
    const std::vector<std::string>& Templates() const { return templates_; }

private:
    std::vector<Oid> oids_;
    ChoiceList objects_;
    std::vector<std::string> templates_;
    std::vector<Oid> created_;
};

} // namespace workspace_server
