/*
 * Puts a layer between SQLite and the system's files that keeps writes and truncations in a list
 * per path and plays them onto the real file at a sync. SQLite enters through the two function
 * tables, and an opened file points to its layer and its path's list, so connections to one path
 * share what is held. Writes, truncations, syncs and deletes first ask powered(), which can refuse
 * them and empty the lists. Reads, sizes and existence checks lay the list over the disk's
 * content, while locks and shared memory go straight through.
 */
#include "PowerCutVfs.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace busrun::testkit {
namespace {

constexpr const char* kVfsName = "powercut";

// SQLite allocates this and hands it back as a sqlite3_file*, so base must stay the first member
// for the cast in own() to hold. The held pointer stays good while other paths are added, since a
// std::map does not move its entries; for the same reason lists are emptied, not erased.
struct File {
    sqlite3_file base;
    PowerCutVfs* vfs;
    // Null for files without a name (temporary ones): they pass straight on.
    PowerCutVfs::HeldFile* held;
    sqlite3_file* real;
};

// The system's own file follows ours in the same allocation.
constexpr std::size_t kRealOffset = (sizeof(File) + 15) / 16 * 16;

File& own(sqlite3_file* f) { return *reinterpret_cast<File*>(f); }
PowerCutVfs& layer(sqlite3_vfs* vfs) { return *static_cast<PowerCutVfs*>(vfs->pAppData); }
const sqlite3_io_methods& realMethods(File& f) { return *f.real->pMethods; }

// The size the file has with the held writes on top of what the disk holds.
sqlite3_int64 heldSize(const PowerCutVfs::HeldFile& held, sqlite3_int64 size) {
    // Order matters: with 100 bytes on disk, a truncation to 40 and then 10 bytes written at 60
    // give 40, then 70.
    for (const auto& w : held.writes)
        size = w.truncate ? w.offset : std::max(size, w.offset + static_cast<sqlite3_int64>(w.bytes.size()));
    return size;
}

int fileSize(sqlite3_file* f, sqlite3_int64* size) {
    File& file = own(f);
    const int rc = realMethods(file).xFileSize(file.real, size);
    if (rc == SQLITE_OK && file.held) *size = heldSize(*file.held, *size);
    return rc;
}

int readFile(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
    File& file = own(f);
    if (file.vfs->powerCut()) return SQLITE_IOERR_READ;
    if (!file.held) return realMethods(file).xRead(file.real, buffer, amount, offset);
    auto* out = static_cast<unsigned char*>(buffer);
    std::memset(out, 0, static_cast<std::size_t>(amount));
    int rc = realMethods(file).xRead(file.real, buffer, amount, offset);
    // A short read is no failure yet, as held writes may fill what lies past the disk's end.
    if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ) return rc;
    sqlite3_int64 size = 0;
    if ((rc = realMethods(file).xFileSize(file.real, &size)) != SQLITE_OK) return rc;
    const sqlite3_int64 end = offset + amount;
    // Replayed oldest first, so later writes win. With 100 bytes on disk, a held truncation to 40
    // and 2 bytes held at 60, a read of 0 to 100 gets zeros from 40 on, then the 2 bytes, and size
    // ends at 62.
    for (const auto& w : file.held->writes) {
        if (w.truncate) {
            for (sqlite3_int64 at = std::max(offset, w.offset); at < end; ++at) out[at - offset] = 0;
            size = w.offset;
            continue;
        }
        const sqlite3_int64 writeEnd = w.offset + static_cast<sqlite3_int64>(w.bytes.size());
        for (sqlite3_int64 at = std::max(offset, w.offset); at < std::min(end, writeEnd); ++at)
            out[at - offset] = static_cast<unsigned char>(w.bytes[static_cast<std::size_t>(at - w.offset)]);
        size = std::max(size, writeEnd);
    }
    // Judged by the size with the held writes, not by the disk's: 100 bytes on disk and 50 held at
    // 100 make a read of 100 bytes at 50 a full one.
    return end > size ? SQLITE_IOERR_SHORT_READ : SQLITE_OK;
}

int writeFile(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
    File& file = own(f);
    if (!file.vfs->powered()) return SQLITE_IOERR_WRITE;
    if (!file.held) return realMethods(file).xWrite(file.real, buffer, amount, offset);
    // The bytes are copied, since SQLite may reuse its buffer once the call returns.
    file.held->writes.push_back({false, offset, std::string(static_cast<const char*>(buffer), static_cast<std::size_t>(amount))});
    return SQLITE_OK;
}

