#pragma once

#include "foundation/tick_clock.h"
#include "foundation/utf16_order.h"

#include <chrono>
#include <concepts>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

// The cache key of a server question: the operation's name followed directly by the text
// of each argument, with no separator; integers (folder OIDs) in decimal.
inline void AppendReplyCacheKeyPart(std::string& key, std::string_view text) {
    key.append(text);
}

template <std::integral Number>
requires(!std::same_as<Number, bool> &&
         !std::same_as<Number, char>) void AppendReplyCacheKeyPart(std::string& key,
                                                                   Number number) {
    key.append(std::to_string(number));
}

template <class... Arguments>
std::string MakeReplyCacheKey(std::string_view operation, const Arguments&... arguments) {
    std::string key(operation);
    (AppendReplyCacheKeyPart(key, arguments), ...);
    return key;
}

// Server replies kept for about a second after their last use, so that enabling menus
// and toolbars does not ask the server the same question again and again.
//
// Each entry remembers the tick of its last use. The janitor thread wakes once a second
// and removes entries idle for more than kMaxIdle milliseconds (an unsigned 32-bit
// difference, so a wrap of the tick counter strands nothing). The map lock is held only
// for the map operation itself, never across a server call; copies go in and out.
class ExpiringReplyCache {
public:
    static constexpr std::uint32_t kMaxIdle = 999;
    static constexpr std::chrono::milliseconds kSweepInterval{1000};

    explicit ExpiringReplyCache(
        std::shared_ptr<const TickClock> clock = SystemTickClock::Instance(),
        std::chrono::milliseconds sweepInterval = kSweepInterval);
    // Wakes and joins the janitor first, so it never runs against a destroyed cache.
    ~ExpiringReplyCache();
    ExpiringReplyCache(const ExpiringReplyCache&) = delete;
    ExpiringReplyCache& operator=(const ExpiringReplyCache&) = delete;

    // The process-wide cache (made at first use, destroyed at exit).
    static ExpiringReplyCache& Instance();

    // The stored reply, marking the entry used now; an empty text on a miss.
    std::string Lookup(std::string_view key);
    // Stores the reply as used now; a key already present keeps its entry as it was.
    void Insert(std::string_view key, std::string_view reply);
    // Drops one entry, after a change that made the reply stale.
    void Erase(std::string_view key);
    void Clear();

    // Starts the janitor unless it runs. Every cached question calls it first.
    void EnsureJanitor();
    bool JanitorRunning() const;
    // Wakes the janitor at once and waits for it to end; EnsureJanitor may start it again.
    void StopJanitor();
    // One round of the janitor: removes every entry idle for more than kMaxIdle ms.
    void Sweep();

    // Back to the state at start-up: no janitor, no entries, the given clock (the
    // system's when null). For tests, which replace time and start from nothing.
    void Reset(std::shared_ptr<const TickClock> clock = nullptr);

    std::size_t Size() const;
    // The keys in map order (UTF-16 code unit order).
    std::vector<std::string> Keys() const;

private:
    struct Entry {
        std::string reply;
        std::uint32_t lastUse = 0;
    };

    void RunJanitor(std::stop_token stop);

    mutable std::mutex mutex_; // guards entries_ and clock_
    std::map<std::string, Entry, Utf16Order> entries_;
    std::shared_ptr<const TickClock> clock_;

    const std::chrono::milliseconds sweepInterval_;
    mutable std::mutex janitorMutex_; // guards janitor_: start and stop may come from two threads
    std::jthread janitor_;
    std::mutex sleepMutex_; // the janitor sleeps on it; only a stop request wakes it early
    std::condition_variable_any wake_;
};

// Whether one class derives from another, as the server answered: "Y" or "N" per key,
// kept until the workspace is refreshed or closed. No time stamps, no janitor.
class ClassDerivationCache {
public:
    static ClassDerivationCache& Instance();

    // "Y" or "N", or an empty text on a miss.
    std::string Lookup(std::string_view key) const;
    // Stores "Y" for true and "N" for false; a key already present keeps its answer.
    void Insert(std::string_view key, bool derived);
    void Clear();
    std::size_t Size() const;

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::string, Utf16Order> answers_;
};
