#pragma once

#include "workspace_server/model/model_types.h"

#include <string>

namespace workspace_server {

struct ServiceContext;

// Makes a plant breakdown container from a template item: a "PbsV2Container" whose
// "PbsLevel" is the item's level, filed at the end of the parent folder. Its name is the
// label (or, when the label is empty, the item's "New <Level>"), made unique among the
// parent's members with " (2)", " (3)", ... History records the name and the level under
// the user.
//
// Refused with E_INVALIDARG: a parent that is not a folder, an object that is not a
// template item, and a parent that does not take a container of the item's level (see
// PbsTemplates). A label the user typed follows the object name rules.
class PbsContainerFactory {
public:
    struct Created {
        Oid oid = 0;
        std::string className;
    };

    explicit PbsContainerFactory(ServiceContext& context) : context_(context) {}

    Created Create(Oid parentOid, Oid templateItemOid, const std::string& label);

private:
    std::string UniqueName(Oid parent, const std::string& base);

    ServiceContext& context_;
};

} // namespace workspace_server