int truncateFile(sqlite3_file* f, sqlite3_int64 size) {
    File& file = own(f);
    if (!file.vfs->powered()) return SQLITE_IOERR_TRUNCATE;
    if (!file.held) return realMethods(file).xTruncate(file.real, size);
    file.held->writes.push_back({true, size, {}});
    return SQLITE_OK;
}

// What the cache held goes to the disk, in the order it was written. The
// system's own sync is left out: the disk of this layer is the file as the
// system holds it, and real syncs would only slow the tests down.
int syncFile(sqlite3_file* f, int) {
    File& file = own(f);
    // Asked before anything is written: when the power goes with this very sync, none of the held
    // writes reach the disk and the sync is not counted in syncs().
    if (!file.vfs->powered()) return SQLITE_IOERR_FSYNC;
    file.vfs->synced();
    if (!file.held) return SQLITE_OK;
    for (const auto& w : file.held->writes) {
        const int rc = w.truncate ? realMethods(file).xTruncate(file.real, w.offset)
                                  : realMethods(file).xWrite(file.real, w.bytes.data(), static_cast<int>(w.bytes.size()),
                                                             w.offset);
        // The list stays whole on an error, so reads still see it and the next sync starts again
        // from its first write.
        if (rc != SQLITE_OK) return rc;
    }
    file.held->writes.clear();
    return SQLITE_OK;
}

// Held writes are not flushed here; they stay in the layer under the path, and the next open sees
// them.
int closeFile(sqlite3_file* f) { return realMethods(own(f)).xClose(own(f).real); }
// This and the calls below neither count as operations nor ask for power, so locks can still be
// released after a cut.
int lock(sqlite3_file* f, int level) { return realMethods(own(f)).xLock(own(f).real, level); }
int unlock(sqlite3_file* f, int level) { return realMethods(own(f)).xUnlock(own(f).real, level); }
int checkReservedLock(sqlite3_file* f, int* out) { return realMethods(own(f)).xCheckReservedLock(own(f).real, out); }
int fileControl(sqlite3_file* f, int op, void* arg) { return realMethods(own(f)).xFileControl(own(f).real, op, arg); }
int sectorSize(sqlite3_file* f) { return realMethods(own(f)).xSectorSize(own(f).real); }
int deviceCharacteristics(sqlite3_file* f) { return realMethods(own(f)).xDeviceCharacteristics(own(f).real); }
// The shared memory beside a database is no part of what the disk keeps.
int shmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return realMethods(own(f)).xShmMap(own(f).real, region, size, extend, out);
}
int shmLock(sqlite3_file* f, int offset, int n, int flags) { return realMethods(own(f)).xShmLock(own(f).real, offset, n, flags); }
void shmBarrier(sqlite3_file* f) { realMethods(own(f)).xShmBarrier(own(f).real); }
int shmUnmap(sqlite3_file* f, int deleteFlag) { return realMethods(own(f)).xShmUnmap(own(f).real, deleteFlag); }

// Version 2: no memory-mapped reads, which would go round the cache.
constexpr sqlite3_io_methods kMethods = {
    2,          closeFile, readFile,    writeFile,   truncateFile, syncFile,   fileSize,
    lock,       unlock,    checkReservedLock, fileControl, sectorSize, deviceCharacteristics,
    shmMap,     shmLock,   shmBarrier,  shmUnmap,    nullptr,      nullptr,
};

int openFile(sqlite3_vfs* vfs, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    PowerCutVfs& self = layer(vfs);
    File& file = own(f);
    // Null methods tell SQLite that there is nothing to close; ours are set only once the system's
    // open has succeeded.
    file.base.pMethods = nullptr;
    if (self.powerCut()) return SQLITE_CANTOPEN;
    file.vfs = &self;
    file.real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(f) + kRealOffset);
    const int rc = self.real().xOpen(&self.real(), name, file.real, flags, outFlags);
    if (rc != SQLITE_OK) return rc;
    file.held = name ? &self.held(name) : nullptr;
    file.base.pMethods = &kMethods;
    return SQLITE_OK;
}

int deleteFile(sqlite3_vfs* vfs, const char* name, int syncDir) {
    PowerCutVfs& self = layer(vfs);
    if (!self.powered()) return SQLITE_IOERR_DELETE;
    // Dropped so that a new file of the same name does not start with the old one's writes. The
    // delete itself is not held back but reaches the disk at once.
    self.forget(name);
    return self.real().xDelete(&self.real(), name, syncDir);
}

