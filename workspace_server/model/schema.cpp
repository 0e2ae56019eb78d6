#include "workspace_server/model/schema.h"

#include "workspace_server/storage/storage_error.h"
#include "workspace_server/storage/transaction.h"

#include <string>
#include <vector>

namespace workspace_server {

namespace {

// Version 1: the whole data model. Later versions append steps; a step is never edited
// once released, since files in the field carry its result.
constexpr const char* kVersion1 = R"sql(
CREATE TABLE workspace_properties (
    name TEXT PRIMARY KEY,
    value TEXT NOT NULL
);

CREATE TABLE classes (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL COLLATE NOCASE UNIQUE,
    display_name TEXT NOT NULL,
    parent_id INTEGER REFERENCES classes(id),
    is_abstract INTEGER NOT NULL DEFAULT 0
);

-- Every class with each of its ancestors and itself (distance 0), so that "objects of
-- classes derived from X" is one join.
CREATE TABLE class_ancestors (
    class_id INTEGER NOT NULL REFERENCES classes(id),
    ancestor_id INTEGER NOT NULL REFERENCES classes(id),
    distance INTEGER NOT NULL,
    PRIMARY KEY (class_id, ancestor_id)
) WITHOUT ROWID;
CREATE INDEX class_ancestors_by_ancestor ON class_ancestors(ancestor_id, class_id);

CREATE TABLE unit_dimensions (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL COLLATE NOCASE UNIQUE,
    base_unit TEXT NOT NULL
);

-- value in the base unit = value * factor + base_offset
CREATE TABLE units (
    id INTEGER PRIMARY KEY,
    dimension_id INTEGER NOT NULL REFERENCES unit_dimensions(id),
    name TEXT NOT NULL UNIQUE,
    display_name TEXT NOT NULL,
    factor REAL NOT NULL CHECK (factor <> 0),
    base_offset REAL NOT NULL DEFAULT 0
);

CREATE TABLE unit_sets (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL COLLATE NOCASE UNIQUE
);

CREATE TABLE unit_set_entries (
    unit_set_id INTEGER NOT NULL REFERENCES unit_sets(id),
    dimension_id INTEGER NOT NULL REFERENCES unit_dimensions(id),
    unit_id INTEGER NOT NULL REFERENCES units(id),
    PRIMARY KEY (unit_set_id, dimension_id)
) WITHOUT ROWID;

CREATE TABLE enumerations (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL COLLATE NOCASE UNIQUE,
    is_closed INTEGER NOT NULL DEFAULT 1
);

CREATE TABLE enumeration_options (
    enumeration_id INTEGER NOT NULL REFERENCES enumerations(id) ON DELETE CASCADE,
    position INTEGER NOT NULL,
    value TEXT NOT NULL,
    PRIMARY KEY (enumeration_id, position),
    UNIQUE (enumeration_id, value)
);

CREATE TABLE attribute_definitions (
    id INTEGER PRIMARY KEY,
    class_id INTEGER NOT NULL REFERENCES classes(id),
    name TEXT NOT NULL COLLATE NOCASE,
    display_name TEXT NOT NULL,
    data_type TEXT NOT NULL CHECK (data_type IN
        ('String', 'Integer', 'Real', 'Boolean', 'Date', 'Enum', 'Object', 'Binary')),
    multiplicity TEXT NOT NULL CHECK (multiplicity IN ('1', 'n')),
    dimension_id INTEGER REFERENCES unit_dimensions(id),
    enumeration_id INTEGER REFERENCES enumerations(id),
    target_class_id INTEGER REFERENCES classes(id),
    is_table INTEGER NOT NULL DEFAULT 0,
    is_deprecated INTEGER NOT NULL DEFAULT 0,
    is_system INTEGER NOT NULL DEFAULT 0,
    is_association INTEGER NOT NULL DEFAULT 0,
    column_position INTEGER,
    description TEXT NOT NULL DEFAULT '',
    UNIQUE (class_id, name),
    CHECK (dimension_id IS NULL OR data_type = 'Real'),
    CHECK ((enumeration_id IS NOT NULL) = (data_type = 'Enum')),
    CHECK ((target_class_id IS NOT NULL) = (data_type = 'Object'))
);

CREATE TABLE class_views (
    id INTEGER PRIMARY KEY,
    class_id INTEGER NOT NULL REFERENCES classes(id),
    name TEXT NOT NULL COLLATE NOCASE,
    is_default INTEGER NOT NULL DEFAULT 0,
    UNIQUE (class_id, name)
);

CREATE TABLE class_view_attributes (
    view_id INTEGER NOT NULL REFERENCES class_views(id) ON DELETE CASCADE,
    position INTEGER NOT NULL,
    attribute_id INTEGER NOT NULL REFERENCES attribute_definitions(id),
    PRIMARY KEY (view_id, position),
    UNIQUE (view_id, attribute_id)
);

CREATE TABLE cases (
    id INTEGER PRIMARY KEY CHECK (id BETWEEN 1 AND 2147483647),
    name TEXT NOT NULL COLLATE NOCASE UNIQUE,
    is_restricted INTEGER NOT NULL DEFAULT 0,
    is_default INTEGER NOT NULL DEFAULT 0,
    position INTEGER NOT NULL
);
CREATE UNIQUE INDEX cases_single_default ON cases(is_default) WHERE is_default = 1;

CREATE TABLE objects (
    oid INTEGER PRIMARY KEY AUTOINCREMENT CHECK (oid BETWEEN 1 AND 2147483647),
    class_id INTEGER NOT NULL REFERENCES classes(id),
    name TEXT NOT NULL DEFAULT '',
    owner TEXT NOT NULL,
    claimed_by TEXT,
    claimed_at TEXT,
    is_shared INTEGER NOT NULL DEFAULT 0,
    in_scope INTEGER NOT NULL DEFAULT 1,
    locked_by TEXT,
    clone_of INTEGER REFERENCES objects(oid) ON DELETE SET NULL,
    governing_case_id INTEGER REFERENCES cases(id) ON DELETE SET NULL,
    created_at TEXT NOT NULL,
    modified_at TEXT NOT NULL
);
CREATE INDEX objects_by_class ON objects(class_id);
CREATE INDEX objects_by_name ON objects(name);
CREATE INDEX objects_by_clone ON objects(clone_of) WHERE clone_of IS NOT NULL;
CREATE INDEX objects_by_governing_case ON objects(governing_case_id)
    WHERE governing_case_id IS NOT NULL;

-- The objects a restricted case applies to.
CREATE TABLE case_members (
    case_id INTEGER NOT NULL REFERENCES cases(id) ON DELETE CASCADE,
    oid INTEGER NOT NULL REFERENCES objects(oid) ON DELETE CASCADE,
    PRIMARY KEY (case_id, oid)
) WITHOUT ROWID;
CREATE INDEX case_members_by_object ON case_members(oid);

-- Ordered membership of objects in containers: folders, and pipes holding their
-- components. An object may be in several containers.
CREATE TABLE folder_members (
    folder_oid INTEGER NOT NULL REFERENCES objects(oid) ON DELETE CASCADE,
    member_oid INTEGER NOT NULL REFERENCES objects(oid) ON DELETE CASCADE,
    position INTEGER NOT NULL,
    PRIMARY KEY (folder_oid, member_oid)
) WITHOUT ROWID;
CREATE UNIQUE INDEX folder_members_in_order ON folder_members(folder_oid, position);
CREATE INDEX folder_members_by_member ON folder_members(member_oid);

-- element_index -1 is a single value; 0, 1, ... are the elements of a vector.
CREATE TABLE attribute_values (
    oid INTEGER NOT NULL REFERENCES objects(oid) ON DELETE CASCADE,
    attribute_id INTEGER NOT NULL REFERENCES attribute_definitions(id),
    case_id INTEGER NOT NULL REFERENCES cases(id) ON DELETE CASCADE,
    element_index INTEGER NOT NULL CHECK (element_index >= -1),
    data BLOB NOT NULL DEFAULT '',
    unit TEXT REFERENCES units(name),
    prefix TEXT NOT NULL DEFAULT '',
    postfix TEXT NOT NULL DEFAULT '',
    substitution TEXT NOT NULL DEFAULT '',
    ref_oid INTEGER REFERENCES objects(oid) ON DELETE SET NULL,
    PRIMARY KEY (oid, attribute_id, case_id, element_index)
) WITHOUT ROWID;
CREATE INDEX attribute_values_by_attribute ON attribute_values(attribute_id, case_id);
CREATE INDEX attribute_values_by_case ON attribute_values(case_id);
CREATE INDEX attribute_values_by_reference ON attribute_values(ref_oid)
    WHERE ref_oid IS NOT NULL;

-- One row per change of a value. case_id is null for values that belong to no case
-- (the name); element_index is null for a single value.
CREATE TABLE history (
    id INTEGER PRIMARY KEY,
    oid INTEGER NOT NULL REFERENCES objects(oid) ON DELETE CASCADE,
    attribute_id INTEGER NOT NULL REFERENCES attribute_definitions(id),
    case_id INTEGER REFERENCES cases(id) ON DELETE CASCADE,
    element_index INTEGER,
    user_name TEXT NOT NULL,
    application TEXT NOT NULL,
    computer TEXT NOT NULL,
    changed_at TEXT NOT NULL,
    new_value TEXT NOT NULL
);
CREATE INDEX history_by_attribute ON history(oid, attribute_id, case_id, element_index);
CREATE INDEX history_by_case ON history(case_id) WHERE case_id IS NOT NULL;
)sql";

// Version 2: the content of File objects. It lives apart from attribute values in rows
// of fixed-size chunks (every chunk but the last is chunk_size bytes), so that a file of
// any size streams in and out without being held whole; sha256 is the hex digest of the
// whole content, checked on every read. A check-out names its user, its time and the
// working copy it was written to; all three are set together or not at all.
constexpr const char* kVersion2 = R"sql(
CREATE TABLE files (
    oid INTEGER PRIMARY KEY REFERENCES objects(oid) ON DELETE CASCADE,
    file_name TEXT NOT NULL,
    size INTEGER NOT NULL CHECK (size >= 0),
    sha256 TEXT NOT NULL,
    chunk_size INTEGER NOT NULL CHECK (chunk_size > 0),
    checked_out_by TEXT,
    checked_out_at TEXT,
    working_copy TEXT,
    CHECK ((checked_out_by IS NULL) = (checked_out_at IS NULL)
           AND (checked_out_by IS NULL) = (working_copy IS NULL))
);

CREATE TABLE file_chunks (
    oid INTEGER NOT NULL REFERENCES files(oid) ON DELETE CASCADE,
    position INTEGER NOT NULL CHECK (position >= 0),
    data BLOB NOT NULL,
    PRIMARY KEY (oid, position)
);
)sql";

