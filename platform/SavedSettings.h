#pragma once
// The saved settings: one flat store of 32-bit integers and texts by key,
// kept between runs in an SQLite file in the player's data folder.
//
// Reads come from memory. Writes are visible at once and reach the disk in
// one transaction at each save() and at each endFrame() after a frame that
// wrote something, so a crash loses at most one frame and never leaves a
// half-written value behind.
//
// The store never fails from the game's side: a file that is not a database
// or is damaged is moved aside (kept, never deleted) and the game starts
// fresh; a data folder that cannot be written leaves the game running from
// memory. Both are logged with a clear message.
//
// A save waits for nothing: a killed game loses nothing, but a power cut may
// lose the last saves. A save that carries a lasting key (setLasting) does
// not return before the disk holds it and every save before it.
//
// A save that fails later (a full disk, a file that refuses writes) keeps
// every change in memory and is tried again at each later save; until one
// works, saveProblem() says why, for the player to see.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace busrun {

class Log;

class SavedSettings {
public:
    using Value = std::variant<std::int32_t, std::string>;
    // Hashed: the game reads settings by key many times a frame.
    using Values = std::unordered_map<std::string, Value>;

    explicit SavedSettings(Log& log);
    ~SavedSettings();
    SavedSettings(const SavedSettings&) = delete;
    SavedSettings& operator=(const SavedSettings&) = delete;

    static constexpr const char* kFileName = "settings.db";

    // Opens (or creates) kFileName in dataDir and loads every key. Returns
    // false when the store runs from memory only (the reason is logged).
    bool open(const std::filesystem::path& dataDir);
    bool persistent() const { return db_ != nullptr; }
    const std::filesystem::path& file() const { return file_; }

    // Why changes cannot reach the disk now: empty while saving works, and
    // for a store never opened on a folder.
    const std::string& saveProblem() const { return problem_; }
    // Where the first failure of a run of failed saves, and the save that
    // works again, are also written, once each (the player's terminal).
    void reportTo(std::ostream* out) { report_ = out; }

    // A key holding the other type reads as missing for this type.
    std::int32_t getInt(const std::string& key, std::int32_t fallback = 0) const;
    std::string getString(const std::string& key, const std::string& fallback = "") const;
    void setInt(const std::string& key, std::int32_t value);
    void setString(const std::string& key, const std::string& value);
    bool hasKey(const std::string& key) const;
    // For tools and test set-ups: the game itself never deletes a key.
    void deleteKey(const std::string& key);

    const Values& values() const { return values_; }

    // Keys whose saves must outlast a power cut once save() returns: what
    // the player earned or bought, shown on screen right after.
    void setLasting(std::function<bool(const std::string& key)> isLasting) { isLasting_ = std::move(isLasting); }

    // Writes every change since the last commit in one transaction.
    void save();
    // Called by the main loop at the end of every frame.
    void endFrame() { if (!pending_.empty()) save(); }
    bool hasUnsavedChanges() const { return !pending_.empty(); }

private:
    // Each returns an SQLite result code and, on failure, the reason for the log.
    int openFile(const std::filesystem::path& file, std::string& reason);
    // Opens the file by name (a path or an SQLite file: URI) and loads it.
    int readFile(const std::string& name, int flags, std::string& reason);
    void readWithoutWriting(const std::filesystem::path& file);
    // Closes the connection after a failure; damage leaves no values behind.
    int dropDb(int code);
    int loadAll(std::string& reason);
    int prepareStatements(std::string& reason);
    int writePending(std::string& reason);
    int writeTransaction(std::string& reason);
    bool pendingLasts() const;
    bool moveAside(const std::filesystem::path& file, const std::string& why);
    void closeDb();
    bool runFromMemory(const std::filesystem::path& dir, const std::string& reason);
    void tell(const std::string& line);
    void setProblem(const std::string& why);

    Log& log_;
    sqlite3* db_ = nullptr;
    // Prepared once per connection: a save runs every frame that wrote.
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* syncFull_ = nullptr;
    sqlite3_stmt* syncLazy_ = nullptr;
    std::filesystem::path file_;
    Values values_;
    // Keys changed since the last commit; nullopt marks a deletion.
    std::map<std::string, std::optional<Value>> pending_;
    bool reportedWriteFailure_ = false;
    // The last file opened was read whole.
    bool read_ = false;
    std::string problem_;
    std::ostream* report_ = nullptr;
    std::function<bool(const std::string&)> isLasting_;
};

}  // namespace busrun
