#pragma once

#include "workspace_server/model/object_record.h"

#include <string>
#include <vector>

namespace workspace_server {

class ExchangeHub;
struct ServiceContext;

// Releases documents and releasable objects to the hub as one release, inside the caller's
// workspace transaction. The package goes to the hub first (a release the workspace then
// fails to mark stays in the hub, harmless: the next release of the same objects keeps
// their ReleasedOIDs); the objects' "Released" and "ReleasedOn" are set where their class
// has them, and each object's change mark is kept for the unreleased summary.
class Releaser {
public:
    Releaser(ServiceContext& context, ExchangeHub& hub);

    // Documents and objects of "ReleasableItem" (and derived) only; one claimed by another
    // user is refused. Answers the message for the user.
    std::string ReleaseObjects(const std::vector<Oid>& oids);
    // The folder's documents and releasable objects (its direct members).
    std::string ReleaseFolder(Oid folder);

    static bool IsReleasable(ServiceContext& context, const ObjectRecord& object);
    // Folders whose content comes from elsewhere (retrieved, generated, templates).
    static bool MayReleaseFolder(ServiceContext& context, const ObjectRecord& folder);

private:
    std::string Release(const std::vector<ObjectRecord>& objects);
    void MarkReleased(const std::vector<ObjectRecord>& objects);

    ServiceContext& context_;
    ExchangeHub& hub_;
};

} // namespace workspace_server
