/*
 * Keeps the server's state in SQLite through one connection that the methods share, each taking
 * the same mutex for its whole run. The constructor opens the file and creates missing tables, so
 * the other methods can count on the schema. Changes to remote values write the current row and a
 * history row in one transaction, so the two tables agree. Failures in opening or in exec()
 * surface as exceptions, while a lookup without a row gives an empty result.
 */
#include "server/LiveOpsStore.h"

#include <sqlite3.h>

#include <stdexcept>

#include "server/SqlStatement.h"

namespace busrun::liveops {
namespace {

// Runs at each open, so every statement must tolerate existing tables; a changed column here does
// not alter a table that already exists. In value_history the value may be NULL, which marks a
// removal. AUTOINCREMENT keeps message ids from being reused, so an id a reader remembers stays a
// valid point to continue from.
constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS remote_values (key TEXT PRIMARY KEY, value TEXT NOT NULL, updated TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS value_history (seq INTEGER PRIMARY KEY AUTOINCREMENT, key TEXT NOT NULL, value TEXT, at TEXT NOT NULL);
CREATE INDEX IF NOT EXISTS value_history_key ON value_history (key, seq);
CREATE TABLE IF NOT EXISTS registrations (token TEXT PRIMARY KEY, platform TEXT NOT NULL, created TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS subscriptions (token TEXT NOT NULL, topic TEXT NOT NULL, PRIMARY KEY (token, topic));
CREATE TABLE IF NOT EXISTS messages (id INTEGER PRIMARY KEY AUTOINCREMENT, topic TEXT NOT NULL, json TEXT NOT NULL, at TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS events (id TEXT PRIMARY KEY, device TEXT NOT NULL, service TEXT NOT NULL, name TEXT NOT NULL,
                                   day TEXT NOT NULL, body TEXT NOT NULL, received TEXT NOT NULL);
CREATE INDEX IF NOT EXISTS events_day ON events (day);
CREATE INDEX IF NOT EXISTS events_name ON events (name, device);
CREATE TABLE IF NOT EXISTS settings (name TEXT PRIMARY KEY, value TEXT NOT NULL);
)";

}  // namespace

LiveOpsStore::LiveOpsStore(const std::filesystem::path& file) {
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr) != SQLITE_OK) {
        const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
        // SQLite usually hands back a handle even when opening fails, and it must be closed here
        // because the destructor does not run after a throwing constructor. The error text is
        // copied first, as it belongs to the handle.
        sqlite3_close(db_);
        throw std::runtime_error("cannot open " + file.string() + ": " + why);
    }
    sqlite3_busy_timeout(db_, 5000);
    exec("PRAGMA journal_mode=WAL");
    exec("PRAGMA synchronous=NORMAL");
    exec(kSchema);
}

LiveOpsStore::~LiveOpsStore() { sqlite3_close(db_); }

// Does not lock: callers already hold the mutex, which is not recursive, so locking here would
// deadlock them. The constructor needs no lock, as no other thread has the object yet.
void LiveOpsStore::exec(const char* sql) const {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        // Copied before the free, since SQLite allocated the message.
        const std::string why = error ? error : "unknown";
        sqlite3_free(error);
        throw std::runtime_error("the database failed: " + why);
    }
}

std::map<std::string, LiveOpsStore::Value> LiveOpsStore::values() const {
    std::lock_guard lock(mutex_);
    std::map<std::string, Value> all;
    SqlStatement q(db_, "SELECT key, value, updated FROM remote_values");
    while (q.step()) all[q.text(0)] = {q.text(1), q.text(2)};
    return all;
}

std::optional<std::string> LiveOpsStore::value(const std::string& key) const {
    std::lock_guard lock(mutex_);
    SqlStatement q(db_, "SELECT value FROM remote_values WHERE key = ?");
    q.bind(1, key);
    if (!q.step()) return std::nullopt;
    return q.text(0);
}

