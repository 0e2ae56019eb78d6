#pragma once

#include "workspace_server/model/object_record.h"
#include "workspace_server/services/folders/paste_request.h"
#include "workspace_server/services/objects/object_copier.h"

#include <unordered_map>
#include <vector>

namespace workspace_server {

struct ServiceContext;

// Carries out a paste into a folder (or a pipe):
// - copy: each object becomes a new object "Copy of <name>" with its values, filed in
//   the target; a folder or pipe is copied with its contents, each object inside copied
//   once under its own name and filed where the original was;
// - move: each object is filed in the target and taken out of the source folder; only
//   the owner may take an object out of a folder (E_ACCESSDENIED);
// - link: the same objects are filed in the target as well.
// Objects from another workspace are refused (E_FAIL): packages carry objects between
// workspaces. A folder pasted into itself or into a folder inside it is E_INVALIDARG.
// A paste of many objects is announced to the workspace's sinks as a status message.
class PasteOperation {
public:
    explicit PasteOperation(ServiceContext& context);

    void Run(const PasteRequest& request);

private:
    void RequireSameWorkspace(const PasteRequest& request);
    void RequireNotIntoItself(const ObjectRecord& object, const ObjectRecord& target);
    bool IsInside(Oid folder, Oid ancestor);
    Oid CopyWithContents(const ObjectRecord& original, const std::string& name);
    // How many objects a paste touches: for a copy every object inside the copied
    // containers too, each once.
    std::size_t TouchedCount(PasteType type, const std::vector<ObjectRecord>& objects);

    ServiceContext& context_;
    ObjectCopier copier_;
    std::unordered_map<Oid, Oid> copies_; // original: its copy, for objects filed twice
};

} // namespace workspace_server
