/*
 * Implements the embedded server's object operations: creating, deleting, copying, cloning,
 * claiming and releasing objects, and reading names, classes, claim holders, enumeration options
 * and the integration mode. Each operation runs its body through RunServiceOperation in a read or
 * write transaction, and the body reports failure by ThrowServiceError. Values found inside the
 * body are held in locals and copied to the out-parameters only when the HRESULT shows success;
 * otherwise the out-parameters get 0 or an empty value. GetIntegrationMode differs: it sets its
 * out-parameter whatever the outcome. Claim and write-right checks use ClaimRules and WriteRights,
 * and generated names come from ObjectNaming.
 */
#include "workspace_server/services/objects/embedded_object_services.h"

#include "workspace_server/model/workspace_store.h"
#include "workspace_server/services/core/name_rules.h"
#include "workspace_server/services/core/project_settings.h"
#include "workspace_server/services/core/service_operation.h"
#include "workspace_server/services/objects/claim_rules.h"
#include "workspace_server/services/objects/object_copier.h"
#include "workspace_server/services/objects/object_naming.h"
#include "workspace_server/services/objects/write_rights.h"
#include "workspace_server/storage/storage_error.h"

#include <algorithm>

namespace workspace_server {

namespace {

// The mode of a workspace that exchanges with other workspaces through a shared hub.
constexpr std::int32_t kHubIntegrationMode = 2;

// The OIDs of DeleteObjects' argument: one 32-bit integer or an array of them, each
// once, in the order given.
std::vector<Oid> OidsToDelete(const platform::Variant& oids) {
    // A single Int32 gives one target. In an array, repeated OIDs are dropped and first-appearance
    // order is kept, so [7, 3, 7] gives [7, 3].
    std::vector<Oid> result;
    if (oids.Type() == platform::VarType::Int32) {
        result.push_back(oids.Int());
    } else if (oids.Type() == platform::VarType::Array && oids.Array()) {
        for (Oid oid : ReadOidArray(*oids.Array())) {
            if (std::find(result.begin(), result.end(), oid) == result.end()) {
                result.push_back(oid);
            }
        }
    } else {
        ThrowServiceError(E_INVALIDARG, "The objects to delete are neither an OID nor an array "
                                        "of OIDs");
    }
    return result;
}

// Users create the items of folders and folders themselves; tables and other inner
// objects come into being with the objects that hold them.
bool IsCreatableClass(ClassModel& classes, const ClassInfo& info) {
    return classes.IsDerived(info.name, "FolderItem") || classes.IsDerived(info.name, "FolderBase");
}

// A clone or a copy of the object, or a claimed copy; answers the new OID, 0 on failure.
HRESULT MakeCopy(const char* operation, const WorkspacePtr& workspace, Oid oid, bool asClone,
                 bool claimed, std::int32_t& newOid) {
    Oid made = 0;
    // Naming, copying and, for a claimed copy, claiming all happen in the same write transaction.
    HRESULT hr = RunServiceOperation(
        operation, workspace, TransactionKind::Write, [&](ServiceContext& context) {
            ObjectRecord source = context.store.Objects().Get(oid);
            ObjectNaming naming(context.store);
            // The new name is derived from the source before the copy is made.
            std::string name = asClone ? naming.CloneName(source) : naming.CopyName(source);
            made = ObjectCopier(context.store, context.author).Copy(oid, name, asClone);
            if (claimed) {
                context.store.Objects().Claim(made, context.author.user);
            }
        });
    // The caller sees the new OID only when the whole operation succeeded, and 0 otherwise.
    newOid = Succeeded(hr) ? made : 0;
    return hr;
}

// The enumeration a name stands for: the enumeration of that name, else the enumeration of
// the first Enum attribute of that name (the attribute editors ask by attribute name).
Enumeration EnumerationNamed(WorkspaceStore& store, const std::string& name) {
    EnumerationStore& enumerations = store.Enumerations();
    // An enumeration's own name takes precedence over an Enum attribute with the same name.
    if (std::optional<Enumeration> enumeration = enumerations.Find(name)) {
        return *enumeration;
    }
    // Only the first Enum attribute of that name found in any class is consulted, and only when
    // its enumeration exists.
    if (const AttributeDefinition* attribute =
            store.Classes().FindAttributeOfAnyClass(name, DataType::Enum)) {
        if (std::optional<Enumeration> enumeration = enumerations.Find(attribute->enumeration)) {
            return *enumeration;
        }
    }
    ThrowServiceError(DB_E_NOTFOUND, "There is no enumeration named \"" + name +
                                         "\", nor an Enum attribute of that name");
}

} // namespace

HRESULT EmbeddedObjectServices::ObjectCreate(const WorkspacePtr& workspace,
                                             const std::string& className, const std::string& text,
                                             std::int32_t& newOid) {
    Oid created = 0;
    HRESULT hr = RunServiceOperation(
        "ObjectServices::ObjectCreate", workspace, TransactionKind::Write,
        [&](ServiceContext& context) {
            ClassModel& classes = context.store.Classes();
            // An unknown class name fails with E_INVALIDARG before any name is chosen.
            const ClassInfo* info = classes.Find(className);
            if (!info) {
                ThrowServiceError(E_INVALIDARG, "There is no class named \"" + className + "\"");
            }
            if (!IsCreatableClass(classes, *info)) {
                ThrowServiceError(E_INVALIDARG, "Objects of the class \"" + info->name +
                                                    "\" are not created on their own");
            }
            std::string name = text;
            // An empty text gets a generated unique "New <class>" name. A given name is only
            // checked by CheckTypedName against kMaxObjectNameLength.
            if (name.empty()) {
                name = ObjectNaming(context.store).NewObjectName(info->name);
            } else {
                CheckTypedName(name, "object name", kMaxObjectNameLength);
            }
            created = context.store.Objects().Create(NewObject{info->name, name}, context.author);
        });
    newOid = Succeeded(hr) ? created : 0;
    return hr;
}

HRESULT EmbeddedObjectServices::DeleteObjects(const WorkspacePtr& workspace,
                                              const platform::Variant& oids) {
    return RunServiceOperation(
        "ObjectServices::DeleteObjects", workspace, TransactionKind::Write,
        [&](ServiceContext& context) {
            std::vector<Oid> targets = OidsToDelete(oids);
            ObjectStore& objects = context.store.Objects();
            ClaimRules claims(context.author.user);
            WriteRights rights(context.store, context.author.user);
            // The root folder is looked up once and compared with each target below.
            Oid root = context.store.RootFolder();
            // Every object is checked before the first goes, so the message names the
            // first one that stops the deletion.
            for (Oid oid : targets) {
                // Get runs before the root check, so a target that cannot be read fails the
                // operation before any check or deletion.
                ObjectRecord object = objects.Get(oid);
                if (oid == root) {
                    ThrowServiceError(E_ACCESSDENIED,
                                      "The root folder of the workspace cannot be deleted");
                }
                claims.RequireNotClaimedByOther(object, "deleted");
                rights.Require(object);
            }
            // Deletion starts only after every target has passed the root, claim and write-right
            // checks.
            for (Oid oid : targets) {
                objects.Delete(oid);
            }
        });
}

HRESULT EmbeddedObjectServices::ObjectClone(const WorkspacePtr& workspace, std::int32_t oid,
                                            std::int32_t& newOid) {
    // This is the same path as ObjectCopy; only the clone flag passed to ObjectCopier and the
    // "Clone of" name differ.
    return MakeCopy("ObjectServices::ObjectClone", workspace, oid, true, false, newOid);
}

HRESULT EmbeddedObjectServices::ObjectCopy(const WorkspacePtr& workspace, std::int32_t oid,
                                           std::int32_t& newOid) {
    return MakeCopy("ObjectServices::ObjectCopy", workspace, oid, false, false, newOid);
}

HRESULT EmbeddedObjectServices::EnumerationOptions(const WorkspacePtr& workspace,
                                                   const std::string& enumerationName, bool& closed,
                                                   platform::VariantArray& options) {
    platform::VariantArray found(1);
    bool isClosed = false;
    HRESULT hr = RunServiceOperation("ObjectServices::EnumerationOptions", workspace,
                                     TransactionKind::Read, [&](ServiceContext& context) {
                                         Enumeration enumeration =
                                             EnumerationNamed(context.store, enumerationName);
                                         isClosed = enumeration.isClosed;
                                         for (const std::string& option : enumeration.options) {
                                             found.Append(platform::Variant(option));
                                         }
                                     });
    // On failure `closed` is false and `options` is a fresh array, whatever was found before the
    // error.
    closed = Succeeded(hr) && isClosed;
    options = Succeeded(hr) ? std::move(found) : platform::VariantArray(1);
    return hr;
}

HRESULT EmbeddedObjectServices::GetClassName(const WorkspacePtr& workspace, std::int32_t oid,
                                             std::string& className) {
    std::string found;
    HRESULT hr = RunServiceOperation(
        "ObjectServices::GetClassName", workspace, TransactionKind::Read,
        [&](ServiceContext& context) { found = context.store.Objects().Get(oid).className; });
    className = Succeeded(hr) ? found : std::string();
    return hr;
}

HRESULT EmbeddedObjectServices::GetIntegrationMode(const WorkspacePtr& workspace,
                                                   std::int32_t& mode) {
    // The mode starts at kIntegrationMode (1) and is written out even when the operation fails, so
    // a failed call still answers 1.
    std::int32_t found = kIntegrationMode;
    HRESULT hr = RunServiceOperation(
        "ObjectServices::GetIntegrationMode", workspace, TransactionKind::Read,
        [&](ServiceContext& context) {
            // Any non-empty exchange hub folder setting turns the mode into 2.
            if (!ProjectSettingsStore::ExchangeHubFolder(context.store).empty()) {
                found = kHubIntegrationMode;
            }
        });
    mode = found;
    return hr;
}

HRESULT EmbeddedObjectServices::GetObjectName(const WorkspacePtr& workspace, std::int32_t oid,
                                              std::string& name) {
    std::string found;
    HRESULT hr = RunServiceOperation(
        "ObjectServices::GetObjectName", workspace, TransactionKind::Read,
        [&](ServiceContext& context) { found = context.store.Objects().Get(oid).name; });
    name = Succeeded(hr) ? found : std::string();
    return hr;
}

HRESULT EmbeddedObjectServices::ClaimObject(const WorkspacePtr& workspace, std::int32_t oid,
                                            bool asCopy, std::int32_t& resultOid) {
    // In this branch `resultOid` is the new copy, claimed by the caller, and not `oid`.
    if (asCopy) {
        // Reading is never refused: a copy may be taken of an object another user holds.
        return MakeCopy("ObjectServices::ClaimObject", workspace, oid, false, true, resultOid);
    }
    HRESULT hr =
        RunServiceOperation("ObjectServices::ClaimObject", workspace, TransactionKind::Write,
                            [&](ServiceContext& context) {
                                ObjectRecord object = context.store.Objects().Get(oid);
                                ClaimRules claims(context.author.user);
                                claims.RequireNotClaimedByOther(object, "claimed");
                                // Claiming an object the user already holds succeeds without a
                                // change, and `resultOid` is the same OID.
                                if (!claims.IsClaimedByUser(object)) {
                                    context.store.Objects().Claim(oid, context.author.user);
                                }
                            });
    resultOid = Succeeded(hr) ? oid : 0;
    return hr;
}

HRESULT EmbeddedObjectServices::UnclaimObject(const WorkspacePtr& workspace, std::int32_t oid) {
    return RunServiceOperation(
        "ObjectServices::UnclaimObject", workspace, TransactionKind::Write,
        [&](ServiceContext& context) {
            ObjectRecord object = context.store.Objects().Get(oid);
            // Another user's claim is refused with E_ACCESSDENIED before the not-claimed check, so
            // that error wins over E_FAIL.
            ClaimRules(context.author.user).RequireNotClaimedByOther(object, "released");
            if (!object.IsClaimed()) {
                ThrowServiceError(E_FAIL, "The object \"" + object.name + "\" is not claimed");
            }
            context.store.Objects().Release(oid);
        });
}

HRESULT EmbeddedObjectServices::GetClaimedBy(const WorkspacePtr& workspace, std::int32_t oid,
                                             std::string& userName) {
    std::string holder;
    HRESULT hr = RunServiceOperation(
        "ObjectServices::GetClaimedBy", workspace, TransactionKind::Read,
        [&](ServiceContext& context) { holder = context.store.Objects().Get(oid).claimedBy; });
    userName = Succeeded(hr) ? holder : std::string();
    return hr;
}

} // namespace workspace_server
