/*
 * Implements the folder services the client calls on a workspace. Each method runs its body
 * through RunServiceOperation, using a read transaction for queries and a write transaction for
 * changes, and hands the work to helpers that take the transaction's store or context: lookups,
 * reply builders, membership, deletion, paste, plant breakdown templates and pipe lookups. Methods
 * that answer with XML go through Answer, which builds the reply into a local string. Methods with
 * scalar outputs capture their results into locals and copy them out only on success. Each body
 * resolves its OIDs through FolderLookup, RequirePipe or the object table before building or
 * changing anything.
 */
#include "workspace_server/services/folders/embedded_folder_services.h"

#include "platform/text.h"
#include "platform/xml.h"
#include "workspace_server/model/workspace_store.h"
#include "workspace_server/services/core/name_rules.h"
#include "workspace_server/services/core/project_settings.h"
#include "workspace_server/services/core/request_values.h"
#include "workspace_server/services/core/service_operation.h"
#include "workspace_server/services/documents/document_folder_contents.h"
#include "workspace_server/services/folders/column_request.h"
#include "workspace_server/services/folders/folder_contents_reply.h"
#include "workspace_server/services/folders/folder_deletion.h"
#include "workspace_server/services/folders/folder_lookup.h"
#include "workspace_server/services/folders/folder_membership.h"
#include "workspace_server/services/folders/paste_operation.h"
#include "workspace_server/services/folders/paste_request.h"
#include "workspace_server/services/folders/sub_folder_reply.h"
#include "workspace_server/services/objects/object_properties_reply.h"
#include "workspace_server/services/objects/write_rights.h"
#include "workspace_server/services/plant_breakdown/pbs_container_factory.h"
#include "workspace_server/services/plant_breakdown/pbs_folder_info.h"
#include "workspace_server/services/plant_breakdown/pbs_templates.h"
#include "workspace_server/services/plant_breakdown/pipe_locator.h"
#include "workspace_server/services/plant_breakdown/pipe_lookup.h"

