/*
 * Two mutex-guarded reply caches, both ordered by UTF-16 code units. One records the tick of each
 * entry's last use, and a janitor thread sweeps out idle entries. The other keeps derivation
 * answers as "Y" or "N" until it is cleared. In both caches, Insert keeps the first answer stored
 * for a key.
 */
#include "foundation/reply_cache.h"

#include <utility>

namespace {

// An existing entry stays as it was: a second answer to the same question changes nothing.
template <class Map, class Value>
void InsertIfAbsent(Map& map, std::string_view key, Value&& value) {
    // lower_bound finds the first key not less than the new one. The key is already present only
    // when that entry is not greater either. The same position then serves as the insertion hint.
    auto found = map.lower_bound(key);
    if (found == map.end() || Utf16Less(key, found->first)) {
        map.emplace_hint(found, std::string(key), std::forward<Value>(value));
    }
}

} // namespace

ExpiringReplyCache::ExpiringReplyCache(std::shared_ptr<const TickClock> clock,
                                       std::chrono::milliseconds sweepInterval)
    : clock_(clock ? std::move(clock) : SystemTickClock::Instance()),
      sweepInterval_(sweepInterval) {}

ExpiringReplyCache::~ExpiringReplyCache() {
    StopJanitor();
}

ExpiringReplyCache& ExpiringReplyCache::Instance() {
    static ExpiringReplyCache cache;
    return cache;
}

std::string ExpiringReplyCache::Lookup(std::string_view key) {
    std::lock_guard lock(mutex_);
    auto found = entries_.find(key);
    if (found == entries_.end()) {
        return {};
    }
    // A hit refreshes the idle time, so an entry in steady use survives every sweep.
    found->second.lastUse = clock_->Ticks();
    return found->second.reply;
}

void ExpiringReplyCache::Insert(std::string_view key, std::string_view reply) {
    std::lock_guard lock(mutex_);
    InsertIfAbsent(entries_, key, Entry{std::string(reply), clock_->Ticks()});
}

void ExpiringReplyCache::Erase(std::string_view key) {
    std::lock_guard lock(mutex_);
    if (auto found = entries_.find(key); found != entries_.end()) {
        entries_.erase(found);
    }
}

void ExpiringReplyCache::Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

void ExpiringReplyCache::EnsureJanitor() {
    std::lock_guard lock(janitorMutex_);
    if (!janitor_.joinable()) {
        janitor_ = std::jthread([this](std::stop_token stop) { RunJanitor(stop); });
    }
}

bool ExpiringReplyCache::JanitorRunning() const {
    std::lock_guard lock(janitorMutex_);
    return janitor_.joinable();
}

void ExpiringReplyCache::StopJanitor() {
    // The thread is moved out under the lock and joined after the lock is released. A concurrent
    // EnsureJanitor or JanitorRunning therefore never waits for the join.
    std::jthread stopping;
    {
        std::lock_guard lock(janitorMutex_);
        stopping = std::move(janitor_);
    }
    if (stopping.joinable()) {
        stopping.request_stop();
        stopping.join();
    }
}

void ExpiringReplyCache::RunJanitor(std::stop_token stop) {
    for (;;) {
        {
            std::unique_lock lock(sleepMutex_);
            // The predicate is always false, so the wait ends only on a stop request or when the
            // interval runs out.
            wake_.wait_for(lock, stop, sweepInterval_, [] { return false; });
        }
        if (stop.stop_requested()) {
            return;
        }
        Sweep();
    }
}

void ExpiringReplyCache::Sweep() {
    std::lock_guard lock(mutex_);
    const std::uint32_t now = clock_->Ticks();
    std::erase_if(entries_, [now](const auto& item) {
        // Unsigned subtraction keeps ages right across a counter wrap. For example, now 5 and
        // lastUse 4294967290 give an age of 11, and the entry is kept because 11 is not above 999.
        const std::uint32_t age = now - item.second.lastUse;
        return age > kMaxIdle;
    });
}

void ExpiringReplyCache::Reset(std::shared_ptr<const TickClock> clock) {
    // The janitor is stopped before mutex_ is taken, because a running Sweep needs mutex_ and
    // StopJanitor waits for that sweep to finish.
    StopJanitor();
    std::lock_guard lock(mutex_);
    entries_.clear();
    clock_ = clock ? std::move(clock) : SystemTickClock::Instance();
}

std::size_t ExpiringReplyCache::Size() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

std::vector<std::string> ExpiringReplyCache::Keys() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> keys;
    keys.reserve(entries_.size());
    for (const auto& item : entries_) {
        keys.push_back(item.first);
    }
    return keys;
}

ClassDerivationCache& ClassDerivationCache::Instance() {
    static ClassDerivationCache cache;
    return cache;
}

std::string ClassDerivationCache::Lookup(std::string_view key) const {
    std::lock_guard lock(mutex_);
    auto found = answers_.find(key);
    return found == answers_.end() ? std::string() : found->second;
}

void ClassDerivationCache::Insert(std::string_view key, bool derived) {
    std::lock_guard lock(mutex_);
    InsertIfAbsent(answers_, key, std::string(derived ? "Y" : "N"));
}

void ClassDerivationCache::Clear() {
    std::lock_guard lock(mutex_);
    answers_.clear();
}

std::size_t ClassDerivationCache::Size() const {
    std::lock_guard lock(mutex_);
    return answers_.size();
}