// A file whose only bytes are still held exists all the same.
int access(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
    PowerCutVfs& self = layer(vfs);
    const int rc = self.real().xAccess(&self.real(), name, flags, out);
    if (rc != SQLITE_OK || flags != SQLITE_ACCESS_EXISTS || *out) return rc;
    std::error_code ec;
    // The system may answer no for a file that is there but empty. One of 0 bytes with 512 held at
    // offset 0 counts as existing; one that is not on the disk gives an error here and stays
    // absent.
    const auto size = std::filesystem::file_size(name, ec);
    if (!ec) *out = heldSize(self.held(name), static_cast<sqlite3_int64>(size)) > 0;
    return SQLITE_OK;
}

// The system's functions must get their own vfs as first argument, not this layer's.
sqlite3_vfs& realOf(sqlite3_vfs* vfs) { return layer(vfs).real(); }
int fullPathname(sqlite3_vfs* v, const char* name, int n, char* out) { return realOf(v).xFullPathname(&realOf(v), name, n, out); }
void* dlOpen(sqlite3_vfs* v, const char* name) { return realOf(v).xDlOpen(&realOf(v), name); }
void dlError(sqlite3_vfs* v, int n, char* out) { realOf(v).xDlError(&realOf(v), n, out); }
void (*dlSym(sqlite3_vfs* v, void* handle, const char* symbol))(void) { return realOf(v).xDlSym(&realOf(v), handle, symbol); }
void dlClose(sqlite3_vfs* v, void* handle) { realOf(v).xDlClose(&realOf(v), handle); }
int randomness(sqlite3_vfs* v, int n, char* out) { return realOf(v).xRandomness(&realOf(v), n, out); }
int sleepFor(sqlite3_vfs* v, int microseconds) { return realOf(v).xSleep(&realOf(v), microseconds); }
int currentTime(sqlite3_vfs* v, double* out) { return realOf(v).xCurrentTime(&realOf(v), out); }
int lastError(sqlite3_vfs* v, int n, char* out) { return realOf(v).xGetLastError(&realOf(v), n, out); }
int currentTimeInt64(sqlite3_vfs* v, sqlite3_int64* out) { return realOf(v).xCurrentTimeInt64(&realOf(v), out); }

}  // namespace

// The system's default is looked up before this layer registers as the default; afterwards the
// lookup would find the layer itself, and its calls would go round in a circle.
PowerCutVfs::PowerCutVfs() : real_(sqlite3_vfs_find(nullptr)) {
    vfs_.iVersion = 2;
    // Room for both files in one allocation: with four 8-byte pointers in File, the system's part
    // starts at byte 32.
    vfs_.szOsFile = static_cast<int>(kRealOffset) + real_->szOsFile;
    vfs_.mxPathname = real_->mxPathname;
    vfs_.zName = kVfsName;
    vfs_.pAppData = this;
    vfs_.xOpen = openFile;
    vfs_.xDelete = deleteFile;
    vfs_.xAccess = access;
    vfs_.xFullPathname = fullPathname;
    vfs_.xDlOpen = dlOpen;
    vfs_.xDlError = dlError;
    vfs_.xDlSym = dlSym;
    vfs_.xDlClose = dlClose;
    vfs_.xRandomness = randomness;
    vfs_.xSleep = sleepFor;
    vfs_.xCurrentTime = currentTime;
    vfs_.xGetLastError = lastError;
    vfs_.xCurrentTimeInt64 = currentTimeInt64;
    sqlite3_vfs_register(&vfs_, 1);
}

// Connections opened through the layer must be closed before this, as their files point into it.
PowerCutVfs::~PowerCutVfs() { sqlite3_vfs_unregister(&vfs_); }

// Counts the operation, then decides. After 10 operations cutAt(3) sets the mark to 13: 11 and 12
// pass, 13 is refused. Deletes count too; operations refused later no longer do.
bool PowerCutVfs::powered() {
    if (dead_) return false;
    ++operations_;
    if (cutAt_ == 0 || operations_ < cutAt_) return true;
    dead_ = true;
    for (auto& entry : held_) entry.second.writes.clear();
    return false;
}

// Without a cut this still throws the held writes away. The mark must be cleared as well, or the
// next operation would already be past it and cut the power again; the counts run on.
void PowerCutVfs::restore() {
    dead_ = false;
    cutAt_ = 0;
    for (auto& entry : held_) entry.second.writes.clear();
}

}  // namespace busrun::testkit
