#pragma once

#include "workspace_server/model/attribute_store.h"
#include "workspace_server/model/case_store.h"
#include "workspace_server/model/class_model.h"
#include "workspace_server/model/component_mapping_store.h"
#include "workspace_server/model/enumeration_store.h"
#include "workspace_server/model/file_store.h"
#include "workspace_server/model/folder_store.h"
#include "workspace_server/model/history_store.h"
#include "workspace_server/model/object_security_store.h"
#include "workspace_server/model/object_store.h"
#include "workspace_server/model/saved_filter_store.h"
#include "workspace_server/model/table_store.h"
#include "workspace_server/model/unit_catalog.h"
#include "workspace_server/storage/database.h"
#include "workspace_server/storage/sqlite_database.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace workspace_server {

// One open workspace: its database connection and the stores over it, each with one
// job. Opening brings the file's schema up to date; a new workspace is made by
// Initialize (standard class model, units, enumerations, the case "Design" and the root
// folder). The services hold one WorkspaceStore per open workspace and run each of their
// operations in one Transaction on GetDatabase().
class WorkspaceStore {
public:
    // Opens the file (creating an empty one unless the options say otherwise) and
    // migrates its schema.
    static std::unique_ptr<WorkspaceStore> Open(const std::filesystem::path& file,
                                                SqliteOptions options = {});
    // Opens an existing workspace file for a client, checking it whole first: a damaged
    // file or one that holds no workspace is refused untouched, with a message naming it.
    static std::unique_ptr<WorkspaceStore> OpenExisting(const std::filesystem::path& file,
                                                        SqliteOptions options = {});
    // A new, initialized workspace in a file that must not exist yet.
    static std::unique_ptr<WorkspaceStore> Create(const std::filesystem::path& file,
                                                  std::string_view name, const ChangeAuthor& author,
                                                  SqliteOptions options = {});

    explicit WorkspaceStore(std::unique_ptr<Database> database);
    WorkspaceStore(const WorkspaceStore&) = delete;
    WorkspaceStore& operator=(const WorkspaceStore&) = delete;

    // Throws when the workspace was initialized already.
    void Initialize(std::string_view name, const ChangeAuthor& author);
    bool IsInitialized();
    std::string Name();
    // The folder that folder requests call 0; throws for an uninitialized file.
    Oid RootFolder();
    std::optional<std::string> Property(std::string_view name);
    void SetProperty(std::string_view name, std::string_view value);

    // Every store stamps times from this clock.
    void SetClock(Clock clock) { clock_ = std::move(clock); }
    const Clock& GetClock() const { return clock_; }

    Database& GetDatabase() { return *database_; }
    ClassModel& Classes() { return classes_; }
    UnitCatalog& Units() { return units_; }
    EnumerationStore& Enumerations() { return enumerations_; }
    CaseStore& Cases() { return cases_; }
    HistoryStore& History() { return history_; }
    ObjectStore& Objects() { return objects_; }
    FolderStore& Folders() { return folders_; }
    AttributeStore& Attributes() { return attributes_; }
    TableStore& Tables() { return tables_; }
    FileStore& Files() { return files_; }
    SavedFilterStore& SavedFilters() { return savedFilters_; }
    ObjectSecurityStore& Security() { return security_; }
    ComponentMappingStore& ComponentMappings() { return componentMappings_; }

private:
    std::unique_ptr<Database> database_;
    Clock clock_;
    ClassModel classes_;
    UnitCatalog units_;
    EnumerationStore enumerations_;
    CaseStore cases_;
    HistoryStore history_;
    ObjectStore objects_;
    FolderStore folders_;
    AttributeStore attributes_;
    TableStore tables_;
    FileStore files_;
    SavedFilterStore savedFilters_;
    ObjectSecurityStore security_;
    ComponentMappingStore componentMappings_;
};

} // namespace workspace_server
