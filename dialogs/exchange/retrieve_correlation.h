#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// An existing object a retrieved item may update.
struct CorrelationCandidate {
    std::int32_t oid = 0;
    std::string name;
};

// One item a folder's retrieve brings in. `autoOid` is the object the server proposes it
// updates (0: none); `icon` its class icon (CClassIconChooser).
struct RetrievableItem {
    std::int64_t oid = 0; // the number under which the hub knows it
    std::string name;
    std::string className;
    int icon = 0;
    std::int32_t autoOid = 0;
    std::vector<CorrelationCandidate> candidates;
};

// A release package on the hub that cannot be retrieved whole.
struct DamagedRelease {
    std::int64_t id = 0;
    std::string workspace;
    std::string discipline;
    std::string releasedAt;
};

// Which existing object each retrievable item updates. An item's choices are creating a new
// object (choice 0, offered to every item: the candidates are all objects of its class) and
// its candidates (choice k is candidate k - 1). No two items update the same object.
class CRetrieveCorrelation {
public:
    static constexpr int kCreate = 0;

    // The item starts on its proposed object when no earlier item updates that one already,
    // else on creating. A proposal missing from the candidates is added to them.
    void Add(RetrievableItem item);
    void AddDamaged(DamagedRelease release) { damaged_.push_back(std::move(release)); }

    int ItemCount() const { return static_cast<int>(items_.size()); }
    const RetrievableItem& Item(int item) const { return items_[item]; }
    int ChoiceCount(int item) const;
    int Choice(int item) const { return choices_[item]; }
    std::int32_t ChoiceOid(int item, int choice) const;
    std::string ChoiceName(int item, int choice) const;
    std::int32_t TargetOid(int item) const { return ChoiceOid(item, choices_[item]); }
    // The item that updates the object, or -1 (also for 0, creating).
    int UpdatedBy(std::int32_t objectOid) const;
    // False, changing nothing, when the choice does not exist or another item updates it.
    bool Choose(int item, int choice);

    // The two texts the retrieve takes: the items' OIDs and their targets' OIDs, decimal,
    // joined by ",", pair by pair.
    std::vector<std::string> Texts() const;
    const std::vector<DamagedRelease>& Damaged() const { return damaged_; }

private:
    std::vector<RetrievableItem> items_;
    std::vector<int> choices_;
    std::unordered_map<std::int32_t, int> updatedBy_; // existing object -> item
    std::vector<DamagedRelease> damaged_;
};
