/*
 * Answers the change history of one attribute of an object as XML. The attribute is looked up in
 * the object's class. A HistoryFilter is then built from the optional case, the element index and
 * the time range, which TimeBound turns into text bounds. The history store's entries are written
 * as Change elements under a History root, walking from the last entry to the first. With
 * kLatestChange only that first written entry is kept.
 */
#include "workspace_server/services/attributes/embedded_history_services.h"

#include "platform/xml.h"
#include "workspace_server/model/workspace_store.h"
#include "workspace_server/services/cases/case_selection.h"
#include "workspace_server/services/core/service_operation.h"

#include <cmath>

namespace workspace_server {

namespace {

// The platform's range of dates: the years 100 to 9999.
constexpr double kFirstDay = -657434;
constexpr double kLastDay = 2958465;

// A bound of the time range as the stored time stamps read, or empty for an open side.
std::string TimeBound(platform::DateValue date, bool isEnd) {
    // A day count of 0 leaves that side of the range open.
    if (date.days == 0) {
        return {};
    }
    // NaN, infinities and days outside the platform's range are refused. The upper limit is
    // kLastDay + 1, so any time on the last day itself still passes.
    if (!std::isfinite(date.days) || date.days < kFirstDay || date.days >= kLastDay + 1) {
        ThrowServiceError(E_INVALIDARG, "The time range of the history is not a valid date");
    }
    std::string text = platform::FormatDate(date);
    // A bare day is widened, the start to the day's first second and the end to its last, so an
    // end date includes its whole day.
    if (text.size() == 10) { // a whole day
        text += isEnd ? " 23:59:59" : " 00:00:00";
    }
    return text;
}

void WriteChange(pugi::xml_node history, const HistoryEntry& entry) {
    pugi::xml_node change = history.append_child("Change");
    change.append_attribute("User") = entry.user.c_str();
    change.append_attribute("Application") = entry.application.c_str();
    change.append_attribute("Computer") = entry.computer.c_str();
    change.append_attribute("DateTime") = entry.changedAt.c_str();
    change.append_attribute("NewValue") = entry.newValue.c_str();
    // Case and Index are written only when the entry has them.
    if (!entry.caseName.empty()) {
        change.append_attribute("Case") = entry.caseName.c_str();
    }
    if (entry.index) {
        change.append_attribute("Index") = *entry.index;
    }
}

} // namespace

HRESULT EmbeddedHistoryServices::GetAttributeHistory(
    const WorkspacePtr& workspace, std::int32_t oid, const std::string& attributeName,
    const std::string& caseName, const std::string& /*classView*/, std::int32_t index,
    std::int32_t /*flags*/, platform::DateValue start, platform::DateValue end,
    std::string& reply) {
    reply.clear();
    return RunServiceOperation(
        "HistoryServices::GetAttributeHistory", workspace, TransactionKind::Read,
        [&](ServiceContext& context) {
            WorkspaceStore& store = context.store;
            ObjectRecord object = store.Objects().Get(oid);
            const AttributeDefinition* definition =
                store.Classes().FindAttribute(object.classId, attributeName);
            if (!definition) {
                ThrowServiceError(DISP_E_MEMBERNOTFOUND, "The class \"" + object.className +
                                                             "\" has no attribute \"" +
                                                             attributeName + "\"");
            }
            // An index below kLatestChange is refused.
            if (index < kLatestChange) {
                ThrowServiceError(E_INVALIDARG,
                                  "The element index " + std::to_string(index) + " is not valid");
            }
            HistoryFilter filter(oid, definition->name);
            std::string caseShown;
            // An empty case name sets no case filter, so changes in every case are listed. A named
            // case is resolved, and its resolved name is shown in the reply.
            if (!caseName.empty()) {
                CaseInfo info = CaseSelection::Resolve(store.Cases(), oid, caseName);
                filter.caseId = info.id;
                caseShown = info.name;
            }
            // Only a non-negative index filters to one element. A negative index that passed the
            // check above lists changes of every element.
            if (index >= 0) {
                filter.index = index;
            }
            filter.from = TimeBound(start, false);
            filter.to = TimeBound(end, true);

            std::vector<HistoryEntry> entries = store.History().ForAttribute(filter);
            pugi::xml_document document;
            pugi::xml_node history = document.append_child("History");
            history.append_attribute("OID") = oid;
            history.append_attribute("Name") = definition->name.c_str();
            if (!caseShown.empty()) {
                history.append_attribute("Case") = caseShown.c_str();
            }
            // The entries are walked from last to first. With kLatestChange the loop stops after
            // writing one change.
            for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
                WriteChange(history, *entry);
                if (index == kLatestChange) {
                    break;
                }
            }
            reply = platform::XmlToString(history);
        });
}

} // namespace workspace_server
