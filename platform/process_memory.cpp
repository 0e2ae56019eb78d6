#include "platform/process_memory.h"

#include <cstdio>
#include <malloc.h>
#include <unistd.h>

namespace platform {

namespace {

// Large blocks come from the heap, not from their own mappings, so freeing them keeps
// their pages (glibc's limit for this threshold is 32 MiB on 64-bit systems).
constexpr int kMmapThreshold = 32 * 1024 * 1024;
// Freed memory at the top of the heap goes back only past this much.
constexpr int kTrimThreshold = 512 * 1024 * 1024;

} // namespace

void KeepFreedMemory() {
    mallopt(M_MMAP_THRESHOLD, kMmapThreshold);
    mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
}

void ReturnFreedMemory() {
    malloc_trim(0);
}

long ResidentBytes() {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm) {
        return -1;
    }
    long pages = 0;
    long resident = -1;
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) {
        resident = -1;
    }
    std::fclose(statm);
    return resident < 0 ? -1 : resident * sysconf(_SC_PAGESIZE);
}

} // namespace platform
