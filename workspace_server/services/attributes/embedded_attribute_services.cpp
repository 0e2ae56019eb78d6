// The attribute operations of the folder services; the folder operations are in
// embedded_folder_services.cpp.
#include "platform/text.h"
#include "workspace_server/model/workspace_store.h"
#include "workspace_server/services/attributes/attribute_properties_builder.h"
#include "workspace_server/services/attributes/attribute_reply_builder.h"
#include "workspace_server/services/attributes/attribute_unit_setter.h"
#include "workspace_server/services/attributes/attribute_update_reader.h"
#include "workspace_server/services/attributes/attribute_update_writer.h"
#include "workspace_server/services/attributes/object_attribute_requests.h"
#include "workspace_server/services/attributes/unit_replies.h"
#include "workspace_server/services/cases/case_selection.h"
#include "workspace_server/services/core/dimension_settings.h"
#include "workspace_server/services/core/service_operation.h"
#include "workspace_server/services/core/workspace_rights.h"
#include "workspace_server/services/folders/embedded_folder_services.h"

namespace workspace_server {

namespace {

// The workspace property that takes away the right to modify view attributes.
constexpr std::string_view kModifyViewAttributesProperty = "ModifyViewAttributes";

} // namespace

// The two text parameters and the third are ignored. The remaining flags and choices go into an
// AttributeRequest, which AttributeReplyBuilder turns into the reply text.
HRESULT EmbeddedFolderServices::GetObjectAttributes(
    const WorkspacePtr& workspace, std::int32_t oid, const std::string& /*text*/, bool showAll,
    bool showAssociations, bool showSystem, bool showDeprecated, bool useDefaultClassView,
    const std::string& unitSet, const std::string& classView, const std::string& /*text2*/,
    const std::string& /*text3*/, const platform::VariantArray& caseIds, bool showAllCases,
    std::string& reply) {
    // The reply is assigned only at the end of the operation, so clearing it first leaves it empty
    // when building fails.
    reply.clear();
    return RunServiceOperation("FolderServices::GetObjectAttributes", workspace,
                               TransactionKind::Read, [&](ServiceContext& context) {
                                   AttributeRequest request;
                                   request.oid = oid;
                                   // The display options are passed in this order: show all,
                                   // associations, system, deprecated, default class view, then
                                   // the class view name.
                                   request.options = {
                                       showAll,        showAssociations,    showSystem,
                                       showDeprecated, useDefaultClassView, classView};
                                   request.unitSet = unitSet;
                                   // The variant array of case ids is read into the order in which
                                   // the reply's cases are listed.
                                   request.caseOrder = CaseSelection::ReadCaseIds(caseIds);
                                   request.showAllCases = showAllCases;
                                   reply = AttributeReplyBuilder(context.store).Build(request);
                               });
}

// This runs in a write transaction, so every change of the message is made or none is.
HRESULT EmbeddedFolderServices::SetObjectAttributes(const std::string& request,
                                                    const WorkspacePtr& workspace) {
    return RunServiceOperation("FolderServices::SetObjectAttributes", workspace,
                               TransactionKind::Write, [&](ServiceContext& context) {
                                   pugi::xml_document document;
                                   // The request text is parsed into the document before reading.
                                   // AttributeUpdateReader then turns every form of the message
                                   // into one AttributeMessage.
                                   ParseRequest(request, document);
                                   // All of the message's checks and writes go through the writer,
                                   // with the change author of this operation.
                                   AttributeUpdateWriter(context.store, context.author)
                                       .Apply(AttributeUpdateReader::Read(document));
                               });
}

HRESULT EmbeddedFolderServices::ShowAttributeProperties(
    const WorkspacePtr& workspace, std::int32_t oid, const std::string& attributeName,
    const std::string& caseName, const std::string& classView, std::int32_t index,
    const std::string& unitSet, std::string& reply) {
    // The reply is cleared first so that a failed build leaves no earlier text in it.
    reply.clear();
    return RunServiceOperation("FolderServices::ShowAttributeProperties", workspace,
                               TransactionKind::Read, [&](ServiceContext& context) {
                                   // The parameters are copied into the request in the order the
                                   // builder expects: object, attribute, case, class view, element
                                   // index, unit set.
                                   PropertiesRequest request{oid,       attributeName, caseName,
                                                             classView, index,         unitSet};
                                   reply = AttributePropertiesBuilder(context.store).Build(request);
                               });
}

HRESULT EmbeddedFolderServices::GetUnitOptions(const WorkspacePtr& workspace,
                                               const std::string& units, std::string& reply) {
    // This only reads the workspace's units to list the options that fit the given units.
    reply.clear();
    return RunServiceOperation("FolderServices::GetUnitOptions", workspace, TransactionKind::Read,
                               [&](ServiceContext& context) {
                                   reply = UnitReplies::UnitOptions(context.store.Units(), units);
                               });
}

HRESULT EmbeddedFolderServices::SetAttributeToUnits(const WorkspacePtr& workspace, std::int32_t oid,
                                                    const std::string& attributeName,
                                                    const std::string& caseName,
                                                    const std::string& units) {
    // This runs in a write transaction, since changing the units of an attribute changes stored
    // values.
    return RunServiceOperation("FolderServices::SetAttributeToUnits", workspace,
                               TransactionKind::Write, [&](ServiceContext& context) {
                                   AttributeUnitSetter(context.store, context.author)
                                       .Set(oid, attributeName, caseName, units);
                               });
}

HRESULT EmbeddedFolderServices::GetUnitSets(const WorkspacePtr& workspace, std::string& reply) {
    reply.clear();
    return RunServiceOperation("FolderServices::GetUnitSets", workspace, TransactionKind::Read,
                               [&](ServiceContext& context) {
                                   // The unit sets are listed together with the default unit set
                                   // that the workspace's dimension settings name.
                                   reply = UnitReplies::UnitSets(
                                       context.store.Units(),
                                       DimensionSettings::DefaultUnitSet(context.store));
                               });
}

// The request is parsed as XML and its root element is passed on.
HRESULT EmbeddedFolderServices::AssertAttribute(const WorkspacePtr& workspace,
                                                const std::string& request) {
    return RunServiceOperation("FolderServices::AssertAttribute", workspace, TransactionKind::Write,
                               [&](ServiceContext& context) {
                                   pugi::xml_document document;
                                   // ParseRequest runs before the document is used, so malformed
                                   // text fails inside the operation's transaction.
                                   ParseRequest(request, document);
                                   ObjectAttributeRequests(context.store, context.author)
                                       .Assert(document.document_element());
                               });
}

HRESULT EmbeddedFolderServices::RemoveAttribute(const WorkspacePtr& workspace,
                                                const std::string& request) {
    // This runs in a write transaction and passes the request's root element to the object
    // attribute requests for removal.
    return RunServiceOperation("FolderServices::RemoveAttribute", workspace, TransactionKind::Write,
                               [&](ServiceContext& context) {
                                   pugi::xml_document document;
                                   ParseRequest(request, document);
                                   ObjectAttributeRequests(context.store, context.author)
                                       .Remove(document.document_element());
                               });
}

HRESULT EmbeddedFolderServices::ChangeAttributeClass(const WorkspacePtr& workspace,
                                                     const std::string& request) {
    // This runs in a write transaction and passes the parsed root element on to ChangeClass.
    return RunServiceOperation("FolderServices::ChangeAttributeClass", workspace,
                               TransactionKind::Write, [&](ServiceContext& context) {
                                   pugi::xml_document document;
                                   ParseRequest(request, document);
                                   ObjectAttributeRequests(context.store, context.author)
                                       .ChangeClass(document.document_element());
                               });
}

// Every user may modify view attributes unless the workspace property
// "ModifyViewAttributes" says "0", "False" or "No".
HRESULT EmbeddedFolderServices::GetModifyViewAttrPriviledge(const WorkspacePtr& workspace,
                                                            bool& modifiable) {
    // Starts false so that a failed operation reports the right as withheld.
    modifiable = false;
    return RunServiceOperation("FolderServices::GetModifyViewAttrPriviledge", workspace,
                               TransactionKind::Read, [&](ServiceContext& context) {
                                   // The answer comes from the workspace property named by
                                   // kModifyViewAttributesProperty.
                                   modifiable = WorkspaceRights::Grants(
                                       context.store, kModifyViewAttributesProperty);
                               });
}

} // namespace workspace_server
