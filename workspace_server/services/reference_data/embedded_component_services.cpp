/*
 * Serves the component lists and their mapping. The read operation writes both lists and every
 * stored mapping into one XML reply. The write operation parses a record, checks the right,
 * extends the lists and replaces the mapping. Both run inside RunServiceOperation, which supplies
 * the store within a read or write transaction.
 */
#include "workspace_server/services/reference_data/embedded_component_services.h"

#include "platform/xml.h"
#include "workspace_server/model/workspace_store.h"
#include "workspace_server/services/core/service_operation.h"
#include "workspace_server/services/reference_data/component_mapping_record.h"
#include "workspace_server/services/reference_data/reference_data_rights.h"

#include <pugixml.hpp>

namespace workspace_server {

namespace {

void AppendList(pugi::xml_node root, EnumerationStore& enumerations, std::string_view list,
                const char* listElement, const char* itemElement, const char* nameAttribute) {
    // The list element is appended first, so a workspace without the enumeration still answers
    // with an empty list.
    pugi::xml_node node = root.append_child(listElement);
    std::optional<Enumeration> enumeration = enumerations.Find(list);
    if (!enumeration) {
        return;
    }
    for (std::size_t i = 0; i < enumeration->options.size(); ++i) {
        pugi::xml_node item = node.append_child(itemElement);
        item.append_attribute(nameAttribute) = enumeration->options[i].c_str();
        // isExtension is read at the same index as options, and an option built into the list
        // reads "False".
        item.append_attribute("IsExtension") = enumeration->isExtension[i] ? "True" : "False";
    }
}

// Adds the names the list lacks; answers nothing.
void AddComponents(EnumerationStore& enumerations, std::string_view list,
                   const std::vector<std::string>& names) {
    if (!enumerations.Find(list)) {
        enumerations.Define(list, {}, false);
    }
    for (const std::string& name : names) {
        enumerations.AddExtension(list, name);
    }
}

// The stored spelling of a component the mapping names; E_INVALIDARG for an unknown one.
std::string StoredComponent(EnumerationStore& enumerations, std::string_view list,
                            const std::string& name) {
    // The mapping stores the spelling that FindOption returns, not the record's spelling.
    std::optional<std::string> stored = enumerations.FindOption(list, name);
    if (!stored) {
        ThrowServiceError(E_INVALIDARG, "The mapping names \"" + name + "\", which is not one of " +
                                            std::string(list));
    }
    return *stored;
}

} // namespace

HRESULT EmbeddedComponentServices::GetComponentMappings(const WorkspacePtr& workspace,
                                                        std::string& reply) {
    // The reply is cleared before the operation, so a failure returns an empty reply rather than
    // stale text.
    reply.clear();
    return RunServiceOperation(
        "ComponentServices::GetComponentMappings", workspace, TransactionKind::Read,
        [&](ServiceContext& context) {
            pugi::xml_document document;
            pugi::xml_node root = document.append_child("ComponentMappings");
            // This tells the client whether editing will be allowed; SetComponentMappings checks
            // the right again itself.
            root.append_attribute("ModifyComponents") =
                ReferenceDataRights::MayModifyComponents(context.store) ? "True" : "False";
            EnumerationStore& enumerations = context.store.Enumerations();
            AppendList(root, enumerations, ComponentMappingStore::kUOComponents, "UOComponents",
                       "UOComponent", "UOComponentName");
            AppendList(root, enumerations, ComponentMappingStore::kDisplayComponents,
                       "DPComponents", "DPComponent", "DPComponentName");
            pugi::xml_node mappings = root.append_child("Mapping");
            // Every stored mapping is written, in the order All returns them.
            for (const ComponentMapping& mapping : context.store.ComponentMappings().All()) {
                pugi::xml_node map = mappings.append_child("Map");
                map.append_attribute("UOName") = mapping.uoComponent.c_str();
                map.append_attribute("DPName") = mapping.displayComponent.c_str();
            }
            reply = platform::XmlToString(root);
        });
}

HRESULT EmbeddedComponentServices::SetComponentMappings(const WorkspacePtr& workspace,
                                                        const std::string& record) {
    return RunServiceOperation(
        "ComponentServices::SetComponentMappings", workspace, TransactionKind::Write,
        [&](ServiceContext& context) {
            // The record is parsed before the right is checked, so a malformed record is refused
            // with E_INVALIDARG even for a user without the right.
            ComponentMappingRecord read = ComponentMappingRecord::Read(record);
            ReferenceDataRights::RequireMayModifyComponents(context.store);
            EnumerationStore& enumerations = context.store.Enumerations();
            // Components are added before the mappings are resolved, so a mapping may name a
            // component that this same record adds.
            AddComponents(enumerations, ComponentMappingStore::kUOComponents, read.uoComponents);
            AddComponents(enumerations, ComponentMappingStore::kDisplayComponents,
                          read.displayComponents);
            std::vector<ComponentMapping> mappings;
            // An unknown name throws here, before Replace is called, so the stored mapping is not
            // replaced.
            for (const ComponentMapping& mapping : read.mappings) {
                mappings.push_back(
                    {StoredComponent(enumerations, ComponentMappingStore::kUOComponents,
                                     mapping.uoComponent),
                     StoredComponent(enumerations, ComponentMappingStore::kDisplayComponents,
                                     mapping.displayComponent)});
            }
            // The record's mappings become the whole mapping. An empty record clears every
            // mapping, while the lists keep their components.
            context.store.ComponentMappings().Replace(mappings);
        });
}

} // namespace workspace_server
