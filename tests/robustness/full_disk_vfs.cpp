/*
 * Registers a SQLite VFS that passes every call to the previous default VFS but can behave like a
 * full disk. A shared room counter, set by LeaveRoom and cleared by LiftLimit, is drawn down by
 * each write; a write that no longer fits is stored only in part and fails with SQLITE_FULL.
 * Written bytes and refused writes are counted for the tests to read. The constructor makes the
 * shim the default VFS, so connections opened after it go through the shim; SharedFullDisk keeps
 * one such object for the whole process.
 */
#include "tests/robustness/full_disk_vfs.h"

#include <algorithm>
#include <atomic>
#include <sqlite3.h>

namespace robustness {

namespace {

// While room holds this value, TakeRoom grants every write in full.
constexpr std::int64_t kUnlimited = -1;

// These counters are shared by every open file and are atomic, so writes from several threads draw
// on one count.
std::atomic<std::int64_t> room{kUnlimited};
std::atomic<std::int64_t> written{0};
std::atomic<int> refused{0};

sqlite3_vfs* realVfs = nullptr;
// The VFS lives at namespace scope because SQLite keeps a pointer to it for as long as it is
// registered.
sqlite3_vfs shimVfs{};

// The shim's file: its own header, then the real file's bytes in the same allocation.
struct ShimFile {
    // `base` must come first: SQLite passes a pointer to it, and that pointer is cast back to the
    // whole ShimFile.
    sqlite3_file base;
    // Points just past the ShimFile in the same block, where the real VFS builds its own file
    // object.
    sqlite3_file* real;
};

sqlite3_file* Real(sqlite3_file* file) {
    return reinterpret_cast<ShimFile*>(file)->real;
}

// How many of `amount` bytes still fit; takes them from the room left.
std::int64_t TakeRoom(std::int64_t amount) {
    // Compare-exchange retries whenever another writer changed room in between. With 100 bytes
    // left and 4096 asked, 100 is granted and room drops to 0, after which every write is granted
    // 0.
    std::int64_t left = room.load();
    while (left != kUnlimited) {
        std::int64_t granted = std::min(left, amount);
        if (room.compare_exchange_weak(left, left - granted)) {
            return granted;
        }
    }
    return amount;
}

int Write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
    // Counts every byte asked for, including bytes that are then refused.
    written += amount;
    std::int64_t fits = TakeRoom(amount);
    if (fits == amount) {
        return Real(file)->pMethods->xWrite(Real(file), data, amount, offset);
    }
    // A disk that fills up mid-write keeps the part that fitted.
    if (fits > 0) {
        // Only the bytes that fit reach the real file.
        Real(file)->pMethods->xWrite(Real(file), data, static_cast<int>(fits), offset);
    }
    ++refused;
    return SQLITE_FULL;
}

int Close(sqlite3_file* file) {
    // If the real file has no methods, its open failed and there is nothing to close; clearing the
    // shim's methods marks it closed.
    int result = Real(file)->pMethods ? Real(file)->pMethods->xClose(Real(file)) : SQLITE_OK;
    file->pMethods = nullptr;
    return result;
}

int Read(sqlite3_file* file, void* data, int amount, sqlite3_int64 offset) {
    return Real(file)->pMethods->xRead(Real(file), data, amount, offset);
}

int Truncate(sqlite3_file* file, sqlite3_int64 size) {
    return Real(file)->pMethods->xTruncate(Real(file), size);
}

int Sync(sqlite3_file* file, int flags) {
    return Real(file)->pMethods->xSync(Real(file), flags);
}

int FileSize(sqlite3_file* file, sqlite3_int64* size) {
    return Real(file)->pMethods->xFileSize(Real(file), size);
}

int Lock(sqlite3_file* file, int level) {
    return Real(file)->pMethods->xLock(Real(file), level);
}

int Unlock(sqlite3_file* file, int level) {
    return Real(file)->pMethods->xUnlock(Real(file), level);
}

int CheckReservedLock(sqlite3_file* file, int* held) {
    return Real(file)->pMethods->xCheckReservedLock(Real(file), held);
}

int FileControl(sqlite3_file* file, int op, void* argument) {
    return Real(file)->pMethods->xFileControl(Real(file), op, argument);
}

int SectorSize(sqlite3_file* file) {
    return Real(file)->pMethods->xSectorSize(Real(file));
}

int DeviceCharacteristics(sqlite3_file* file) {
    return Real(file)->pMethods->xDeviceCharacteristics(Real(file));
}

int ShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** memory) {
    return Real(file)->pMethods->xShmMap(Real(file), region, size, extend, memory);
}

int ShmLock(sqlite3_file* file, int offset, int count, int flags) {
    return Real(file)->pMethods->xShmLock(Real(file), offset, count, flags);
}

void ShmBarrier(sqlite3_file* file) {
    Real(file)->pMethods->xShmBarrier(Real(file));
}

