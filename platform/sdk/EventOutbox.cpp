/*
 * Queues events as rows of one SQLite table, whose growing seq gives the order of sending. add()
 * stamps an id into the event and stores the row, oldest() reads from the front and leaves
 * readable rows in place, and remove() deletes by id once the caller has its acknowledgement. When
 * the file cannot be opened the constructor falls back to an in-memory database, so the other
 * methods run the same statements on either.
 */
#include "platform/sdk/EventOutbox.h"

#include <sqlite3.h>

#include <cinttypes>
#include <cstdio>
#include <optional>
#include <random>

#include "platform/JsonRead.h"
#include "platform/Log.h"

namespace busrun {
namespace {

constexpr const char* kInMemory = ":memory:";
// How long a statement waits for a lock held by another connection before it fails.
constexpr int kBusyTimeoutMs = 2000;
// AUTOINCREMENT never hands out a seq twice, so ordering by it stays the order of insertion even
// after the newest rows are deleted. UNIQUE also gives id an index, which the deletes by id use.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS outbox(seq INTEGER PRIMARY KEY AUTOINCREMENT, id TEXT NOT NULL UNIQUE, event TEXT NOT NULL)";

// Finalizes a statement however the function using it returns.
class Statement {
public:
    // A failed prepare leaves stmt_ null, which the bool conversion exposes; sqlite3_finalize
    // ignores null, so the destructor needs no check.
    Statement(sqlite3* db, const char* sql) {
        if (db) sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return stmt_; }
    explicit operator bool() const { return stmt_ != nullptr; }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// Takes the length from SQLite rather than from a terminator, so text with a zero byte inside is
// kept whole. A NULL column reads as empty text.
std::string columnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    if (!text) return {};
    return {text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column))};
}

// SQLITE_TRANSIENT makes SQLite copy the text, so the string need not live until the statement
// runs.
void bindText(sqlite3_stmt* stmt, int index, const std::string& text) {
    sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

sqlite3* openDatabase(const std::string& name, std::string& reason) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        // Every commit reaches the disk before it returns: an event the game
        // has handed over survives a crash or a power cut.
        rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr);
    }
    if (rc == SQLITE_OK) return db;
    // SQLite usually gives a handle even when the open fails; it holds the message, which must be
    // copied before the close.
    reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close(db);
    return nullptr;
}

}  // namespace

EventOutbox::EventOutbox(const std::filesystem::path& file, Log* log, std::size_t capacity)
    : log_(log), capacity_(capacity), file_(file) {
    std::string reason;
    if (!file.empty()) db_ = openDatabase(file.string(), reason);
    if (db_) return;
    if (!file.empty())
        report("Cannot open the event outbox " + file.string() + " (" + reason +
               "); events wait in memory only and a crash loses them.");
    // An empty path arrives here without a log line, since memory is what the caller asked for.
    db_ = openDatabase(kInMemory, reason);
}

EventOutbox::~EventOutbox() { sqlite3_close(db_); }

void EventOutbox::report(const std::string& line) const {
    if (log_) log_->line(line);
}

// Two 64-bit draws, each padded to 16 hex digits, make 32 digits, and the buffer has one more byte
// for the terminator. The engine is seeded once and shared by all callers.
std::string EventOutbox::newId() {
    static std::random_device device;
    static std::mt19937_64 engine((static_cast<std::uint64_t>(device()) << 32) ^ device());
    char text[33];
    std::snprintf(text, sizeof text, "%016" PRIx64 "%016" PRIx64, static_cast<std::uint64_t>(engine()),
                  static_cast<std::uint64_t>(engine()));
    return text;
}

std::string EventOutbox::add(nlohmann::json event) {
    // With a capacity of 3, the third event finds two rows and is stored; the fourth finds three
    // and is refused.
    if (size() >= capacity_) {
        if (!fullReported_)
            report("Event outbox full (" + std::to_string(capacity_) +
                   " events waiting for the server); new events are dropped until the server takes some.");
        fullReported_ = true;
        return {};
    }
    // Having room again re-arms the message, so the next time the outbox fills up is logged too.
    fullReported_ = false;
    const std::string id = newId();
    event["id"] = id;
    // Throws on text that is not UTF-8, before anything is stored.
    const std::string text = event.dump();
    Statement insert(db_, "INSERT INTO outbox(id, event) VALUES(?1, ?2)");
    if (insert) {
        bindText(insert.get(), 1, id);
        bindText(insert.get(), 2, text);
    }
    // Outside an explicit transaction the insert commits by itself, so SQLITE_DONE means the row
    // is stored.
    if (!insert || sqlite3_step(insert.get()) != SQLITE_DONE) {
        if (!failureReported_) report("Cannot write the event outbox: " + std::string(sqlite3_errmsg(db_)));
        failureReported_ = true;
        return {};
    }
    failureReported_ = false;
    return id;
}

// Keeps reading until count events are found or no damaged row was met. With count 3 and rows A,
// bad, C, D, the first pass yields A and C and removes the bad row; the second asks for one row at
// offset 2 and gets D.
std::vector<EventOutbox::Entry> EventOutbox::oldest(std::size_t count) {
    std::vector<Entry> entries;
    // A row that no longer reads as an event can never be sent: it leaves
    // the file, so the rows behind it still go out.
    for (;;) {
        std::vector<std::string> damaged;
        {
            // The inner block finalizes this select before remove() changes the table it reads.
            Statement select(db_, "SELECT id, event FROM outbox ORDER BY seq LIMIT ?1 OFFSET ?2");
            if (!select) return entries;
            sqlite3_bind_int64(select.get(), 1, static_cast<sqlite3_int64>(count - entries.size()));
            sqlite3_bind_int64(select.get(), 2, static_cast<sqlite3_int64>(entries.size()));
            while (sqlite3_step(select.get()) == SQLITE_ROW) {
                std::string id = columnText(select.get(), 0);
                JsonReadFailure failure;
                std::optional<nlohmann::json> event = readJson(columnText(select.get(), 1), "the event outbox", failure);
                if (event && event->is_object()) {
                    entries.push_back({std::move(id), std::move(*event)});
                    continue;
                }
                report("Dropped a damaged event from the outbox: " +
                       (event ? std::string("the row is not a JSON object") : failure.message));
                damaged.push_back(std::move(id));
            }
        }
        if (damaged.empty() || entries.size() >= count) return entries;
        const std::size_t before = size();
        remove(damaged);
        // If the damaged rows could not be deleted, another pass would read them again without
        // end, so it settles for what it has.
        if (size() >= before) return entries;
    }
}

void EventOutbox::remove(const std::vector<std::string>& ids) {
    if (ids.empty()) return;
    // One transaction: a crash removes the whole batch or none of it.
    sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    Statement erase(db_, "DELETE FROM outbox WHERE id = ?1");
    for (const std::string& id : ids) {
        if (!erase) break;
        bindText(erase.get(), 1, id);
        sqlite3_step(erase.get());
        // The reset lets the one prepared statement be bound and run again for the next id.
        sqlite3_reset(erase.get());
    }
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        report("Cannot remove acknowledged events from the outbox: " + std::string(sqlite3_errmsg(db_)) +
               "; the server will see them again and recognise them by their ids.");
        // A failed COMMIT can leave the transaction open; later inserts would then join it instead
        // of committing by themselves.
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

std::size_t EventOutbox::size() const {
    Statement count(db_, "SELECT COUNT(*) FROM outbox");
    if (!count || sqlite3_step(count.get()) != SQLITE_ROW) return 0;
    return static_cast<std::size_t>(sqlite3_column_int64(count.get(), 0));
}

}  // namespace busrun