void LiveOpsStore::setValue(const std::string& key, const std::string& text, const std::string& at) {
    std::lock_guard lock(mutex_);
    // IMMEDIATE takes the write lock at the start, so waiting for another writer happens here and
    // not between the two inserts.
    exec("BEGIN IMMEDIATE");
    try {
        SqlStatement(db_, "INSERT INTO remote_values (key, value, updated) VALUES (?, ?, ?) "
                          "ON CONFLICT (key) DO UPDATE SET value = excluded.value, updated = excluded.updated")
            .bind(1, key).bind(2, text).bind(3, at).run();
        SqlStatement(db_, "INSERT INTO value_history (key, value, at) VALUES (?, ?, ?)").bind(1, key).bind(2, text).bind(3, at).run();
        exec("COMMIT");
    } catch (...) {
        // Without the rollback the shared connection would stay inside the transaction, and the
        // next BEGIN would fail.
        exec("ROLLBACK");
        throw;
    }
}

bool LiveOpsStore::removeValue(const std::string& key, const std::string& at) {
    std::lock_guard lock(mutex_);
    exec("BEGIN IMMEDIATE");
    try {
        SqlStatement remove(db_, "DELETE FROM remote_values WHERE key = ?");
        remove.bind(1, key).run();
        const bool removed = remove.changes() > 0;
        // Removing a key that is not there writes no history, so a NULL entry stands for a real
        // removal.
        if (removed) SqlStatement(db_, "INSERT INTO value_history (key, value, at) VALUES (?, NULL, ?)").bind(1, key).bind(2, at).run();
        exec("COMMIT");
        return removed;
    } catch (...) {
        exec("ROLLBACK");
        throw;
    }
}

std::vector<LiveOpsStore::HistoryEntry> LiveOpsStore::history(const std::string& key) const {
    std::lock_guard lock(mutex_);
    std::vector<HistoryEntry> all;
    // Sorted by seq and not by time, so two changes with the same timestamp still come out in the
    // order they were made, newest first.
    SqlStatement q(db_, "SELECT value, at FROM value_history WHERE key = ? ORDER BY seq DESC");
    q.bind(1, key);
    while (q.step()) all.push_back({q.optionalText(0), q.text(1)});
    return all;
}

bool LiveOpsStore::hasAnyValueEver() const {
    std::lock_guard lock(mutex_);
    // Asks the history and not the current values, so the answer stays true after the last key is
    // removed.
    SqlStatement q(db_, "SELECT 1 FROM value_history LIMIT 1");
    return q.step();
}

void LiveOpsStore::addRegistration(const std::string& token, const std::string& platform, const std::string& at) {
    std::lock_guard lock(mutex_);
    // A plain insert: a token that is already registered violates the primary key and does not
    // replace the earlier row.
    SqlStatement(db_, "INSERT INTO registrations (token, platform, created) VALUES (?, ?, ?)").bind(1, token).bind(2, platform).bind(3, at).run();
}

bool LiveOpsStore::isRegistered(const std::string& token) const {
    std::lock_guard lock(mutex_);
    SqlStatement q(db_, "SELECT 1 FROM registrations WHERE token = ?");
    q.bind(1, token);
    return q.step();
}

void LiveOpsStore::subscribe(const std::string& token, const std::string& topic) {
    std::lock_guard lock(mutex_);
    // Subscribing twice to the same topic leaves the one row as it is.
    SqlStatement(db_, "INSERT OR IGNORE INTO subscriptions (token, topic) VALUES (?, ?)").bind(1, token).bind(2, topic).run();
}

std::set<std::string> LiveOpsStore::tokensOf(const std::string& topic) const {
    std::lock_guard lock(mutex_);
    std::set<std::string> tokens;
    SqlStatement q(db_, "SELECT token FROM subscriptions WHERE topic = ?");
    q.bind(1, topic);
    while (q.step()) tokens.insert(q.text(0));
    return tokens;
}

std::int64_t LiveOpsStore::addMessage(const std::string& topic, const std::string& json, const std::string& at) {
    std::lock_guard lock(mutex_);
    SqlStatement(db_, "INSERT INTO messages (topic, json, at) VALUES (?, ?, ?)").bind(1, topic).bind(2, json).bind(3, at).run();
    // The last row id belongs to the connection, so it must be read under the same lock as the
    // insert; otherwise another thread's insert could change it.
    return sqlite3_last_insert_rowid(db_);
}

