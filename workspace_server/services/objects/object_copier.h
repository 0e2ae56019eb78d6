#pragma once

#include "workspace_server/model/model_types.h"

#include <map>
#include <string>

namespace workspace_server {

class WorkspaceStore;
struct ObjectRecord;

// Makes a new object of a source object's class, owned by the author, with every value
// the source has in every case: the clone and copy operations and a claim as copy.
// The copy joins the restricted cases of the source (its values there need them) and
// takes its governing case. A table the source holds in a table attribute is its own
// and is copied with it, so that editing one never changes the other; every other
// reference points at the same object as before. History records the new name and
// every copied value. Folders are the caller's: the copy is filed nowhere.
class ObjectCopier {
public:
    ObjectCopier(WorkspaceStore& store, ChangeAuthor author);

    // A clone keeps a link to its source (the Clone field); a copy has none.
    Oid Copy(Oid source, const std::string& name, bool asClone);

private:
    void CopyOwnTables(const ObjectRecord& source, Oid copy, const std::string& copyName);

    WorkspaceStore& store_;
    ChangeAuthor author_;
    std::map<Oid, Oid> copies_; // every object copied so far: its copy
};

} // namespace workspace_server
