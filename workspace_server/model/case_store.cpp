/*
 * Keeps a workspace's cases in the cases table and the objects of each restricted case in
 * case_members. Every query reads the database directly, so no state is held between calls. Create
 * gives each case the next position and makes the first global case the default. SetDefault moves
 * the single default flag. AppliesTo, ApplicableTo and GoverningCase decide which cases an object
 * sees, falling back to Default when the object names none. Writes that check several things run
 * inside one Transaction, and they throw StorageError with DB_E_NOTFOUND, E_INVALIDARG or
 * DB_E_INTEGRITYVIOLATION.
 */
#include "workspace_server/model/case_store.h"

#include "workspace_server/storage/storage_error.h"
#include "workspace_server/storage/transaction.h"

namespace workspace_server {

namespace {

// The column order must match the indices Select reads (0 id through 4 position). The trailing
// space lets callers append a WHERE or ORDER BY clause directly.
constexpr const char* kCaseColumns =
    "SELECT id, name, is_restricted, is_default, position FROM cases ";

// Rejects only an empty name. Uniqueness is checked by the callers through Find.
void CheckName(std::string_view name) {
    if (name.empty()) {
        throw StorageError(E_INVALIDARG, "A case needs a name.");
    }
}

} // namespace

CaseStore::CaseStore(Database& database) : database_(database) {}

// Binds the parameters in order and maps each row to a CaseInfo by column index.
std::vector<CaseInfo> CaseStore::Select(std::string_view sql,
                                        std::initializer_list<DbValue> parameters) {
    std::vector<CaseInfo> cases;
    Query query = database_.Prepare(sql);
    query.BindAll(parameters);
    while (query.Step()) {
        cases.push_back(
            CaseInfo{query.Int(0), query.Text(1), query.Bool(2), query.Bool(3), query.Int(4)});
    }
    return cases;
}

// The duplicate check, the default decision and the insert share one transaction. Position is one
// more than the highest stored: on an empty table COALESCE yields 0, so the first case gets 1, and
// with positions 1, 2 and 5 the new case gets 6.
CaseId CaseStore::Create(std::string_view name, bool isRestricted) {
    CheckName(name);
    Transaction transaction(database_);
    if (Find(name)) {
        throw StorageError(DB_E_INTEGRITYVIOLATION,
                           "A case named \"" + std::string(name) + "\" exists already.");
    }
    // The flag is set only when no default row exists yet and the case is global. A restricted
    // case created first therefore leaves the default open for the next global case.
    bool first = !database_.QueryInt64("SELECT 1 FROM cases WHERE is_default = 1").has_value();
    database_.Execute("INSERT INTO cases (name, is_restricted, is_default, position) "
                      "SELECT ?, ?, ?, COALESCE(MAX(position), 0) + 1 FROM cases",
                      {name, isRestricted, first && !isRestricted});
    // The id is read before Commit, while it still refers to this insert.
    auto id = static_cast<CaseId>(database_.LastInsertId());
    transaction.Commit();
    return id;
}

CaseId CaseStore::CreateGlobal(std::string_view name) {
    return Create(name, false);
}

// An outer transaction spans the creation and every membership, and it is committed only after all
// objects were added. An unknown object throws before that Commit.
CaseId CaseStore::CreateRestricted(std::string_view name, std::span<const Oid> objects) {
    Transaction transaction(database_);
    CaseId id = Create(name, true);
    for (Oid oid : objects) {
        AddToRestricted(id, oid);
    }
    transaction.Commit();
    return id;
}

// Get throws for an unknown case before the restricted check. INSERT OR IGNORE makes adding an
// object a second time do nothing.
void CaseStore::AddToRestricted(CaseId caseId, Oid oid) {
    if (!Get(caseId).isRestricted) {
        throw StorageError(E_INVALIDARG, "Only a restricted case is given to chosen objects.");
    }
    if (!database_.QueryInt64("SELECT 1 FROM objects WHERE oid = ?", {oid})) {
        throw StorageError(DB_E_NOTFOUND, "There is no object " + std::to_string(oid) + ".");
    }
    database_.Execute("INSERT OR IGNORE INTO case_members (case_id, oid) VALUES (?, ?)",
                      {caseId, oid});
}

// Get confirms the case exists. The clash check skips the case's own id, so renaming a case to its
// current name succeeds.
void CaseStore::Rename(CaseId caseId, std::string_view name) {
    CheckName(name);
    Transaction transaction(database_);
    Get(caseId);
    std::optional<CaseInfo> other = Find(name);
    if (other && other->id != caseId) {
        throw StorageError(DB_E_INTEGRITYVIOLATION,
                           "A case named \"" + std::string(name) + "\" exists already.");
    }
    database_.Execute("UPDATE cases SET name = ? WHERE id = ?", {name, caseId});
    transaction.Commit();
}

void CaseStore::Delete(CaseId caseId) {
    Transaction transaction(database_);
    // Get throws for an unknown id, so only an existing case other than the default reaches the
    // DELETE.
    if (Get(caseId).isDefault) {
        throw StorageError(E_INVALIDARG, "The default case cannot be deleted.");
    }
    database_.Execute("DELETE FROM cases WHERE id = ?", {caseId});
    transaction.Commit();
}

// The flag is cleared everywhere and then set on the one case, inside one transaction, so at most
// one row carries it. A restricted or unknown case throws before either update.
void CaseStore::SetDefault(CaseId caseId) {
    Transaction transaction(database_);
    if (Get(caseId).isRestricted) {
        throw StorageError(E_INVALIDARG, "A restricted case cannot be the default case.");
    }
    database_.Execute("UPDATE cases SET is_default = 0 WHERE is_default = 1");
    database_.Execute("UPDATE cases SET is_default = 1 WHERE id = ?", {caseId});
    transaction.Commit();
}

std::vector<CaseInfo> CaseStore::List() {
    // The id breaks ties between equal positions.
    return Select(std::string(kCaseColumns) + "ORDER BY position, id", {});
}

std::optional<CaseInfo> CaseStore::Find(std::string_view name) {
    auto cases = Select(std::string(kCaseColumns) + "WHERE name = ?", {name});
    return cases.empty() ? std::nullopt : std::optional<CaseInfo>(cases.front());
}

std::optional<CaseInfo> CaseStore::Find(CaseId caseId) {
    auto cases = Select(std::string(kCaseColumns) + "WHERE id = ?", {caseId});
    return cases.empty() ? std::nullopt : std::optional<CaseInfo>(cases.front());
}

CaseInfo CaseStore::Get(std::string_view name) {
    auto found = Find(name);
    if (!found) {
        throw StorageError(DB_E_NOTFOUND, "There is no case named \"" + std::string(name) + "\".");
    }
    return *found;
}

CaseInfo CaseStore::Get(CaseId caseId) {
    auto found = Find(caseId);
    if (!found) {
        throw StorageError(DB_E_NOTFOUND, "There is no case " + std::to_string(caseId) + ".");
    }
    return *found;
}

// Throws until a global case exists, for example when only restricted cases were created.
CaseInfo CaseStore::Default() {
    auto cases = Select(std::string(kCaseColumns) + "WHERE is_default = 1", {});
    if (cases.empty()) {
        throw StorageError(DB_E_NOTFOUND, "The workspace has no cases.");
    }
    return cases.front();
}

// The numbered parameters ?1 and ?2 bind the case and the object once each. An unknown case yields
// no row and so false.
bool CaseStore::AppliesTo(CaseId caseId, Oid oid) {
    return database_
        .QueryInt64("SELECT 1 FROM cases c WHERE c.id = ?1 AND (c.is_restricted = 0 OR EXISTS "
                    "(SELECT 1 FROM case_members m WHERE m.case_id = c.id AND m.oid = ?2))",
                    {caseId, oid})
        .has_value();
}

std::vector<CaseInfo> CaseStore::ApplicableTo(Oid oid) {
    // Global cases plus the restricted cases that list the object, in server order.
    return Select(std::string(kCaseColumns) +
                      "WHERE is_restricted = 0 OR id IN (SELECT case_id FROM case_members "
                      "WHERE oid = ?) ORDER BY position, id",
                  {oid});
}

// Members are sorted by oid. A global case has none, so its list is empty.
std::vector<Oid> CaseStore::MembersOf(CaseId caseId) {
    std::vector<Oid> members;
    Query query = database_.Prepare("SELECT oid FROM case_members WHERE case_id = ? ORDER BY oid");
    query.Bind(1, caseId);
    while (query.Step()) {
        members.push_back(query.Int(0));
    }
    return members;
}

// The join yields no row when the object has no governing_case_id or does not exist. Both fall
// back to Default, which itself throws when no default exists.
CaseInfo CaseStore::GoverningCase(Oid oid) {
    auto own = Select("SELECT c.id, c.name, c.is_restricted, c.is_default, c.position "
                      "FROM objects o JOIN cases c ON c.id = o.governing_case_id WHERE o.oid = ?",
                      {oid});
    return own.empty() ? Default() : own.front();
}

// An empty caseId skips the applicability check and stores NULL, after which GoverningCase reports
// the default case.
void CaseStore::SetGoverningCase(Oid oid, std::optional<CaseId> caseId) {
    Transaction transaction(database_);
    if (caseId && !AppliesTo(*caseId, oid)) {
        throw StorageError(E_INVALIDARG, "The case " + std::to_string(*caseId) +
                                             " does not apply to the object " +
                                             std::to_string(oid) + ".");
    }
    database_.Execute("UPDATE objects SET governing_case_id = ? WHERE oid = ?", {caseId, oid});
    // No changed row means no object has this oid, so the call throws before Commit.
    if (database_.Changes() == 0) {
        throw StorageError(DB_E_NOTFOUND, "There is no object " + std::to_string(oid) + ".");
    }
    transaction.Commit();
}

// Lists only cases with at least one attribute_values row for the object, ordered by position and
// then id.
std::vector<CaseId> CaseStore::CasesWithValues(Oid oid) {
    std::vector<CaseId> cases;
    Query query =
        database_.Prepare("SELECT c.id FROM cases c WHERE EXISTS (SELECT 1 FROM attribute_values v "
                          "WHERE v.oid = ? AND v.case_id = c.id) ORDER BY c.position, c.id");
    query.Bind(1, oid);
    while (query.Step()) {
        cases.push_back(query.Int(0));
    }
    return cases;
}

} // namespace workspace_server
