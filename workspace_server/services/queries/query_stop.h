#pragma once

#include "workspace_server/storage/database.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <string>

namespace workspace_server {

// Where a running request reads the time from; tests move it instead of sleeping.
using SteadyClock = std::function<std::chrono::steady_clock::time_point()>;
SteadyClock SystemSteadyClock();

// Tells a running request to stop: when the user cancels it (from any thread) or when it
// runs past its time limit. The request asks now and then, in its own loops and, through
// the database's stop check, inside long statements.
class QueryStop {
public:
    static constexpr const char* kCancelledMessage = "The query was cancelled.";

    // No limit at all when `limit` is zero.
    QueryStop(SteadyClock clock, std::chrono::seconds limit);

    void Cancel() { cancelled_.store(true); }
    bool IsCancelled() const { return cancelled_.load(); }
    // True once cancelled or past the limit; reading it looks at the clock.
    bool ShouldStop() const;
    // Throws the E_ABORT failure that says why, when the request must stop.
    void ThrowIfStopped() const;
    // The failure message of a stopped request.
    std::string Message() const;

    // Puts the stop check on a connection for as long as it lives.
    class Guard {
    public:
        Guard(Database& database, const QueryStop& stop);
        ~Guard();
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;

    private:
        Database& database_;
    };

private:
    SteadyClock clock_;
    std::chrono::seconds limit_;
    std::chrono::steady_clock::time_point deadline_;
    std::atomic<bool> cancelled_{false};
};

} // namespace workspace_server