std::vector<LiveOpsStore::Message> LiveOpsStore::messagesAfter(std::int64_t id, const std::string& token, int limit) const {
    std::lock_guard lock(mutex_);
    std::vector<Message> found;
    // Subscriptions are read at query time, so a token that joins a topic also gets that topic's
    // earlier messages above the given id. With matching ids 3, 5 and 9, asking after 3 with limit
    // 1 gives 5, and asking after 5 gives 9.
    SqlStatement q(db_, "SELECT id, topic, json FROM messages WHERE id > ? "
                        "AND topic IN (SELECT topic FROM subscriptions WHERE token = ?) ORDER BY id LIMIT ?");
    q.bind(1, id).bind(2, token).bind(3, static_cast<std::int64_t>(limit));
    while (q.step()) found.push_back({q.number(0), q.text(1), q.text(2)});
    return found;
}

bool LiveOpsStore::addEvent(const StoredEvent& event, const std::string& receivedAt) {
    std::lock_guard lock(mutex_);
    SqlStatement insert(db_, "INSERT OR IGNORE INTO events (id, device, service, name, day, body, received) VALUES (?, ?, ?, ?, ?, ?, ?)");
    insert.bind(1, event.id).bind(2, event.device).bind(3, event.service).bind(4, event.name).bind(5, event.day).bind(6, event.body).bind(7, receivedAt);
    insert.run();
    // A repeated id is ignored and changes no row, so an upload sent again answers false and is
    // not counted twice.
    return insert.changes() > 0;
}

std::vector<LiveOpsStore::Count> LiveOpsStore::eventsByName(const std::string& firstDay) const {
    std::lock_guard lock(mutex_);
    std::vector<Count> counts;
    // Days are compared as text, which follows the calendar only because they are written
    // YYYY-MM-DD. Names with equal counts are ordered by name, so the list is stable.
    SqlStatement q(db_, "SELECT name, COUNT(*) AS n FROM events WHERE day >= ? GROUP BY name ORDER BY n DESC, name");
    q.bind(1, firstDay);
    while (q.step()) counts.push_back({q.text(0), q.number(1)});
    return counts;
}

std::vector<LiveOpsStore::Count> LiveOpsStore::eventsByDay(const std::string& firstDay) const {
    std::lock_guard lock(mutex_);
    std::vector<Count> counts;
    // Days without events produce no row, so the result can have gaps.
    SqlStatement q(db_, "SELECT day, COUNT(*) FROM events WHERE day >= ? GROUP BY day ORDER BY day");
    q.bind(1, firstDay);
    while (q.step()) counts.push_back({q.text(0), q.number(1)});
    return counts;
}

std::vector<LiveOpsStore::Count> LiveOpsStore::devicesPerName(const std::string& prefix) const {
    std::lock_guard lock(mutex_);
    std::vector<Count> counts;
    // Compares the leading characters instead of using LIKE, so "_" and "%" in the prefix are
    // literal and case matters: "ab_" finds "ab_x" but not "abcx". ?1 is bound once and used
    // twice. No order is requested.
    SqlStatement q(db_, "SELECT name, COUNT(DISTINCT device) FROM events WHERE substr(name, 1, length(?1)) = ?1 GROUP BY name");
    q.bind(1, prefix);
    while (q.step()) counts.push_back({q.text(0), q.number(1)});
    return counts;
}

long long LiveOpsStore::eventCount() const {
    std::lock_guard lock(mutex_);
    SqlStatement q(db_, "SELECT COUNT(*) FROM events");
    // COUNT without GROUP BY yields one row even for an empty table.
    q.step();
    return q.number(0);
}

std::optional<std::string> LiveOpsStore::setting(const std::string& name) const {
    std::lock_guard lock(mutex_);
    SqlStatement q(db_, "SELECT value FROM settings WHERE name = ?");
    q.bind(1, name);
    if (!q.step()) return std::nullopt;
    return q.text(0);
}

void LiveOpsStore::setSetting(const std::string& name, const std::string& text) {
    std::lock_guard lock(mutex_);
    SqlStatement(db_, "INSERT INTO settings (name, value) VALUES (?, ?) ON CONFLICT (name) DO UPDATE SET value = excluded.value")
        .bind(1, name).bind(2, text).run();
}

}  // namespace busrun::liveops