// Version 3: saved filters, stored queries that the filter view runs. A filter selects the
// objects of one class and its subclasses whose values meet every one of its conditions,
// kept in order by position. Names are kept as text (class, attribute, case), so a
// filter never blocks a change elsewhere; one that names what no longer exists fails
// when it runs.
constexpr const char* kVersion3 = R"sql(
CREATE TABLE filters (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL COLLATE NOCASE UNIQUE,
    title TEXT NOT NULL,
    class_name TEXT NOT NULL
);

CREATE TABLE filter_conditions (
    filter_id INTEGER NOT NULL REFERENCES filters(id) ON DELETE CASCADE,
    position INTEGER NOT NULL,
    subject TEXT NOT NULL,
    case_name TEXT NOT NULL DEFAULT '',
    operator TEXT NOT NULL CHECK (operator IN
        ('Equals', 'NotEquals', 'Contains', 'Less', 'Greater', 'IsSet', 'IsNotSet')),
    value TEXT NOT NULL DEFAULT '',
    unit TEXT NOT NULL DEFAULT '',
    PRIMARY KEY (filter_id, position)
) WITHOUT ROWID;
)sql";

// Version 4: options users added to open enumerations are marked, so that they can be told
// from the options the enumeration was defined with; and the write rights of objects. A
// restricted object may be changed only by its owner and the users listed in
// object_writers; an object without a row in object_security is not restricted. The
// writers stay listed while the restriction is off, so turning it on again restores them.
constexpr const char* kVersion4 = R"sql(
ALTER TABLE enumeration_options ADD COLUMN is_extension INTEGER NOT NULL DEFAULT 0;

