#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace workspace_server {

// One object or document named by an exchange reply; `folder` is the folder group it was
// listed under (empty outside any).
struct ExchangeEntry {
    std::int32_t oid = 0;
    std::string name;
    std::string className;
    std::string folder;
};

struct UnretrievedSummary {
    std::vector<ExchangeEntry> folders;
    std::vector<ExchangeEntry> documents;
};

struct HubRelease {
    std::int64_t id = 0;
    std::string workspace;
    std::string discipline;
    std::string releasedBy;
    std::string releasedAt;
    std::vector<ExchangeEntry> items;
};

// The exchange replies the framework reads. Text that is not XML, or XML with another
// root, is E_INVALIDARG (thrown as a service error).
namespace framework_replies {

// What may be released: the entries of the folder groups and those outside any folder.
std::vector<ExchangeEntry> ReadUnreleased(const std::string& reply);
UnretrievedSummary ReadUnretrieved(const std::string& reply);
std::vector<HubRelease> ReadReleases(const std::string& reply);

} // namespace framework_replies
} // namespace workspace_server
