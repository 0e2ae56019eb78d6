#pragma once

#include "platform/variant_array.h"
#include "workspace_server/model/case_store.h"

#include <string_view>
#include <vector>

namespace workspace_server {

// A case as an attribute reply shows it.
struct ShownCase {
    CaseInfo info;
    bool applies = true;    // false for a restricted case of other objects
    bool governing = false; // the object's governing case
};

// Which cases an attribute reply shows and in which order, and which case a request
// names.
class CaseSelection {
public:
    // The ids of the user's case order; an element that is no 32-bit integer is
    // E_INVALIDARG.
    static std::vector<CaseId> ReadCaseIds(const platform::VariantArray& caseIds);

    // The cases of `order` in that order, once each; ids of cases that no longer exist
    // are passed over, since the user's stored order may be older than the workspace's
    // cases. With `showAllCases`, or an empty order, every other case follows in the
    // server's order.
    static std::vector<ShownCase> Choose(CaseStore& cases, Oid oid,
                                         const std::vector<CaseId>& order, bool showAllCases);

    // The case of that name (any letter case), or the object's governing case when the
    // name is empty. An unknown name is E_INVALIDARG.
    static CaseInfo Resolve(CaseStore& cases, Oid oid, std::string_view caseName);
};

} // namespace workspace_server
