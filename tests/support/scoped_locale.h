#pragma once

#include <clocale>
#include <string>

namespace test_support {

// Switches the process's C locale for the lifetime of the object, as Qt does at
// start-up, and restores the one before.
class ScopedLocale {
public:
    explicit ScopedLocale(const char* name) : previous_(std::setlocale(LC_ALL, nullptr)) {
        active_ = std::setlocale(LC_ALL, name) != nullptr;
    }
    ~ScopedLocale() { std::setlocale(LC_ALL, previous_.c_str()); }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

    // True when the locale exists and is now in force.
    bool Active() const { return active_; }

private:
    std::string previous_;
    bool active_ = false;
};

// The German locale writes a decimal comma: numbers that follow it show the fault.
inline constexpr const char* kCommaLocale = "de_DE.UTF-8";

} // namespace test_support
