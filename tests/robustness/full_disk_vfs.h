#pragma once

#include <cstdint>
#include <optional>

namespace robustness {

// A SQLite file system that stands in for a disk with little room left: it wraps the
// process's default one, becomes the default itself while it lives, and once a budget
// of written bytes is spent it writes only what still fits and answers SQLITE_FULL, as a
// real disk that fills up does. Every connection the product opens goes through it,
// because the product opens files with the default file system.
class FullDiskVfs {
public:
    FullDiskVfs();
    ~FullDiskVfs();
    FullDiskVfs(const FullDiskVfs&) = delete;
    FullDiskVfs& operator=(const FullDiskVfs&) = delete;

    // From now on, `bytes` more bytes fit on the disk.
    void LeaveRoom(std::int64_t bytes);
    // The disk has room for everything again.
    void LiftLimit();

    // Bytes written through the shim since the last reset, whether they fitted or not.
    std::int64_t BytesWritten() const;
    void ResetCount();
    // How many writes were refused since the last reset.
    int RefusedWrites() const;
};

// The one shim of the test process, registered at its first use and kept to the end, so
// connections that outlive a test never find their file system gone.
FullDiskVfs& SharedFullDisk();

// Lifts the limit when a scope ends, so a failed assertion never leaves the disk full.
class RoomOnDisk {
public:
    RoomOnDisk(FullDiskVfs& disk, std::int64_t bytes) : disk_(disk) { disk_.LeaveRoom(bytes); }
    ~RoomOnDisk() { disk_.LiftLimit(); }
    RoomOnDisk(const RoomOnDisk&) = delete;
    RoomOnDisk& operator=(const RoomOnDisk&) = delete;

private:
    FullDiskVfs& disk_;
};

} // namespace robustness