namespace workspace_server {

namespace {

// Every folder class must derive from this class, and NewFolder refuses any class name that does
// not.
constexpr const char* kFolderClass = "FolderBase";

// The client enables its dimension set and dimension units commands when the filter
// list says "1": the connector's dimension object offers both dialogs.
constexpr const char* kCanChangeUnits = "1";

// "<Filters CanChangeUnits="1"><Filter Name="..." Title="..."/>...</Filters>"
std::string SavedFilterListReply(const std::vector<SavedFilterInfo>& filters) {
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("Filters");
    // CanChangeUnits is written even when there are no saved filters, because it governs the unit
    // commands and not the filters; the filters keep the order the store lists them in.
    root.append_attribute("CanChangeUnits").set_value(kCanChangeUnits);
    for (const SavedFilterInfo& filter : filters) {
        pugi::xml_node element = root.append_child("Filter");
        element.append_attribute("Name").set_value(filter.name.c_str());
        element.append_attribute("Title").set_value(filter.title.c_str());
    }
    return platform::XmlToString(document);
}

// Runs an operation that builds a reply; the caller's reply changes only on success.
template <typename Operation>
HRESULT Answer(std::string& reply, Operation operation) {
    std::string built;
    HRESULT hr = operation(built);
    if (Succeeded(hr)) {
        reply = std::move(built);
    }
    return hr;
}

} // namespace

HRESULT EmbeddedFolderServices::GetSubFolders(const WorkspacePtr& workspace, std::int32_t parentOid,
                                              std::int32_t levels, std::string& reply) {
    return Answer(reply, [&](std::string& built) {
        return RunServiceOperation(
            "FolderServices::GetSubFolders", workspace, TransactionKind::Read,
            [&](ServiceContext& context) {
                // The parent must resolve as a folder, and its record and the raw parentOid are
                // handed to SubFolderReply together with levels, unchanged.
                ObjectRecord parent = FolderLookup(context.store).Folder(parentOid);
                built = SubFolderReply(context.store).Build(parent, parentOid, levels);
            });
    });
}

HRESULT EmbeddedFolderServices::GetFolderContents(const WorkspacePtr& workspace,
                                                  std::int32_t folderOid,
                                                  const std::string& request,
                                                  const std::string& secondRequest,
                                                  std::string& reply) {
    return Answer(reply, [&](std::string& built) {
        return RunServiceOperation(
            "FolderServices::GetFolderContents", workspace, TransactionKind::Read,
            [&](ServiceContext& context) {
                // The columns are read before the branch, so a malformed column request fails the
                // call even when a saved filter is named.
                std::vector<FolderColumn> columns = ReadColumnRequest(request);
                // A second text names a saved filter: its results stand in for the
                // folder's members, whatever folder is given.
                if (!IsBlankRequest(secondRequest)) {
                    // The filter runs inside the same read transaction, and its OIDs go to
                    // FolderContentsReply in the order Run returns them.
                    std::vector<Oid> results = context.store.SavedFilters().Run(secondRequest);
                    built = FolderContentsReply(context.store).Build(results, columns);
                    return;
                }
                // Unlike the other methods here, this one resolves the OID through Container
                // rather than Folder.
                ObjectRecord folder = FolderLookup(context.store).Container(folderOid);
                built = FolderContentsReply(context.store).Build(folder, columns);
            });
    });
}

HRESULT EmbeddedFolderServices::NewFolder(const std::string& className,
                                          const std::string& displayName, std::int32_t parentOid,
                                          const WorkspacePtr& workspace, std::int32_t& newOid) {
    // created is captured out of the body so that newOid is set to it only on success; a failed
    // call reports 0.
    Oid created = 0;
    HRESULT hr = RunServiceOperation(
        "FolderServices::NewFolder", workspace, TransactionKind::Write,
        [&](ServiceContext& context) {
            ClassModel& classes = context.store.Classes();
            const ClassInfo* info = classes.Find(className);
            // The test uses info->name, the name the class model holds, and the new object is
            // created under that same name rather than under the caller's text.
            if (!info || !classes.IsDerived(info->name, kFolderClass)) {
                ThrowServiceError(E_INVALIDARG,
                                  "\"" + className + "\" is not the name of a folder class");
            }
            // The checks on the class, the name, the parent and the user's write rights all come
            // before Create, so a rejected request creates no object.
            CheckTypedName(displayName, "folder name", kMaxObjectNameLength);
            ObjectRecord parent = FolderLookup(context.store).Folder(parentOid);
            WriteRights(context.store, context.author.user).Require(parent);
            created =
                context.store.Objects().Create(NewObject{info->name, displayName}, context.author);
            // The new object is linked into its parent only once Create has returned its OID.
            context.store.Folders().Add(parent.oid, created);
        });
    newOid = Succeeded(hr) ? created : 0;
    return hr;
}

HRESULT EmbeddedFolderServices::PasteObjects(const std::string& request,
                                             const WorkspacePtr& workspace) {
    return RunServiceOperation(
        "FolderServices::PasteObjects", workspace, TransactionKind::Write,
        [&](ServiceContext& context) { PasteOperation(context).Run(PasteRequest::Read(request)); });
}

HRESULT EmbeddedFolderServices::ShowObjectProperties(const WorkspacePtr& workspace,
                                                     std::int32_t oid, std::string& reply) {
    return Answer(reply, [&](std::string& built) {
        return RunServiceOperation("FolderServices::ShowObjectProperties", workspace,
                                   TransactionKind::Read, [&](ServiceContext& context) {
                                       // Any object can be shown, whether or not it is a folder,
                                       // because the OID goes straight to the object table.
                                       ObjectRecord object = context.store.Objects().Get(oid);
                                       built = ObjectPropertiesReply(context.store).Build(object);
                                   });
    });
}

HRESULT EmbeddedFolderServices::AddObjectsToFolder(const WorkspacePtr& workspace,
                                                   std::int32_t folderOid,
                                                   const platform::VariantArray& oids) {
    return RunServiceOperation(
        "FolderServices::AddObjectsToFolder", workspace, TransactionKind::Write,
        [&](ServiceContext& context) {
            // The whole variant array is converted to OIDs before FolderMembership is called, and
            // the membership change is made on behalf of the author's user.
            std::vector<Oid> members = ReadOidArray(oids);
            FolderMembership(context.store, context.author.user).Add(folderOid, members);
        });
}

HRESULT EmbeddedFolderServices::RemoveFromFolder(const WorkspacePtr& workspace,
                                                 std::int32_t folderOid,
                                                 const platform::VariantArray& oids) {
    return RunServiceOperation(
        "FolderServices::RemoveFromFolder", workspace, TransactionKind::Write,
        [&](ServiceContext& context) {
            std::vector<Oid> members = ReadOidArray(oids);
            FolderMembership(context.store, context.author.user).Remove(folderOid, members);
        });
}

HRESULT EmbeddedFolderServices::DeleteFolderAndContents(const WorkspacePtr& workspace,
                                                        std::int32_t folderOid) {
    return RunServiceOperation("FolderServices::DeleteFolderAndContents", workspace,
                               TransactionKind::Write, [&](ServiceContext& context) {
                                   ObjectRecord folder =
                                       FolderLookup(context.store).Folder(folderOid);
                                   // FolderDeletion receives the whole context, unlike the
                                   // CanDelete check below, which receives only the store.
                                   FolderDeletion(context).Delete(folder);
                               });
}

HRESULT EmbeddedFolderServices::CanDeleteFolder(const WorkspacePtr& workspace,
                                                std::int32_t folderOid, bool& canDelete) {
    bool answer = false;
    HRESULT hr = RunServiceOperation("FolderServices::CanDeleteFolder", workspace,
                                     TransactionKind::Read, [&](ServiceContext& context) {
                                         ObjectRecord folder =
                                             FolderLookup(context.store).Folder(folderOid);
                                         // CanDelete looks at the store alone and runs in a read
                                         // transaction, so asking whether a folder can be deleted
                                         // changes nothing.
                                         answer = FolderDeletion::CanDelete(context.store, folder);
                                     });
    // A failed lookup makes canDelete false as well as returning the failing hr, so an OID that
    // names no folder never reads as deletable.
    canDelete = Succeeded(hr) && answer;
    return hr;
}

HRESULT EmbeddedFolderServices::GetManagementRestricted(const WorkspacePtr& workspace,
                                                        bool& restricted) {
    bool answer = false;
    HRESULT hr = RunServiceOperation("FolderServices::GetManagementRestricted", workspace,
                                     TransactionKind::Read, [&](ServiceContext& context) {
                                         answer = ProjectSettingsStore::IsManagementRestricted(
                                             context.store);
                                     });
    // restricted reads false whenever the query fails, so a failure is never taken as a
    // restriction.
    restricted = Succeeded(hr) && answer;
    return hr;
}

HRESULT EmbeddedFolderServices::GetFilterList(const WorkspacePtr& workspace, std::int32_t,
                                              std::string& reply) {
    return Answer(reply, [&](std::string& built) {
        return RunServiceOperation("FolderServices::GetFilterList", workspace,
                                   TransactionKind::Read, [&](ServiceContext& context) {
                                       // The list comes from the same saved filters that
                                       // GetFolderContents runs when its second request names one.
                                       built = SavedFilterListReply(
                                           context.store.SavedFilters().List());
                                   });
    });
}

HRESULT EmbeddedFolderServices::GetFolderInfoForPbs(const WorkspacePtr& workspace,
                                                    std::int32_t folderOid, std::string& reply) {
    return Answer(reply, [&](std::string& built) {
        return RunServiceOperation(
            "FolderServices::GetFolderInfoForPbs", workspace, TransactionKind::Read,
            [&](ServiceContext& context) {
                ObjectRecord folder = FolderLookup(context.store).Folder(folderOid);
                // The reply is built from the folder's record, the OID as the client sent it, and
                // the templates that apply to that folder.
                built = PbsFolderInfoReply(folder, folderOid,
                                           PbsTemplates(context.store).ForFolder(folder));
            });
    });
}

HRESULT EmbeddedFolderServices::CreatePbsContainer(const WorkspacePtr& workspace,
                                                   std::int32_t parentFolderOid,
                                                   std::int32_t templateItemOid,
                                                   const std::string& label, std::int32_t& newOid,
                                                   std::string& className) {
    PbsContainerFactory::Created created;
    HRESULT hr = RunServiceOperation("FolderServices::CreatePbsContainer", workspace,
                                     TransactionKind::Write, [&](ServiceContext& context) {
                                         created = PbsContainerFactory(context).Create(
                                             parentFolderOid, templateItemOid, label);
                                     });
    // The outputs are copied only after the operation ends; on failure newOid is 0 and className
    // is empty, whatever the factory had filled in.
    newOid = Succeeded(hr) ? created.oid : 0;
    className = Succeeded(hr) ? created.className : std::string();
    return hr;
}

HRESULT EmbeddedFolderServices::LocatePipe(const WorkspacePtr& workspace, std::int32_t pipeOid,
                                           std::string& reply) {
    return Answer(reply, [&](std::string& built) {
        return RunServiceOperation("FolderServices::LocatePipe", workspace, TransactionKind::Read,
                                   [&](ServiceContext& context) {
                                       // RequirePipe resolves the OID as a pipe before the locator
                                       // reply is built from it.
                                       ObjectRecord pipe = RequirePipe(context.store, pipeOid);
                                       built = PipeLocator(context.store).Build(pipe);
                                   });
    });
}

HRESULT EmbeddedFolderServices::GetPipeFolderContents(const WorkspacePtr& workspace, std::int32_t,
                                                      const std::string& request,
                                                      std::int32_t value, std::string& reply) {
    return Answer(reply, [&](std::string& built) {
        return RunServiceOperation("FolderServices::GetPipeFolderContents", workspace,
                                   TransactionKind::Read, [&](ServiceContext& context) {
                                       std::vector<FolderColumn> columns =
                                           ReadColumnRequest(request);
                                       // The pipe to list is given by value, and the pipe takes
                                       // the place a folder would have in FolderContentsReply, so
                                       // the column request's pipe column names map onto
                                       // attributes of its components.
                                       ObjectRecord pipe = RequirePipe(context.store, value);
                                       built =
                                           FolderContentsReply(context.store).Build(pipe, columns);
                                   });
    });
}

HRESULT EmbeddedFolderServices::GetDocumentFolderContentDeep(const WorkspacePtr& workspace,
                                                             std::int32_t folderOid,
                                                             std::string& reply) {
    return Answer(reply, [&](std::string& built) {
        return RunServiceOperation(
            "FolderServices::GetDocumentFolderContentDeep", workspace, TransactionKind::Read,
            [&](ServiceContext& context) {
                // The folder must resolve as a folder, and DocumentFolderContents is given both
                // its record and the raw OID.
                ObjectRecord folder = FolderLookup(context.store).Folder(folderOid);
                built = DocumentFolderContents(context.store).Build(folder, folderOid);
            });
    });
}

} // namespace workspace_server