int ShmUnmap(sqlite3_file* file, int deleteFlag) {
    return Real(file)->pMethods->xShmUnmap(Real(file), deleteFlag);
}

// Memory-mapped reads are left to SQLite's ordinary reads: the shim offers no mapping.
int Fetch(sqlite3_file*, sqlite3_int64, int, void** page) {
    *page = nullptr;
    return SQLITE_OK;
}

int Unfetch(sqlite3_file*, sqlite3_int64, void*) {
    return SQLITE_OK;
}

// Version 3 of the method table includes the shared-memory and fetch entries, so requests for WAL
// and memory mapping reach the shim.
const sqlite3_io_methods kShimMethods = {
    3,
    Close,
    Read,
    Write,
    Truncate,
    Sync,
    FileSize,
    Lock,
    Unlock,
    CheckReservedLock,
    FileControl,
    SectorSize,
    DeviceCharacteristics,
    ShmMap,
    ShmLock,
    ShmBarrier,
    ShmUnmap,
    Fetch,
    Unfetch,
};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* shim = reinterpret_cast<ShimFile*>(file);
    // SQLite allocates szOsFile bytes for each file, which FillShimVfs sized to hold the ShimFile
    // followed by the real file.
    shim->real = reinterpret_cast<sqlite3_file*>(shim + 1);
    int result = realVfs->xOpen(realVfs, name, shim->real, flags, outFlags);
    // When the real open leaves no methods, the shim reports none either, so SQLite will not call
    // Close on it.
    file->pMethods = shim->real->pMethods ? &kShimMethods : nullptr;
    return result;
}

int Delete(sqlite3_vfs*, const char* name, int syncDirectory) {
    return realVfs->xDelete(realVfs, name, syncDirectory);
}

int Access(sqlite3_vfs*, const char* name, int flags, int* result) {
    return realVfs->xAccess(realVfs, name, flags, result);
}

int FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return realVfs->xFullPathname(realVfs, name, size, out);
}

int Randomness(sqlite3_vfs*, int size, char* out) {
    return realVfs->xRandomness(realVfs, size, out);
}

int Sleep(sqlite3_vfs*, int microseconds) {
    return realVfs->xSleep(realVfs, microseconds);
}

int CurrentTime(sqlite3_vfs*, double* now) {
    return realVfs->xCurrentTime(realVfs, now);
}

int GetLastError(sqlite3_vfs*, int size, char* out) {
    return realVfs->xGetLastError ? realVfs->xGetLastError(realVfs, size, out) : 0;
}

int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* now) {
    return realVfs->xCurrentTimeInt64(realVfs, now);
}

void FillShimVfs() {
    shimVfs = sqlite3_vfs{};
    // Version 2 ends with xCurrentTimeInt64; the later system-call hooks stay empty.
    shimVfs.iVersion = 2;
    // Room for the shim's header plus the real VFS's file object, which Open places right after
    // the header.
    shimVfs.szOsFile = static_cast<int>(sizeof(ShimFile)) + realVfs->szOsFile;
    shimVfs.mxPathname = realVfs->mxPathname;
    shimVfs.zName = "robustness_full_disk";
    shimVfs.xOpen = Open;
    shimVfs.xDelete = Delete;
    shimVfs.xAccess = Access;
    shimVfs.xFullPathname = FullPathname;
    shimVfs.xRandomness = Randomness;
    shimVfs.xSleep = Sleep;
    shimVfs.xCurrentTime = CurrentTime;
    shimVfs.xGetLastError = GetLastError;
    shimVfs.xCurrentTimeInt64 = CurrentTimeInt64;
}

} // namespace

FullDiskVfs::FullDiskVfs() {
    // The default VFS has to be found before the shim is made default, or the shim would find
    // itself.
    sqlite3_initialize();
    realVfs = sqlite3_vfs_find(nullptr);
    FillShimVfs();
    // The second argument makes the shim the default VFS for connections opened from now on.
    sqlite3_vfs_register(&shimVfs, 1);
    LiftLimit();
    ResetCount();
}

FullDiskVfs::~FullDiskVfs() {
    LiftLimit();
    sqlite3_vfs_unregister(&shimVfs);
}

FullDiskVfs& SharedFullDisk() {
    // The object is allocated and never deleted, so the shim stays registered until the process
    // ends, whatever order static objects are destroyed in.
    static FullDiskVfs* disk = new FullDiskVfs;
    return *disk;
}

void FullDiskVfs::LeaveRoom(std::int64_t bytes) {
    // Negative amounts are clamped to 0 so they can't be read as kUnlimited; 0 refuses every
    // write.
    room = std::max<std::int64_t>(bytes, 0);
}

void FullDiskVfs::LiftLimit() {
    room = kUnlimited;
}

std::int64_t FullDiskVfs::BytesWritten() const {
    return written;
}

void FullDiskVfs::ResetCount() {
    // Clears only the counters; the room limit stays as it is.
    written = 0;
    refused = 0;
}

int FullDiskVfs::RefusedWrites() const {
    return refused;
}

} // namespace robustness
