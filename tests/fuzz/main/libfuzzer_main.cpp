// The entry libFuzzer calls: each fuzz executable holds exactly one registered target.
#include "tests/fuzz/fuzz_target.h"
#include "tests/fuzz/fuzz_workspace.h"

#include <cstdio>
#include <cstdlib>

// Opens the demo workspace before the first input, so that building it does not count
// against the first input's time limit.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::DemoStore();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::FuzzFunction target = [] {
        if (fuzz::Targets().size() != 1) {
            std::fprintf(stderr, "a fuzz executable needs exactly one target\n");
            std::abort();
        }
        return fuzz::Targets().begin()->second;
    }();
    return target(data, size);
}
