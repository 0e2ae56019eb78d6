/*
 * Fills a ChoiceList with the workspace's cases for the case selectors, keyed by case name, with a
 * kind column. When one object is given, it adds a column saying whether that object holds values
 * in each case. Each load clears the list and sets its headers again, so one model can be reloaded
 * for different objects.
 */
#include "workspace_server/ui/case_choice_model.h"

#include "workspace_server/model/workspace_store.h"
#include "workspace_server/services/core/service_operation.h"
#include "workspace_server/storage/storage_error.h"

#include <algorithm>

namespace workspace_server {

namespace {

// Restricted is checked first, so a restricted case shows as "Restricted" whatever its default
// flag.
std::string KindOf(const CaseInfo& info) {
    if (info.isRestricted) {
        return "Restricted";
    }
    return info.isDefault ? "Global, default" : "Global";
}

} // namespace

CaseChoiceModel::CaseChoiceModel() : list_({"Case", "Kind"}) {}

void CaseChoiceModel::Add(const CaseInfo& info, const std::string& values) {
    std::vector<std::string> cells{info.name, KindOf(info)};
    if (!values.empty()) {
        cells.push_back(values);
    }
    list_.Add({info.name, std::move(cells)});
}

void CaseChoiceModel::LoadAll(WorkspaceStore& store) {
    list_.Clear();
    list_.SetHeaders({"Case", "Kind"});
    for (const CaseInfo& info : store.Cases().List()) {
        Add(info, {});
    }
}

void CaseChoiceModel::LoadFor(WorkspaceStore& store, const std::vector<Oid>& objects,
                              bool singleObject) {
    // All OIDs are checked before the list is cleared, so an unknown OID leaves the previous list
    // as it was.
    for (Oid oid : objects) {
        if (!store.Objects().Exists(oid)) {
            ThrowServiceError(DB_E_NOTFOUND,
                              "There is no object with the OID " + std::to_string(oid));
        }
    }
    // With two or more objects, or with singleObject false, the Values column is left out.
    bool showValues = singleObject && objects.size() == 1;
    std::vector<CaseId> withValues;
    if (showValues) {
        withValues = store.Cases().CasesWithValues(objects.front());
    }
    list_.Clear();
    list_.SetHeaders(showValues ? std::vector<std::string>{"Case", "Kind", "Values"}
                                : std::vector<std::string>{"Case", "Kind"});
    CaseStore& cases = store.Cases();
    for (const CaseInfo& info : cases.List()) {
        // With no objects, all_of is true for every case, so every case is listed.
        bool applies = std::all_of(objects.begin(), objects.end(),
                                   [&](Oid oid) { return cases.AppliesTo(info.id, oid); });
        if (!applies) {
            continue;
        }
        bool hasValues =
            std::find(withValues.begin(), withValues.end(), info.id) != withValues.end();
        Add(info, showValues ? (hasValues ? "Yes" : "No") : "");
    }
}

void CaseChoiceModel::Restart() {
    list_.SetFilter("");
    list_.ClearSelection();
}

std::string CaseChoiceModel::SelectedName() const {
    std::vector<std::string> names = SelectedNames();
    return names.empty() ? std::string() : names.front();
}

} // namespace workspace_server
