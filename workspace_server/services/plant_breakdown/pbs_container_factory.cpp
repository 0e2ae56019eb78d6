/*
 * Creates a plant breakdown container under a folder. Create checks a typed label and resolves the
 * parent folder, then requires the write right on it. It resolves the template item and checks
 * that the folder offers it. Only then does it create the object with a name unique in the parent,
 * set its level in the default case and file it in the parent.
 */
#include "workspace_server/services/plant_breakdown/pbs_container_factory.h"

#include "platform/text.h"
#include "workspace_server/model/workspace_store.h"
#include "workspace_server/services/core/name_rules.h"
#include "workspace_server/services/core/service_operation.h"
#include "workspace_server/services/folders/folder_lookup.h"
#include "workspace_server/services/objects/write_rights.h"
#include "workspace_server/services/plant_breakdown/pbs_templates.h"

#include <set>

namespace workspace_server {

// Names only need to be unique among the parent's members, unlike ObjectNaming::Unique, so two
// folders may hold containers of the same name. For example, members "New Area" and "New Area (2)"
// give "New Area (3)".
std::string PbsContainerFactory::UniqueName(Oid parent, const std::string& base) {
    std::set<std::string> taken;
    for (const ObjectRecord& member : context_.store.Folders().Members(parent)) {
        taken.insert(member.name);
    }
    std::string name = base;
    for (int number = 2; taken.count(name) != 0; ++number) {
        name = platform::Format("%s (%d)", base.c_str(), number);
    }
    return name;
}

PbsContainerFactory::Created PbsContainerFactory::Create(Oid parentOid, Oid templateItemOid,
                                                         const std::string& label) {
    WorkspaceStore& store = context_.store;
    // Only a typed label is checked against the name rules; the generated "New <Level>" is not.
    if (!label.empty()) {
        CheckTypedName(label, "container name", kMaxObjectNameLength);
    }
    ObjectRecord parent = FolderLookup(store).Folder(parentOid);
    // Checked before the template item is read, so a user without the right is refused even when
    // the item is also wrong.
    WriteRights(store, context_.author.user).Require(parent);
    PbsTemplates templates(store);
    PbsTemplateItem item = templates.Item(templateItemOid);
    // Accepts matches by item OID against what ForFolder offers this folder, so an unsuitable item
    // is refused before anything is created.
    if (!templates.Accepts(parent, item)) {
        ThrowServiceError(E_INVALIDARG,
                          platform::Format("The folder \"%s\" (%d) does not take a container "
                                           "made from the template item \"%s\"",
                                           parent.name.c_str(), parent.oid,
                                           item.item.name.c_str()));
    }

    std::string name = UniqueName(parent.oid, label.empty() ? item.NewContainerLabel() : label);
    Oid oid = store.Objects().Create(NewObject{kPbsContainerClass, name}, context_.author);
    // An item with an empty level leaves PbsLevel unset on the new container.
    if (!item.level.empty()) {
        store.Attributes().Set(ValueKey{oid, "PbsLevel", store.Cases().Default().id},
                               AttributeValue::Text(item.level), context_.author);
    }
    // Filed last, once the object and its level exist.
    store.Folders().Add(parent.oid, oid);
    return {oid, kPbsContainerClass};
}

} // namespace workspace_server
