/*
 * Wraps EnumerationChanges and OptionUsage as service operations. Each runs in a read or write
 * transaction through RunServiceOperation and answers with XML. The two change operations hold
 * their answer aside until the operation reports success, so the caller never gets text for a
 * change that was not kept.
 */
#include "workspace_server/services/reference_data/embedded_enumeration_services.h"

#include "platform/xml.h"
#include "workspace_server/model/workspace_store.h"
#include "workspace_server/services/core/service_operation.h"
#include "workspace_server/services/reference_data/enumeration_changes.h"
#include "workspace_server/services/reference_data/enumeration_element.h"
#include "workspace_server/services/reference_data/option_usage.h"
#include "workspace_server/services/reference_data/reference_data_rights.h"
#include "workspace_server/storage/storage_error.h"

#include <pugixml.hpp>

namespace workspace_server {

HRESULT EmbeddedEnumerationServices::GetOpenEnumerations(const WorkspacePtr& workspace,
                                                         const std::string& /*request*/,
                                                         std::string& reply) {
    // Cleared first, so any failure leaves the reply empty.
    reply.clear();
    return RunServiceOperation(
        "EnumerationServices::GetOpenEnumerations", workspace, TransactionKind::Read,
        [&](ServiceContext& context) {
            pugi::xml_document document;
            pugi::xml_node root = document.append_child("OpenEnumerations");
            // Reports whether the caller may change these enumerations; the change operations
            // check again through EnumerationChanges.
            root.append_attribute("ModifyEnumerations") =
                ReferenceDataRights::MayModifyEnumerations(context.store) ? "True" : "False";
            EnumerationStore& enumerations = context.store.Enumerations();
            // Each name is looked up again, and a name that Find does not return is skipped rather
            // than failing the reply.
            for (const std::string& name : enumerations.Names()) {
                std::optional<Enumeration> enumeration = enumerations.Find(name);
                // Closed enumerations cannot change, and the component lists are answered by
                // GetComponentMappings, so both are left out.
                if (enumeration && !enumeration->isClosed &&
                    !ReferenceDataRights::IsComponentList(name)) {
                    EnumerationElement::Append(root, *enumeration);
                }
            }
            reply = platform::XmlToString(root);
        });
}

HRESULT EmbeddedEnumerationServices::CreateNewEnumerationOption(const WorkspacePtr& workspace,
                                                                const std::string& enumerationName,
                                                                const std::string& optionName,
                                                                std::string& reply) {
    reply.clear();
    std::string answer;
    HRESULT hr = RunServiceOperation(
        "EnumerationServices::CreateNewEnumerationOption", workspace, TransactionKind::Write,
        [&](ServiceContext& context) {
            // The answer is the enumeration as it stands after the change, with the new option in
            // it.
            answer = EnumerationElement::Text(
                EnumerationChanges(context.store, context.author).Add(enumerationName, optionName));
        });
    // Answered only once committed: a failed commit leaves the enumeration as it was.
    if (Succeeded(hr)) {
        reply = std::move(answer);
    }
    return hr;
}

HRESULT EmbeddedEnumerationServices::RemoveReplaceEnumerationOption(
    const WorkspacePtr& workspace, const std::string& enumerationName,
    const std::string& optionName, const std::string& replacement, std::string& reply) {
    reply.clear();
    std::string answer;
    HRESULT hr =
        RunServiceOperation("EnumerationServices::RemoveReplaceEnumerationOption", workspace,
                            TransactionKind::Write, [&](ServiceContext& context) {
                                // The answer shows the enumeration after the option is gone and,
                                // for a replacement, with the replacement present.
                                answer = EnumerationElement::Text(
                                    EnumerationChanges(context.store, context.author)
                                        .RemoveReplace(enumerationName, optionName, replacement));
                            });
    if (Succeeded(hr)) {
        reply = std::move(answer);
    }
    return hr;
}

HRESULT EmbeddedEnumerationServices::EnumerationUsage(const WorkspacePtr& workspace,
                                                      const std::string& enumerationName,
                                                      const std::string& optionName,
                                                      std::string& reply) {
    reply.clear();
    return RunServiceOperation(
        "EnumerationServices::EnumerationUsage", workspace, TransactionKind::Read,
        [&](ServiceContext& context) {
            // Checked here so that an unknown enumeration gives DB_E_NOTFOUND; the option is
            // passed to OptionUsage as given.
            if (!context.store.Enumerations().Find(enumerationName)) {
                ThrowServiceError(DB_E_NOTFOUND,
                                  "There is no enumeration named \"" + enumerationName + "\"");
            }
            // Unlike the change operations, this one checks no right.
            reply = OptionUsage(context.store, enumerationName, optionName).Reply();
        });
}

} // namespace workspace_server
