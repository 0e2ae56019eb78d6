/*
 * Reads the steady clock in milliseconds, truncated to 32 bits. It hands out one shared instance
 * to code that takes a TickClock.
 */
#include "foundation/tick_clock.h"

#include <chrono>

std::uint32_t SystemTickClock::Ticks() const {
    const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
    const auto milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count();
    return static_cast<std::uint32_t>(milliseconds);
}

std::shared_ptr<const TickClock> SystemTickClock::Instance() {
    static const auto clock = std::make_shared<const SystemTickClock>();
    return clock;
}
