#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

// A 32-bit millisecond tick counter, as code that expires things reads time. The count
// wraps after about 49.7 days, so ages are always taken as unsigned differences.
class TickClock {
public:
    virtual ~TickClock() = default;
    virtual std::uint32_t Ticks() const = 0;
};

// Milliseconds of the monotonic clock (since boot on Linux), truncated to 32 bits.
class SystemTickClock : public TickClock {
public:
    std::uint32_t Ticks() const override;
    static std::shared_ptr<const TickClock> Instance();
};

// A clock that moves only when told, so tests move time instead of sleeping. Safe to
// read from one thread while another moves it.
class ManualTickClock : public TickClock {
public:
    explicit ManualTickClock(std::uint32_t start = 0) : now_(start) {}
    std::uint32_t Ticks() const override { return now_.load(); }
    void Set(std::uint32_t ticks) { now_.store(ticks); }
    void Advance(std::uint32_t milliseconds) { now_.fetch_add(milliseconds); }

private:
    std::atomic<std::uint32_t> now_;
};
