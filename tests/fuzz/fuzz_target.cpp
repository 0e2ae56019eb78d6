/*
 * Keeps the registry of named fuzz targets and the handler that each Violation report goes to,
 * which prints and aborts until SetViolationHandler replaces it.
 */
#include "tests/fuzz/fuzz_target.h"

#include <cstdio>
#include <cstdlib>

namespace fuzz {
namespace {

void AbortOnViolation(const std::string& message) {
    std::fprintf(stderr, "fuzz invariant broken: %s\n", message.c_str());
    std::abort();
}

ViolationHandler handler = AbortOnViolation;

} // namespace

std::map<std::string, FuzzFunction>& Targets() {
    // A function-local static exists before any static registration uses it.
    static std::map<std::string, FuzzFunction> targets;
    return targets;
}

void SetViolationHandler(ViolationHandler newHandler) {
    handler = newHandler;
}

void Violation(const std::string& message) {
    handler(message);
}

} // namespace fuzz
