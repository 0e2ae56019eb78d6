/*
 * Opens, creates and initializes one workspace database, and keeps a few workspace-wide properties
 * as name/value rows in workspace_properties. Every way in goes through Open, which wraps the file
 * in a SqliteDatabase and hands it to the constructor; the constructor migrates the schema before
 * any caller can use the stores. Create first checks that the file is new, then runs Initialize,
 * which fills the empty workspace and records its name, root folder and creation time in one
 * transaction. IsInitialized, Name and RootFolder only read those properties back.
 */
#include "workspace_server/model/workspace_store.h"

#include "platform/numbers.h"
#include "workspace_server/model/schema.h"
#include "workspace_server/model/standard_model.h"
#include "workspace_server/storage/storage_error.h"
#include "workspace_server/storage/transaction.h"

namespace workspace_server {

namespace {

// These are the keys of the rows in workspace_properties; RootFolder also serves as the mark that
// Initialize has run.
constexpr std::string_view kNameProperty = "Name";
constexpr std::string_view kRootFolderProperty = "RootFolder";
constexpr std::string_view kCreatedProperty = "Created";

} // namespace

std::unique_ptr<WorkspaceStore> WorkspaceStore::Open(const std::filesystem::path& file,
                                                     SqliteOptions options) {
    return std::make_unique<WorkspaceStore>(std::make_unique<SqliteDatabase>(file, options));
}

std::unique_ptr<WorkspaceStore> WorkspaceStore::OpenExisting(const std::filesystem::path& file,
                                                             SqliteOptions options) {
    // These override whatever the caller set, so a missing file is refused rather than created,
    // and the file is checked with workspace_properties as the table that marks it as a workspace.
    options.createIfMissing = false;
    options.verifyExisting = true;
    options.markerTable = "workspace_properties";
    return Open(file, options);
}

std::unique_ptr<WorkspaceStore> WorkspaceStore::Create(const std::filesystem::path& file,
                                                       std::string_view name,
                                                       const ChangeAuthor& author,
                                                       SqliteOptions options) {
    std::error_code error;
    // The error_code overload does not throw; a file whose existence cannot be determined counts
    // as absent here, and Open is left to report the problem.
    if (std::filesystem::exists(file, error)) {
        throw StorageError(STG_E_FILEALREADYEXISTS,
                           "The workspace file " + file.string() + " exists already.");
    }
    options.createIfMissing = true;
    auto store = Open(file, options);
    store->Initialize(name, author);
    return store;
}

// Members are built in their declaration order in the class, which puts database_ and clock_
// before every store that takes them; reordering the fields would hand stores a database or clock
// not yet built.
WorkspaceStore::WorkspaceStore(std::unique_ptr<Database> database)
    : database_(std::move(database)), clock_(SystemClock()), classes_(*database_),
      units_(*database_), enumerations_(*database_), cases_(*database_),
      history_(*database_, clock_), objects_(*database_, classes_, history_, clock_),
      folders_(*database_, classes_),
      attributes_(*database_, classes_, objects_, cases_, history_, units_, enumerations_),
      tables_(*database_, classes_, objects_, attributes_),
      files_(*database_, classes_, objects_, clock_),
      savedFilters_(*database_, classes_, cases_, units_), security_(*database_),
      componentMappings_(*database_) {
    Schema::Migrate(*database_);
}

void WorkspaceStore::Initialize(std::string_view name, const ChangeAuthor& author) {
    Transaction transaction(*database_);
    // A second Initialize throws here, before anything is written.
    if (IsInitialized()) {
        throw StorageError(STG_E_FILEALREADYEXISTS, "The workspace is set up already.");
    }
    InstallStandardModel(*this);
    // The root folder object takes the workspace's name; its oid is stored as decimal text, so oid
    // 42 becomes "42".
    Oid root = objects_.Create(NewObject{"Folder", std::string(name)}, author);
    SetProperty(kNameProperty, name);
    SetProperty(kRootFolderProperty, std::to_string(root));
    SetProperty(kCreatedProperty, FormatTimestamp(clock_()));
    transaction.Commit();
}

bool WorkspaceStore::IsInitialized() {
    return Property(kRootFolderProperty).has_value();
}

std::string WorkspaceStore::Name() {
    return Property(kNameProperty).value_or("");
}

Oid WorkspaceStore::RootFolder() {
    std::optional<std::string> text = Property(kRootFolderProperty);
    // The text must parse whole as a number ("42" gives 42); a missing property, or text the
    // parser refuses, throws STG_E_INVALIDHEADER.
    std::optional<double> oid = text ? platform::ParseDoubleExact(*text) : std::nullopt;
    if (!oid) {
        throw StorageError(STG_E_INVALIDHEADER, "The workspace has no root folder.");
    }
    return static_cast<Oid>(*oid);
}

std::optional<std::string> WorkspaceStore::Property(std::string_view name) {
    // An absent property comes back without a value, which Name turns into an empty string.
    return database_->QueryText("SELECT value FROM workspace_properties WHERE name = ?", {name});
}

void WorkspaceStore::SetProperty(std::string_view name, std::string_view value) {
    // This is an upsert: the first call for a name inserts the row, and later calls replace its
    // value, so each name has at most one row.
    database_->Execute("INSERT INTO workspace_properties (name, value) VALUES (?, ?) "
                       "ON CONFLICT (name) DO UPDATE SET value = excluded.value",
                       {name, value});
}

} // namespace workspace_server
