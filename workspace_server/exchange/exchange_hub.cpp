/*
 * Manages a hub folder shared by several workspaces. It holds a SQLite catalogue of releases, a
 * stable ReleasedOID per pair of workspace and source object, and the items of each release, plus
 * one package file per release. The constructor checks the folder and opens the catalogue when one
 * exists or write access is asked. OpenCatalogue creates the schema and hub info when needed, then
 * CheckFormat rejects unknown formats and loads the hub id. AddRelease writes the package file
 * before committing its catalogue rows, and ReadPackage checks a package against the size and
 * SHA-256 recorded for it.
 */
#include "workspace_server/exchange/exchange_hub.h"

#include "workspace_server/exchange/hub_database.h"
#include "workspace_server/model/file_checksum.h"
#include "workspace_server/packages/package_format.h"
#include "workspace_server/packages/whole_file_reader.h"
#include "workspace_server/services/core/service_operation.h"
#include "workspace_server/services/documents/atomic_file_writer.h"
#include "workspace_server/storage/storage_error.h"
#include "workspace_server/storage/transaction.h"

#include <QUuid>
#include <map>
#include <unistd.h>

namespace workspace_server {

namespace {

// The UNIQUE pair in released_objects is what keeps one ReleasedOID per source object across
// releases, and release_items joins each release to those ids. IF NOT EXISTS lets the script run
// again on a catalogue that already has some of the tables.
constexpr const char* kCatalogueSchema = R"sql(
CREATE TABLE IF NOT EXISTS hub_info (
    name TEXT PRIMARY KEY,
    value TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS releases (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    workspace_id TEXT NOT NULL,
    workspace_name TEXT NOT NULL,
    discipline TEXT NOT NULL,
    released_by TEXT NOT NULL,
    released_at TEXT NOT NULL,
    package_size INTEGER NOT NULL,
    package_sha256 TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS released_objects (
    released_oid INTEGER PRIMARY KEY AUTOINCREMENT,
    workspace_id TEXT NOT NULL,
    source_oid INTEGER NOT NULL,
    UNIQUE (workspace_id, source_oid)
);
CREATE TABLE IF NOT EXISTS release_items (
    release_id INTEGER NOT NULL REFERENCES releases(id),
    released_oid INTEGER NOT NULL REFERENCES released_objects(released_oid),
    package_id INTEGER NOT NULL,
    class_name TEXT NOT NULL,
    name TEXT NOT NULL,
    PRIMARY KEY (release_id, released_oid)
);
)sql";

std::string Describe(const std::filesystem::path& folder) {
    return "The exchange hub folder \"" + folder.string() + "\"";
}

} // namespace

ExchangeHub::ExchangeHub(const std::filesystem::path& folder, Access access,
                         std::chrono::milliseconds busyTimeout)
    : folder_(folder), busyTimeout_(busyTimeout) {
    std::error_code error;
    // The error_code overload keeps an unreachable path from throwing a filesystem exception; it
    // reads as "not a directory" and becomes the service error below.
    if (folder.empty() || !std::filesystem::is_directory(folder, error)) {
        ThrowServiceError(STG_E_FILENOTFOUND,
                          Describe(folder) + " does not exist or cannot be reached. Nothing was "
                                             "changed.");
    }
    // Checked before anything is opened, so Read access to a hub without a catalogue creates no
    // file; database_ then stays null and Id() stays empty.
    bool exists = std::filesystem::exists(folder / kCatalogueName, error);
    // POSIX access() requires both write and search permission on the folder, which creating the
    // catalogue and the packages subfolder inside it needs.
    if (access == Access::Write && ::access(folder.c_str(), W_OK | X_OK) != 0) {
        ThrowServiceError(STG_E_ACCESSDENIED,
                          Describe(folder) + " cannot be written to. Nothing was changed.");
    }
    // With Read access and no catalogue, nothing is opened; Releases then answers an empty list.
    if (exists || access == Access::Write) {
        OpenCatalogue(!exists);
    }
}

ExchangeHub::~ExchangeHub() = default;

void ExchangeHub::OpenCatalogue(bool create) {
    database_ = std::make_unique<SqliteDatabase>(folder_ / kCatalogueName,
                                                 HubCatalogueOptions(busyTimeout_));
    // The schema is also written when the catalogue file exists but lacks the hub_info table; a
    // catalogue that already has the table is only checked.
    if (create ||
        !database_->QueryInt64("SELECT count(*) FROM sqlite_master WHERE name = ?", {"hub_info"})
             .value_or(0)) {
        // Two workspaces may create the hub at once: the write lock orders them.
        Transaction transaction(*database_, TransactionKind::Write);
        database_->ExecuteScript(kCatalogueSchema);
        // INSERT OR IGNORE keeps the first creator's values, so a workspace that lost the race to
        // create the hub replaces neither FormatVersion nor HubId.
        database_->Execute("INSERT OR IGNORE INTO hub_info (name, value) VALUES (?, ?)",
                           {"FormatVersion", std::to_string(kFormatVersion)});
        database_->Execute(
            "INSERT OR IGNORE INTO hub_info (name, value) VALUES (?, ?)",
            {"HubId", QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString()});
        transaction.Commit();
    }
    CheckFormat();
}

void ExchangeHub::CheckFormat() {
    std::optional<std::string> version =
        database_->QueryText("SELECT value FROM hub_info WHERE name = ?", {"FormatVersion"});
    // atoi yields 0 for a missing or non-numeric value, which the range check rejects as unknown;
    // with kFormatVersion 1, a stored "2" is rejected as newer.
    int number = version ? std::atoi(version->c_str()) : 0;
    if (number < 1 || number > kFormatVersion) {
        ThrowServiceError(STG_E_INVALIDHEADER, Describe(folder_) + " holds a catalogue of format " +
                                                   (version ? *version : std::string("unknown")) +
                                                   "; this program knows up to format " +
                                                   std::to_string(kFormatVersion) +
                                                   ". Nothing was changed.");
    }
    // A catalogue without a HubId row gives an empty id.
    id_ = database_->QueryText("SELECT value FROM hub_info WHERE name = ?", {"HubId"}).value_or("");
}

std::filesystem::path ExchangeHub::PackagePath(std::int64_t releaseId) const {
    // Release 12, for example, lives at <folder>/packages/release-12.vxpkg.
    return folder_ / "packages" / ("release-" + std::to_string(releaseId) + ".vxpkg");
}

HubRelease ExchangeHub::AddRelease(const NewRelease& release) {
    // The id is filled in after the insert; size and checksum are computed from the package text
    // here so that ReadPackage can later verify the file.
    HubRelease added{0,
                     release.workspaceId,
                     release.workspaceName,
                     release.discipline,
                     release.releasedBy,
                     release.releasedAt,
                     static_cast<std::int64_t>(release.packageText.size()),
                     FileChecksum::HexOf(release.packageText),
                     {}};
    std::error_code error;
    // Creates the packages subfolder if it is absent, before the package is written into it below.
    std::filesystem::create_directories(folder_ / "packages", error);
    Transaction transaction(*database_, TransactionKind::Write);
    database_->Execute("INSERT INTO releases (workspace_id, workspace_name, discipline, "
                       "released_by, released_at, package_size, package_sha256) VALUES "
                       "(?, ?, ?, ?, ?, ?, ?)",
                       {added.workspaceId, added.workspaceName, added.discipline, added.releasedBy,
                        added.releasedAt, added.packageSize, added.packageSha256});
    // The new release's id, which also names its package file.
    added.id = database_->LastInsertId();
    for (const NewRelease::Item& item : release.items) {
        // OR IGNORE keeps an existing row, so a source object released before gets its earlier
        // ReleasedOID; the select below reads the id either way.
        database_->Execute(
            "INSERT OR IGNORE INTO released_objects (workspace_id, source_oid) VALUES (?, ?)",
            {release.workspaceId, item.source});
        std::int64_t releasedOid =
            database_
                ->QueryInt64("SELECT released_oid FROM released_objects WHERE workspace_id = ? "
                             "AND source_oid = ?",
                             {release.workspaceId, item.source})
                .value_or(0);
        database_->Execute("INSERT INTO release_items (release_id, released_oid, package_id, "
                           "class_name, name) VALUES (?, ?, ?, ?, ?)",
                           {added.id, releasedOid, item.packageId, item.className, item.name});
        // Items are answered in input order with their hub ids; a source listed twice in one
        // release would violate the (release_id, released_oid) primary key of release_items.
        added.items.push_back({releasedOid, item.packageId, item.className, item.name});
    }
    // The package is in place before the row that announces it commits; a stale file of
    // a release that never committed is replaced.
    std::filesystem::path path = PackagePath(added.id);
    {
        AtomicFileWriter file(path, "release package");
        file.Write(release.packageText);
        file.Commit();
    }
    // If the commit throws, the package file just written is removed so that it does not outlast a
    // release that was never recorded, and the error is rethrown.
    try {
        transaction.Commit();
    } catch (...) {
        std::filesystem::remove(path, error);
        throw;
    }
    return added;
}

std::vector<HubRelease> ExchangeHub::Releases() {
    std::vector<HubRelease> releases;
    if (!database_) {
        return releases;
    }
    // Both queries run in one read transaction, so the items belong to the same catalogue state as
    // the releases.
    Transaction transaction(*database_, TransactionKind::Read);
    // Maps each release id to its index in `releases`, so each item row is attached with a single
    // lookup.
    std::map<std::int64_t, std::size_t> positions;
    Query query = database_->Prepare(
        "SELECT id, workspace_id, workspace_name, discipline, released_by, released_at, "
        "package_size, package_sha256 FROM releases ORDER BY id");
    while (query.Step()) {
        positions[query.Int64(0)] = releases.size();
        releases.push_back({query.Int64(0),
                            query.Text(1),
                            query.Text(2),
                            query.Text(3),
                            query.Text(4),
                            query.Text(5),
                            query.Int64(6),
                            query.Text(7),
                            {}});
    }
    Query items = database_->Prepare("SELECT release_id, released_oid, package_id, class_name, "
                                     "name FROM release_items ORDER BY release_id, rowid");
    while (items.Step()) {
        auto position = positions.find(items.Int64(0));
        // Item rows whose release id did not come back from the first query are skipped.
        if (position != positions.end()) {
            // ORDER BY rowid keeps the items of a release in the order AddRelease inserted them.
            releases[position->second].items.push_back(
                {items.Int64(1), items.Int(2), items.Text(3), items.Text(4)});
        }
    }
    transaction.Commit();
    return releases;
}

std::optional<std::string> ExchangeHub::ReadPackage(const HubRelease& release,
                                                    std::string& damage) const {
    std::filesystem::path path = PackagePath(release.id);
    std::error_code error;
    // With the error_code overload, a missing or unreachable file reads as false and becomes a
    // damage reason rather than an exception.
    if (!std::filesystem::is_regular_file(path, error)) {
        damage = "its package file is missing";
        return std::nullopt;
    }
    std::string text;
    try {
        // The read is capped at kMaxPackageBytes; a StorageError from it becomes the damage
        // reason, with its message included.
        text = ReadWholeFile(path.string(), "release package", kMaxPackageBytes);
    } catch (const StorageError& failure) {
        damage = std::string("its package file cannot be read (") + failure.what() + ")";
        return std::nullopt;
    }
    // Both the recorded size and the SHA-256 must match, so a truncated file or a replaced file is
    // reported as damaged.
    if (static_cast<std::int64_t>(text.size()) != release.packageSize ||
        FileChecksum::HexOf(text) != release.packageSha256) {
        damage = "its package file does not match the size and checksum recorded";
        return std::nullopt;
    }
    return text;
}

} // namespace workspace_server
