/*
 * Keeps, for each retrievable item, the number of its chosen target, plus a reverse map from each
 * updated object to its item, so that no object is taken twice. Add sets an item's first choice
 * from the server's proposal. Choose changes it later and keeps the map in step. Texts renders the
 * result for the retrieve.
 */
#include "dialogs/exchange/retrieve_correlation.h"

#include <algorithm>

namespace {

constexpr const char* kCreateText = "Object To Be Created On Retrieve";

} // namespace

void CRetrieveCorrelation::Add(RetrievableItem item) {
    int choice = kCreate;
    // Only the first item proposing an object gets it; a later item with the same autoOid starts
    // on creating and its candidates are left as read.
    if (item.autoOid != 0 && UpdatedBy(item.autoOid) < 0) {
        auto& candidates = item.candidates;
        auto found =
            std::find_if(candidates.begin(), candidates.end(),
                         [&](const CorrelationCandidate& c) { return c.oid == item.autoOid; });
        if (found == candidates.end()) {
            candidates.push_back({item.autoOid, "Object " + std::to_string(item.autoOid)});
            found = candidates.end() - 1;
        }
        choice = static_cast<int>(found - candidates.begin()) + 1;
        // ItemCount() before the push is the index this item receives. Example: a third item
        // proposing 77 with candidates 40 and 77 gets choice 2 and updatedBy_[77] = 2.
        updatedBy_[item.autoOid] = ItemCount();
    }
    items_.push_back(std::move(item));
    choices_.push_back(choice);
}

int CRetrieveCorrelation::ChoiceCount(int item) const {
    return static_cast<int>(items_[item].candidates.size()) + 1;
}

std::int32_t CRetrieveCorrelation::ChoiceOid(int item, int choice) const {
    return choice == kCreate ? 0 : items_[item].candidates[choice - 1].oid;
}

std::string CRetrieveCorrelation::ChoiceName(int item, int choice) const {
    return choice == kCreate ? kCreateText : items_[item].candidates[choice - 1].name;
}

int CRetrieveCorrelation::UpdatedBy(std::int32_t objectOid) const {
    auto found = updatedBy_.find(objectOid);
    return found == updatedBy_.end() ? -1 : found->second;
}

bool CRetrieveCorrelation::Choose(int item, int choice) {
    if (item < 0 || item >= ItemCount() || choice < 0 || choice >= ChoiceCount(item)) {
        return false;
    }
    const std::int32_t target = ChoiceOid(item, choice);
    const int holder = UpdatedBy(target);
    if (holder >= 0 && holder != item) {
        return false;
    }
    // The map never holds 0, so switching to creating frees the previous object without taking
    // one; re-choosing the same object erases and re-adds the same pair.
    const std::int32_t previous = TargetOid(item);
    if (previous != 0) {
        updatedBy_.erase(previous);
    }
    if (target != 0) {
        updatedBy_[target] = item;
    }
    choices_[item] = choice;
    return true;
}

std::vector<std::string> CRetrieveCorrelation::Texts() const {
    std::string items;
    std::string targets;
    for (int item = 0; item < ItemCount(); ++item) {
        const char* separator = item == 0 ? "" : ",";
        // Example: items 501 and 502, the first updating 12 and the second creating, give
        // "501,502" and "12,0".
        items += separator + std::to_string(items_[item].oid);
        targets += separator + std::to_string(TargetOid(item));
    }
    return {items, targets};
}
