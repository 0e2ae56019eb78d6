#pragma once

// How the process keeps the memory it frees. Opening a large folder allocates and frees
// tens of megabytes, and handing them back to the system after each request makes the
// next request pay for fresh pages again (page faults cost far more than the work).

namespace platform {

// Keeps freed memory in the process for reuse instead of returning it at once. For a
// program's start-up only: tests keep the allocator as it is.
void KeepFreedMemory();

// Hands the freed memory back to the system now.
void ReturnFreedMemory();

// The process's resident memory in bytes; -1 when it cannot be read.
long ResidentBytes();

} // namespace platform
