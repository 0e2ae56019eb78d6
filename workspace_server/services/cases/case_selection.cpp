/*
 * Reads the user's case order from a variant array and picks the cases an attribute reply shows,
 * marking each one as applicable to the object and as its governing case. Resolve maps a request's
 * case name to a case. Choose asks the case store once for the full list, the applicable ids and
 * the governing case, then walks the user's order before the rest.
 */
#include "workspace_server/services/cases/case_selection.h"

#include "workspace_server/services/core/service_operation.h"

#include <algorithm>
#include <set>

namespace workspace_server {

std::vector<CaseId> CaseSelection::ReadCaseIds(const platform::VariantArray& caseIds) {
    return ReadInt32Array(caseIds, "An element of the case order is not a case id");
}

std::vector<ShownCase> CaseSelection::Choose(CaseStore& cases, Oid oid,
                                             const std::vector<CaseId>& order, bool showAllCases) {
    std::vector<CaseInfo> all = cases.List();
    std::set<CaseId> applicable;
    for (const CaseInfo& info : cases.ApplicableTo(oid)) {
        applicable.insert(info.id);
    }
    CaseId governing = cases.GoverningCase(oid).id;

    std::vector<ShownCase> shown;
    std::set<CaseId> taken;
    // The taken set keeps each case to one entry, skipping a duplicate id in order or a case that
    // order already placed.
    auto take = [&](const CaseInfo& info) {
        if (taken.insert(info.id).second) {
            shown.push_back({info, applicable.count(info.id) > 0, info.id == governing});
        }
    };
    // Each id is found by linear search: with order {7, 3, 99} and cases 3 and 7, the reply starts
    // 7, 3 and passes over 99.
    for (CaseId id : order) {
        auto found = std::find_if(all.begin(), all.end(),
                                  [id](const CaseInfo& info) { return info.id == id; });
        if (found != all.end()) {
            take(*found);
        }
    }
    if (showAllCases || order.empty()) {
        for (const CaseInfo& info : all) {
            take(info);
        }
    }
    return shown;
}

CaseInfo CaseSelection::Resolve(CaseStore& cases, Oid oid, std::string_view caseName) {
    // The empty name is checked first, so it never reaches Find.
    if (caseName.empty()) {
        return cases.GoverningCase(oid);
    }
    std::optional<CaseInfo> found = cases.Find(caseName);
    if (!found) {
        ThrowServiceError(E_INVALIDARG, "There is no case \"" + std::string(caseName) + "\"");
    }
    return *found;
}

} // namespace workspace_server
