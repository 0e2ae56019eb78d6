#pragma once

#include "workspace_server/model/model_types.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace workspace_server {

class Database;

// One object of a release: "ReleasedOID" is the hub's own id for it, the same in every
// release of the same source object; `packageId` its id inside the release's package.
struct HubReleaseItem {
    std::int64_t releasedOid = 0;
    int packageId = 0;
    std::string className;
    std::string name;
};

struct HubRelease {
    std::int64_t id = 0;
    std::string workspaceId; // the releasing workspace's generated id
    std::string workspaceName;
    std::string discipline;
    std::string releasedBy;
    std::string releasedAt;
    std::int64_t packageSize = 0;
    std::string packageSha256;
    std::vector<HubReleaseItem> items;
};

// What a workspace hands the hub to release: the package and, per released object, its
// OID in the releasing workspace (which keeps its ReleasedOID stable) and package id.
struct NewRelease {
    struct Item {
        Oid source = 0;
        int packageId = 0;
        std::string className;
        std::string name;
    };
    std::string workspaceId;
    std::string workspaceName;
    std::string discipline;
    std::string releasedBy;
    std::string releasedAt;
    std::string packageText;
    std::vector<Item> items;
};

// A hub folder shared by several workspaces: one catalogue ("catalogue.vxhub") and one
// package file per release under "packages", named by the release's id only. A release's
// package is in place before its catalogue row commits, and the catalogue keeps its size
// and SHA-256, so a package that went missing or was damaged is found when it is read.
class ExchangeHub {
public:
    enum class Access { Read, Write };
    static constexpr int kFormatVersion = 1;
    static constexpr const char* kCatalogueName = "catalogue.vxhub";

    // A missing folder, one Write access cannot write to, or a catalogue of a newer
    // format is a service error with a message for the user; nothing is written then.
    // Read access to a folder without a catalogue reads as an empty hub.
    ExchangeHub(const std::filesystem::path& folder, Access access,
                std::chrono::milliseconds busyTimeout = std::chrono::seconds(30));
    ~ExchangeHub();
    ExchangeHub(const ExchangeHub&) = delete;
    ExchangeHub& operator=(const ExchangeHub&) = delete;

    // The hub's generated id; empty for a hub without a catalogue yet.
    const std::string& Id() const { return id_; }
    std::filesystem::path PackagePath(std::int64_t releaseId) const;

    // Writes the package and records the release in one catalogue transaction; answers it
    // with the ReleasedOIDs of its items.
    HubRelease AddRelease(const NewRelease& release);
    // Every release with its items, oldest first.
    std::vector<HubRelease> Releases();
    // The package text of a release; nothing, with the reason in `damage`, when the file
    // is missing, unreadable or does not match the size and checksum recorded.
    std::optional<std::string> ReadPackage(const HubRelease& release, std::string& damage) const;

private:
    void OpenCatalogue(bool create);
    void CheckFormat();

    std::filesystem::path folder_;
    std::chrono::milliseconds busyTimeout_;
    std::unique_ptr<Database> database_;
    std::string id_;
};

} // namespace workspace_server