CREATE TABLE object_security (
    oid INTEGER PRIMARY KEY REFERENCES objects(oid) ON DELETE CASCADE,
    is_restricted INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE object_writers (
    oid INTEGER NOT NULL REFERENCES objects(oid) ON DELETE CASCADE,
    user_name TEXT NOT NULL,
    PRIMARY KEY (oid, user_name)
) WITHOUT ROWID;
)sql";

// Version 5: the mapping of unit-operation components onto display components. Both are
// options of the enumerations "eUOComponentNames" and "eDisplayComponentNames" and are
// kept here by name, so that renaming a component is one update of its rows.
constexpr const char* kVersion5 = R"sql(
CREATE TABLE component_mappings (
    uo_component TEXT NOT NULL,
    display_component TEXT NOT NULL,
    position INTEGER NOT NULL,
    PRIMARY KEY (uo_component, display_component)
) WITHOUT ROWID;
CREATE INDEX component_mappings_by_display ON component_mappings(display_component);
)sql";

// Version 6: the exchange through a shared hub, as this workspace remembers it. Every row
// names the hub by its generated id, so a workspace pointed at another hub starts afresh
// there. exchange_released: what this workspace released and its history's last entry
// then (a later entry means changed since); exchange_retrieved_releases: the releases each
// retrievable folder took in; exchange_retrieved_objects: the local object each ReleasedOID
// went to, and from which release.
constexpr const char* kVersion6 = R"sql(
CREATE TABLE exchange_released (
    hub_id TEXT NOT NULL,
    oid INTEGER NOT NULL REFERENCES objects(oid) ON DELETE CASCADE,
    released_oid INTEGER NOT NULL,
    release_id INTEGER NOT NULL,
    change_mark INTEGER NOT NULL,
    PRIMARY KEY (hub_id, oid)
) WITHOUT ROWID;

