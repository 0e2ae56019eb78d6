/*
 * Implements the stop a running query consults. The deadline is fixed once, at construction, from
 * the injected clock, and cancellation is an atomic flag that any thread may set. Guard hands the
 * same test to the database for as long as the guard lives.
 */
#include "workspace_server/services/queries/query_stop.h"

#include "platform/hresult.h"
#include "workspace_server/services/core/service_operation.h"

namespace workspace_server {

SteadyClock SystemSteadyClock() {
    return [] { return std::chrono::steady_clock::now(); };
}

QueryStop::QueryStop(SteadyClock clock, std::chrono::seconds limit)
    : clock_(std::move(clock)), limit_(limit), deadline_(clock_() + limit) {}

bool QueryStop::ShouldStop() const {
    // A zero limit never times out, whatever the clock says.
    return IsCancelled() || (limit_.count() > 0 && clock_() >= deadline_);
}

void QueryStop::ThrowIfStopped() const {
    if (ShouldStop()) {
        ThrowServiceError(E_ABORT, Message());
    }
}

std::string QueryStop::Message() const {
    // Cancellation takes precedence, so a cancelled query that is also past its limit reports the
    // cancel message.
    if (IsCancelled()) {
        return kCancelledMessage;
    }
    return "The query was cancelled: it ran past its limit of " + std::to_string(limit_.count()) +
           " seconds.";
}

QueryStop::Guard::Guard(Database& database, const QueryStop& stop) : database_(database) {
    // The lambda holds `stop` by reference, so the stop must outlive the guard.
    database_.SetStopCheck([&stop] { return stop.ShouldStop(); });
}

QueryStop::Guard::~Guard() {
    database_.SetStopCheck({});
}

} // namespace workspace_server
