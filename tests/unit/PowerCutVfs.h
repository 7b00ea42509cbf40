#pragma once
// A file system layer under SQLite for tests, over the system's own: like
// a disk's write cache, it holds every write in memory until the file is
// synced, and reads see the held writes. At a chosen moment the power goes:
// every write not followed by a sync is thrown away, and from then on
// every write, sync and delete fails, as nothing reaches a dead disk.
// Power back on, the files are what the syncs had put on the disk.
//
// While it lives it is SQLite's default file system, so the game's own
// store runs on it unchanged. One at a time, on one thread.

#include <sqlite3.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace busrun::testkit {

class PowerCutVfs {
public:
    PowerCutVfs();
    ~PowerCutVfs();
    PowerCutVfs(const PowerCutVfs&) = delete;
    PowerCutVfs& operator=(const PowerCutVfs&) = delete;

    // The power goes instead of the n-th write, truncation or sync from
    // now on (counting from 1); 0 keeps it on.
    void cutAt(long long operation) { cutAt_ = operation <= 0 ? 0 : operations_ + operation; }
    bool powerCut() const { return dead_; }
    // Back on: every write held at the cut is gone.
    void restore();

    // Counted from the start, for what a save costs.
    long long operations() const { return operations_; }
    long long syncs() const { return syncs_; }

    // What a file holds now but the disk does not: a write not yet synced.
    struct HeldWrite {
        bool truncate = false;
        sqlite3_int64 offset = 0;  // the new size for a truncation
        std::string bytes;
    };
    struct HeldFile {
        std::vector<HeldWrite> writes;
    };

    // Used by the files it opens.
    HeldFile& held(const std::string& path) { return held_[path]; }
    // False when the power goes with this operation (or went before).
    bool powered();
    void synced() { ++syncs_; }
    sqlite3_vfs& real() const { return *real_; }
    void forget(const std::string& path) { held_[path].writes.clear(); }

private:
    sqlite3_vfs vfs_{};
    sqlite3_vfs* real_ = nullptr;
    std::map<std::string, HeldFile> held_;
    long long operations_ = 0;
    long long cutAt_ = 0;
    long long syncs_ = 0;
    bool dead_ = false;
};

}  // namespace busrun::testkit
