#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace fuzz {

// One fuzz target: takes any bytes, returns 0. A broken invariant goes to Violation, which
// aborts under libFuzzer (a crash it keeps) and fails the test in the corpus replay.
using FuzzFunction = int (*)(const std::uint8_t* data, std::size_t size);

std::map<std::string, FuzzFunction>& Targets();

struct Registration {
    Registration(const char* name, FuzzFunction function) { Targets()[name] = function; }
};

// What a broken invariant does; the replay test swaps in one that throws.
using ViolationHandler = void (*)(const std::string& message);
void SetViolationHandler(ViolationHandler handler);
void Violation(const std::string& message);

inline void Check(bool holds, const char* invariant) {
    if (!holds) {
        Violation(invariant);
    }
}

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

} // namespace fuzz

#define EXPLORER_FUZZ_TARGET(name, function)                                                       \
    static const fuzz::Registration fuzzRegistration_##name(#name, function)
