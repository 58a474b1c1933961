#include "platform/db/testing/FaultyVfs.h"

#include <atomic>
#include <mutex>

#include <sqlite3.h>

namespace db::testing {
namespace {

std::atomic<bool> diskFull{false};
sqlite3_vfs* realVfs = nullptr;
sqlite3_vfs faultyVfs;

struct FaultyFile {
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_file* real(sqlite3_file* file) { return reinterpret_cast<FaultyFile*>(file)->real; }

int faultyClose(sqlite3_file* file) {
    sqlite3_file* inner = real(file);
    int rc = inner->pMethods ? inner->pMethods->xClose(inner) : SQLITE_OK;
    file->pMethods = nullptr;
    return rc;
}
int faultyRead(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    return real(file)->pMethods->xRead(real(file), buffer, amount, offset);
}
int faultyWrite(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
    if (diskFull.load()) return SQLITE_FULL;
    return real(file)->pMethods->xWrite(real(file), buffer, amount, offset);
}
int faultyTruncate(sqlite3_file* file, sqlite3_int64 size) {
    return real(file)->pMethods->xTruncate(real(file), size);
}
int faultySync(sqlite3_file* file, int flags) { return real(file)->pMethods->xSync(real(file), flags); }
int faultyFileSize(sqlite3_file* file, sqlite3_int64* size) {
    return real(file)->pMethods->xFileSize(real(file), size);
}
int faultyLock(sqlite3_file* file, int level) { return real(file)->pMethods->xLock(real(file), level); }
int faultyUnlock(sqlite3_file* file, int level) { return real(file)->pMethods->xUnlock(real(file), level); }
int faultyCheckReservedLock(sqlite3_file* file, int* out) {
    return real(file)->pMethods->xCheckReservedLock(real(file), out);
}
int faultyFileControl(sqlite3_file* file, int op, void* arg) {
    return real(file)->pMethods->xFileControl(real(file), op, arg);
}
int faultySectorSize(sqlite3_file* file) { return real(file)->pMethods->xSectorSize(real(file)); }
int faultyDeviceCharacteristics(sqlite3_file* file) {
    return real(file)->pMethods->xDeviceCharacteristics(real(file));
}
int faultyShmMap(sqlite3_file* file, int page, int size, int extend, void volatile** out) {
    return real(file)->pMethods->xShmMap(real(file), page, size, extend, out);
}
int faultyShmLock(sqlite3_file* file, int offset, int n, int flags) {
    return real(file)->pMethods->xShmLock(real(file), offset, n, flags);
}
void faultyShmBarrier(sqlite3_file* file) { real(file)->pMethods->xShmBarrier(real(file)); }
int faultyShmUnmap(sqlite3_file* file, int deleteFlag) {
    return real(file)->pMethods->xShmUnmap(real(file), deleteFlag);
}
int faultyFetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** out) {
    return real(file)->pMethods->xFetch(real(file), offset, amount, out);
}
int faultyUnfetch(sqlite3_file* file, sqlite3_int64 offset, void* page) {
    return real(file)->pMethods->xUnfetch(real(file), offset, page);
}

const sqlite3_io_methods faultyMethods = {
    3,
    faultyClose,
    faultyRead,
    faultyWrite,
    faultyTruncate,
    faultySync,
    faultyFileSize,
    faultyLock,
    faultyUnlock,
    faultyCheckReservedLock,
    faultyFileControl,
    faultySectorSize,
    faultyDeviceCharacteristics,
    faultyShmMap,
    faultyShmLock,
    faultyShmBarrier,
    faultyShmUnmap,
    faultyFetch,
    faultyUnfetch,
};

int faultyOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* faulty = reinterpret_cast<FaultyFile*>(file);
    faulty->real = reinterpret_cast<sqlite3_file*>(faulty + 1);
    faulty->base.pMethods = nullptr;
    const int rc = realVfs->xOpen(realVfs, name, faulty->real, flags, outFlags);
    if (rc == SQLITE_OK && faulty->real->pMethods) faulty->base.pMethods = &faultyMethods;
    return rc;
}

} // namespace

const std::string& FaultyVfs::name() {
    static const std::string registered = [] {
        realVfs = sqlite3_vfs_find(nullptr);
        faultyVfs = *realVfs;
        faultyVfs.zName = "qv-faulty";
        faultyVfs.szOsFile = static_cast<int>(sizeof(FaultyFile)) + realVfs->szOsFile;
        faultyVfs.xOpen = faultyOpen;
        faultyVfs.pNext = nullptr;
        sqlite3_vfs_register(&faultyVfs, 0);
        return std::string(faultyVfs.zName);
    }();
    return registered;
}

void FaultyVfs::setDiskFull(bool full) { diskFull.store(full); }

} // namespace db::testing
