/*
 * Keeps enumerations in two tables: enumerations holds the name and closed flag, and
 * enumeration_options holds rows keyed by enumeration id, each with a position giving its order
 * and an is_extension flag. Every write runs inside a Transaction committed at its end, and reads
 * go straight to the database. The option methods other than Allows find the id through IdOf,
 * which throws DB_E_NOTFOUND for an unknown name. A new option goes at the end by taking the
 * highest position plus one.
 */
#include "workspace_server/model/enumeration_store.h"

#include "workspace_server/storage/storage_error.h"
#include "workspace_server/storage/transaction.h"

namespace workspace_server {

EnumerationStore::EnumerationStore(Database& database) : database_(database) {}

void EnumerationStore::Define(std::string_view name, const std::vector<std::string>& options,
                              bool isClosed) {
    if (name.empty()) {
        throw StorageError(E_INVALIDARG, "An enumeration needs a name.");
    }
    // A name already present throws DB_E_INTEGRITYVIOLATION before anything is written.
    if (database_.QueryInt64("SELECT id FROM enumerations WHERE name = ?", {name})) {
        throw StorageError(DB_E_INTEGRITYVIOLATION,
                           "The enumeration \"" + std::string(name) + "\" exists already.");
    }
    Transaction transaction(database_);
    database_.Execute("INSERT INTO enumerations (name, is_closed) VALUES (?, ?)", {name, isClosed});
    // The new row's id links each option row to it. Options get positions 0, 1, 2 and so on in the
    // order given, and is_extension is left to the table's default.
    std::int64_t id = database_.LastInsertId();
    int position = 0;
    for (const std::string& option : options) {
        database_.Execute(
            "INSERT INTO enumeration_options (enumeration_id, position, value) VALUES (?, ?, ?)",
            {id, position++, option});
    }
    transaction.Commit();
}

std::optional<Enumeration> EnumerationStore::Find(std::string_view name) {
    Query query = database_.Prepare("SELECT id, name, is_closed FROM enumerations WHERE name = ?");
    query.Bind(1, name);
    if (!query.Step()) {
        return std::nullopt;
    }
    std::int64_t id = query.Int64(0);
    // The two empty braces are options and isExtension. The loop below fills them in step, so
    // index i of each belongs to the same option.
    Enumeration enumeration{query.Text(1), query.Bool(2), {}, {}};
    Query options = database_.Prepare("SELECT value, is_extension FROM enumeration_options "
                                      "WHERE enumeration_id = ? ORDER BY position");
    options.Bind(1, id);
    while (options.Step()) {
        enumeration.options.push_back(options.Text(0));
        enumeration.isExtension.push_back(options.Bool(1));
    }
    return enumeration;
}

std::vector<std::string> EnumerationStore::Names() {
    std::vector<std::string> names;
    Query query = database_.Prepare("SELECT name FROM enumerations ORDER BY name");
    while (query.Step()) {
        names.push_back(query.Text(0));
    }
    return names;
}

std::int64_t EnumerationStore::IdOf(std::string_view name) {
    auto id = database_.QueryInt64("SELECT id FROM enumerations WHERE name = ?", {name});
    // QueryInt64 gives nothing when no row matches the name.
    if (!id) {
        throw StorageError(DB_E_NOTFOUND,
                           "There is no enumeration named \"" + std::string(name) + "\".");
    }
    return *id;
}

void EnumerationStore::AddOption(std::string_view name, std::string_view option) {
    Transaction transaction(database_);
    std::int64_t id = IdOf(name);
    // Selecting the values instead of using VALUES lets one statement do two things. It computes
    // the next position: the highest plus one, or 0 for an enumeration without options, since
    // COALESCE turns the empty MAX into -1. It also adds nothing when the exact value is present
    // already. For example, options at positions 0 to 2 give the new one position 3.
    database_.Execute(
        "INSERT INTO enumeration_options (enumeration_id, position, value) "
        "SELECT ?1, (SELECT COALESCE(MAX(position), -1) + 1 FROM enumeration_options "
        "WHERE enumeration_id = ?1), ?2 WHERE NOT EXISTS (SELECT 1 FROM enumeration_options "
        "WHERE enumeration_id = ?1 AND value = ?2)",
        {id, option});
    transaction.Commit();
}

bool EnumerationStore::RemoveOption(std::string_view name, std::string_view option) {
    Transaction transaction(database_);
    // IdOf runs while the arguments are built, inside the transaction. An unknown name therefore
    // throws before the delete and nothing is committed.
    database_.Execute("DELETE FROM enumeration_options WHERE enumeration_id = ? AND value = ?",
                      {IdOf(name), option});
    // Changes counts the rows this delete removed, so false means no option had exactly that
    // value.
    bool removed = database_.Changes() > 0;
    transaction.Commit();
    return removed;
}

bool EnumerationStore::Allows(std::string_view name, std::string_view value) {
    // Joins on the name instead of calling IdOf, so an unknown enumeration gives false rather than
    // throwing. The value compares without a collation, so case counts.
    return database_
        .QueryInt64("SELECT 1 FROM enumeration_options o JOIN enumerations e "
                    "ON e.id = o.enumeration_id WHERE e.name = ? AND o.value = ?",
                    {name, value})
        .has_value();
}

std::optional<std::string> EnumerationStore::FindOption(std::string_view name,
                                                        std::string_view value) {
    // COLLATE NOCASE governs only the value comparison, and SQLite folds just ASCII letters. When
    // options differ only in case, ORDER BY position LIMIT 1 answers the earliest.
    return database_.QueryText("SELECT value FROM enumeration_options WHERE enumeration_id = ? "
                               "AND value = ? COLLATE NOCASE ORDER BY position LIMIT 1",
                               {IdOf(name), value});
}

std::string EnumerationStore::AddExtension(std::string_view name, std::string_view value) {
    Transaction transaction(database_);
    std::int64_t id = IdOf(name);
    // A query that yields no value counts as closed.
    if (database_.QueryInt64("SELECT is_closed FROM enumerations WHERE id = ?", {id}).value_or(1)) {
        throw StorageError(E_ACCESSDENIED, "The enumeration \"" + std::string(name) +
                                               "\" is closed: it takes no new values.");
    }
    // A match without regard to case is answered as stored. Adding "steam" where "Steam" exists
    // returns "Steam" and writes nothing; the commit just ends the transaction.
    if (std::optional<std::string> existing = FindOption(name, value)) {
        transaction.Commit();
        return *existing;
    }
    // The aggregate yields one row even when the enumeration has no options, so its first
    // extension gets position 0. is_extension is set to 1 to tell it apart from the defined
    // options.
    database_.Execute(
        "INSERT INTO enumeration_options (enumeration_id, position, value, is_extension) "
        "SELECT ?1, COALESCE(MAX(position), -1) + 1, ?2, 1 FROM enumeration_options "
        "WHERE enumeration_id = ?1",
        {id, value});
    transaction.Commit();
    return std::string(value);
}

} // namespace workspace_server
