#pragma once

#include "workspace_server/model/model_types.h"
#include "workspace_server/storage/database.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace workspace_server {

struct CaseInfo {
    CaseId id = 0;
    std::string name;
    bool isRestricted = false; // applies only to its chosen objects
    bool isDefault = false;    // the governing case of objects that name none
    int position = 0;          // the server's order of cases
};

// The cases of a workspace: global ones for every object, restricted (local) ones for
// chosen objects, exactly one global default, and each object's governing case. Names
// are unique without regard to case. Not cached: clients create cases while others read.
class CaseStore {
public:
    explicit CaseStore(Database& database);

    // The first case created becomes the default.
    CaseId CreateGlobal(std::string_view name);
    CaseId CreateRestricted(std::string_view name, std::span<const Oid> objects);
    void AddToRestricted(CaseId caseId, Oid oid);
    void Rename(CaseId caseId, std::string_view name);
    // The default case cannot be deleted; the case's values go with it.
    void Delete(CaseId caseId);
    void SetDefault(CaseId caseId);

    std::vector<CaseInfo> List();
    std::optional<CaseInfo> Find(std::string_view name);
    std::optional<CaseInfo> Find(CaseId caseId);
    // Throws DB_E_NOTFOUND for an unknown case.
    CaseInfo Get(std::string_view name);
    CaseInfo Get(CaseId caseId);
    CaseInfo Default();

    // A global case applies to every object, a restricted one to its chosen objects.
    bool AppliesTo(CaseId caseId, Oid oid);
    std::vector<CaseInfo> ApplicableTo(Oid oid);
    // The objects a restricted case was created for.
    std::vector<Oid> MembersOf(CaseId caseId);

    // The object's own governing case, else the default case.
    CaseInfo GoverningCase(Oid oid);
    // The case must apply to the object; nothing clears the object's choice.
    void SetGoverningCase(Oid oid, std::optional<CaseId> caseId);

    // The cases in which the object has at least one value, in the server's order.
    std::vector<CaseId> CasesWithValues(Oid oid);

private:
    CaseId Create(std::string_view name, bool isRestricted);
    std::vector<CaseInfo> Select(std::string_view sql, std::initializer_list<DbValue> parameters);

    Database& database_;
};

} // namespace workspace_server
