// The main frame's cached questions to the server.
#include "foundation/reply_cache.h"
#include "platform/com_error.h"
#include "server/workspace_session.h"

namespace {

// A missing service object throws E_POINTER as a ComError, so a call on it never dereferences
// null.
template <class Interface>
Interface& Held(const std::shared_ptr<Interface>& held) {
    if (!held) {
        throw platform::ComError(E_POINTER);
    }
    return *held;
}

} // namespace

std::string CWorkspaceSession::CachedReply(const std::string& key,
                                           const std::function<std::string()>& fetch) {
    ExpiringReplyCache& cache = ExpiringReplyCache::Instance();
    cache.EnsureJanitor();
    // An empty lookup counts as a miss, so an empty reply is never served from the cache and is
    // fetched again every time.
    std::string reply = cache.Lookup(key);
    if (!reply.empty()) {
        return reply;
    }
    // No lock is held here: the server call may take long and raise events.
    reply = fetch();
    cache.Insert(key, reply);
    return reply;
}

bool CWorkspaceSession::CanDeleteFolder(std::int32_t folderOid) {
    return CachedReply(MakeReplyCacheKey("CanDeleteFolder", folderOid), [&] {
               bool canDelete = false;
               platform::ThrowIfFailed(
                   Held(folderServices).CanDeleteFolder(workspace_, folderOid, canDelete));
               // The answer is stored as "Y" or "N" so that it is never empty and is never
               // mistaken for a miss.
               return std::string(canDelete ? "Y" : "N");
           }) == "Y";
}

std::string CWorkspaceSession::GetDocumentFolderContentDeep(std::int32_t folderOid) {
    return CachedReply(MakeReplyCacheKey("GetDocumentFolderContentDeep", folderOid), [&] {
        std::string reply;
        platform::ThrowIfFailed(
            Held(folderServices).GetDocumentFolderContentDeep(workspace_, folderOid, reply));
        return reply;
    });
}

std::string CWorkspaceSession::GetFolderInfoForPbs(std::int32_t folderOid) {
    return CachedReply(MakeReplyCacheKey("GetFolderInfoForPbs", folderOid), [&] {
        std::string reply;
        platform::ThrowIfFailed(
            Held(folderServices).GetFolderInfoForPbs(workspace_, folderOid, reply));
        return reply;
    });
}

bool CWorkspaceSession::IsDerived(const std::string& className, const std::string& baseClassName) {
    // Empty names return false at once, without asking the server or touching the cache.
    if (className.empty() || baseClassName.empty()) {
        return false;
    }
    ClassDerivationCache& cache = ClassDerivationCache::Instance();
    std::string key = MakeReplyCacheKey("IsDerived", className, baseClassName);
    std::string answer = cache.Lookup(key);
    // On a miss the server's answer goes into the cache as a bool and is then read back as text,
    // so the result is whatever the cache stores for that key, compared with "Y".
    if (answer.empty()) {
        bool derived = false;
        platform::ThrowIfFailed(
            Held(classServices).IsDerived(workspace_, className, baseClassName, derived));
        cache.Insert(key, derived);
        answer = cache.Lookup(key);
    }
    return answer == "Y";
}

void CWorkspaceSession::ForgetReply(const std::string& key) {
    ExpiringReplyCache::Instance().Erase(key);
}

void CWorkspaceSession::ClearReplyCache() {
    ExpiringReplyCache& cache = ExpiringReplyCache::Instance();
    // Unlike ForgetReply, clearing also makes sure the janitor runs, as CachedReply does before
    // each lookup.
    cache.EnsureJanitor();
    cache.Clear();
}

void CWorkspaceSession::ClearDerivationCache() {
    ClassDerivationCache::Instance().Clear();
}