CREATE TABLE exchange_retrieved_releases (
    hub_id TEXT NOT NULL,
    folder_oid INTEGER NOT NULL REFERENCES objects(oid) ON DELETE CASCADE,
    release_id INTEGER NOT NULL,
    retrieved_at TEXT NOT NULL,
    PRIMARY KEY (hub_id, folder_oid, release_id)
) WITHOUT ROWID;

CREATE TABLE exchange_retrieved_objects (
    hub_id TEXT NOT NULL,
    released_oid INTEGER NOT NULL,
    oid INTEGER NOT NULL REFERENCES objects(oid) ON DELETE CASCADE,
    release_id INTEGER NOT NULL,
    PRIMARY KEY (hub_id, released_oid)
) WITHOUT ROWID;
CREATE INDEX exchange_retrieved_objects_by_oid ON exchange_retrieved_objects(oid);
)sql";

const std::vector<const char*>& Steps() {
    static const std::vector<const char*> steps = {kVersion1, kVersion2, kVersion3,
                                                   kVersion4, kVersion5, kVersion6};
    return steps;
}

} // namespace

int Schema::LatestVersion() {
    return static_cast<int>(Steps().size());
}

void Schema::Migrate(Database& database) {
    int version = database.SchemaVersion();
    if (version > LatestVersion()) {
        throw StorageError(STG_E_INVALIDHEADER,
                           "The workspace was written by a newer version of the server (schema " +
                               std::to_string(version) + "; this server knows up to " +
                               std::to_string(LatestVersion()) + ").");
    }
    while (version < LatestVersion()) {
        Transaction transaction(database);
        // Another client may have migrated the file while this one waited for the lock.
        int current = database.SchemaVersion();
        if (current > version) {
            version = current;
            transaction.Commit();
            continue;
        }
        database.ExecuteScript(Steps()[static_cast<std::size_t>(version)]);
        database.SetSchemaVersion(version + 1);
        transaction.Commit();
        ++version;
    }
}

} // namespace workspace_server
