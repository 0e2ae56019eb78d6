#include "platform/process_memory.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

TEST(ProcessMemory, ResidentBytesFollowMemoryTouched) {
    const long before = platform::ResidentBytes();
    ASSERT_GT(before, 0);
    constexpr std::size_t kBlock = 64u << 20;
    auto block = std::make_unique<volatile char[]>(kBlock);
    for (std::size_t i = 0; i < kBlock; i += 4096) {
        block[i] = 1; // a page is resident once touched
    }
    EXPECT_GE(platform::ResidentBytes() - before, static_cast<long>(kBlock / 2));
    block.reset();
    platform::ReturnFreedMemory(); // must not fail with nothing to give back either
    platform::ReturnFreedMemory();
}

} // namespace
