#include "platform/SavedSettings.h"

#include "platform/Log.h"
#include "platform/sdk/SettingReaders.h"

#include <sqlite3.h>

#include <ctime>
#include <limits>
#include <ostream>
#include <string_view>
#include <system_error>
#include <utility>

namespace busrun {
namespace fs = std::filesystem;

namespace {

// A second copy of the game may hold the write lock for a moment; waiting
// longer than this would stall a frame, and the next save retries anyway.
constexpr int kBusyTimeoutMs = 100;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY, value NOT NULL)";

// A file that opens but is not a settings file is handled like a damaged one.
constexpr int kNotASettingsFile = SQLITE_CORRUPT;

bool isDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Finalizes a one-off statement however the function using it returns.
class Statement {
public:
    Statement() = default;
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    int prepare(sqlite3* db, const char* sql) { return sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

std::string columnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    if (!text) return {};
    return {text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column))};
}

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
// Damage inside a text (a flipped bit) passes SQLite's own check, and text
// that is not UTF-8 would stop every tool that prints the settings.
bool validUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        int length = 0;
        unsigned char low = 0x80, high = 0xBF;  // the bounds of the second byte
        if (lead >= 0xC2 && lead <= 0xDF) length = 2;
        else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        if (text.size() - i < static_cast<std::size_t>(length)) return false;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) return false;
        }
        i += static_cast<std::size_t>(length);
    }
    return true;
}

// A key as a log line shows it: itself when it is text, else its bytes.
std::string shownKey(const std::string& key) {
    return validUtf8(key) ? "\"" + key + "\"" : "of bytes " + sdk::printable(key);
}

int fail(sqlite3* db, int rc, std::string& reason) {
    reason = sqlite3_errmsg(db);
    return rc;
}

int exec(sqlite3* db, const char* sql, std::string& reason) {
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    return rc == SQLITE_OK ? rc : fail(db, rc, reason);
}

// Steps a cached statement to its end and readies it for the next save.
int run(sqlite3_stmt* stmt) {
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int bindText(sqlite3_stmt* stmt, int index, const std::string& text) {
    // The text outlives the step: it stays in pending_ until the commit.
    return sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

int bindValue(sqlite3_stmt* stmt, int index, const SavedSettings::Value& value) {
    if (const auto* number = std::get_if<std::int32_t>(&value)) return sqlite3_bind_int(stmt, index, *number);
    return bindText(stmt, index, std::get<std::string>(value));
}

// One line for the log, however many problems the check lists.
int quickCheck(sqlite3* db, std::string& reason) {
    Statement check;
    int rc = check.prepare(db, "PRAGMA quick_check(3)");
    if (rc != SQLITE_OK) return fail(db, rc, reason);
    std::string findings;
    while ((rc = sqlite3_step(check.get())) == SQLITE_ROW) {
        const std::string row = columnText(check.get(), 0);
        if (row == "ok") return SQLITE_OK;
        for (const char c : row) findings += c == '\n' ? ' ' : c;
        findings += "; ";
    }
    if (rc != SQLITE_DONE) return fail(db, rc, reason);
    findings.resize(findings.size() >= 2 ? findings.size() - 2 : 0);
    reason = "the integrity check found: " + findings;
    return kNotASettingsFile;
}

// An empty database is fine (a fresh file); anything else must hold our table.
int checkShape(sqlite3* db, bool& hasTable, std::string& reason) {
    Statement columns;
    int rc = columns.prepare(db, "SELECT name, pk FROM pragma_table_info('settings') ORDER BY cid");
    if (rc != SQLITE_OK) return fail(db, rc, reason);
    std::vector<std::pair<std::string, int>> found;
    while ((rc = sqlite3_step(columns.get())) == SQLITE_ROW)
        found.emplace_back(columnText(columns.get(), 0), sqlite3_column_int(columns.get(), 1));
    if (rc != SQLITE_DONE) return fail(db, rc, reason);

    hasTable = !found.empty();
    if (hasTable) {
        const std::vector<std::pair<std::string, int>> expected{{"key", 1}, {"value", 0}};
        if (found == expected) return SQLITE_OK;
        reason = "its settings table has other columns than key and value";
        return kNotASettingsFile;
    }
    Statement tables;
    rc = tables.prepare(db, "SELECT count(*) FROM sqlite_master");
    if (rc != SQLITE_OK) return fail(db, rc, reason);
    if ((rc = sqlite3_step(tables.get())) != SQLITE_ROW) return fail(db, rc, reason);
    if (sqlite3_column_int(tables.get(), 0) == 0) return SQLITE_OK;
    reason = "it is a database of something else, with no settings table";
    return kNotASettingsFile;
}

// WAL with synchronous=NORMAL: a killed game never loses or tears a
// committed save, and a save costs no flush to the disk. The empty write
// transaction proves early that this session can save at all.
int makeWritable(sqlite3* db, std::string& reason) {
    // SQLite opens a file it may not write read-only, and a transaction that
    // writes nothing would not find out.
    if (sqlite3_db_readonly(db, "main") == 1) {
        reason = "the settings file is read-only";
        return SQLITE_READONLY;
    }
    int rc = exec(db, "PRAGMA journal_mode=WAL", reason);
    if (rc == SQLITE_OK) rc = exec(db, "PRAGMA synchronous=NORMAL", reason);
    if (rc == SQLITE_OK) rc = exec(db, "BEGIN IMMEDIATE", reason);
    if (rc != SQLITE_OK) return rc;
    rc = exec(db, kCreateTable, reason);
    if (rc == SQLITE_OK) rc = exec(db, "COMMIT", reason);
    if (rc != SQLITE_OK && !sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return rc;
}

std::string utcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32] = {};
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%S", &utc);
    return text;
}

fs::path withSuffix(fs::path path, const std::string& suffix) {
    path += suffix;
    return path;
}

// The path as an SQLite file: URI, with the characters that URIs reserve escaped.
std::string uriPath(const fs::path& file) {
    std::string uri;
    for (const char c : file.string()) {
        if (c == '%' || c == '?' || c == '#') {
            static constexpr char kHex[] = "0123456789ABCDEF";
            uri += '%';
            uri += kHex[static_cast<unsigned char>(c) >> 4];
            uri += kHex[static_cast<unsigned char>(c) & 0xF];
        } else {
            uri += c;
        }
    }
    return uri;
}

// Saves committed but not yet folded into the file wait in its -wal file.
bool holdsWal(const fs::path& file) {
    std::error_code ec;
    const auto size = fs::file_size(withSuffix(file, "-wal"), ec);
    return !ec && size > 0;
}

bool taken(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec)) || fs::exists(fs::symlink_status(withSuffix(path, "-wal"), ec));
}

// Never overwrites an earlier damaged file: each one is kept for a look.
fs::path freeBadName(const fs::path& file) {
    const fs::path base = withSuffix(file, ".bad-" + utcStamp());
    fs::path candidate = base;
    for (int n = 2; taken(candidate); ++n) candidate = withSuffix(base, "-" + std::to_string(n));
    return candidate;
}

template <class T>
bool alreadyHolds(const SavedSettings::Values& values, const std::string& key, const T& value) {
    const auto found = values.find(key);
    if (found == values.end()) return false;
    const T* held = std::get_if<T>(&found->second);
    return held && *held == value;
}

}  // namespace

SavedSettings::SavedSettings(Log& log) : log_(log) {}

bool SavedSettings::runFromMemory(const fs::path& dir, const std::string& reason) {
    setProblem("cannot write to " + dir.string() + " (" + reason + ")");
    log_.line("Saved settings: " + problem_ + "; this session's settings are kept in memory only and will not be saved.");
    return false;
}

// Shown on screen: a folder's name that is not text shows its bytes.
void SavedSettings::setProblem(const std::string& why) { problem_ = validUtf8(why) ? why : sdk::printable(why); }

void SavedSettings::tell(const std::string& line) {
    log_.line(line);
    if (report_) *report_ << "busrun: " << line << '\n' << std::flush;
}

SavedSettings::~SavedSettings() {
    save();
    closeDb();
}

bool SavedSettings::open(const fs::path& dataDir) {
    if (db_) {
        save();
        closeDb();
    }
    values_.clear();
    pending_.clear();
    reportedWriteFailure_ = false;
    problem_.clear();
    file_ = dataDir / kFileName;

    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec) return runFromMemory(dataDir, ec.message());

    std::string reason;
    int rc = openFile(file_, reason);
    if (rc == SQLITE_OK) return true;
    if (!isDamage(rc)) {
        if (!read_ && fs::is_regular_file(file_, ec)) readWithoutWriting(file_);
        return runFromMemory(dataDir, reason);
    }
    if (!moveAside(file_, reason)) return false;
    rc = openFile(file_, reason);
    if (rc == SQLITE_OK) return true;
    return runFromMemory(dataDir, reason);
}

int SavedSettings::dropDb(int code) {
    if (isDamage(code)) values_.clear();
    closeDb();
    return code;
}

int SavedSettings::readFile(const std::string& name, int flags, std::string& reason) {
    read_ = false;
    int rc = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        if (db_) fail(db_, rc, reason);
        else reason = sqlite3_errstr(rc);
        return dropDb(rc);
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // Until the file proves sound, closing must not fold the -wal file into
    // it: a damaged file is kept exactly as it was found.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    bool hasTable = false;
    if ((rc = quickCheck(db_, reason)) != SQLITE_OK) return dropDb(rc);
    if ((rc = checkShape(db_, hasTable, reason)) != SQLITE_OK) return dropDb(rc);
    if (hasTable && (rc = loadAll(reason)) != SQLITE_OK) return dropDb(rc);
    read_ = true;
    return SQLITE_OK;
}

int SavedSettings::openFile(const fs::path& file, std::string& reason) {
    int rc = readFile(file.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, reason);
    if (rc != SQLITE_OK) return rc;
    // A file that reads but cannot be written keeps its values for this session.
    if ((rc = makeWritable(db_, reason)) != SQLITE_OK) return dropDb(rc);
    if ((rc = prepareStatements(reason)) != SQLITE_OK) return dropDb(rc);

    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return SQLITE_OK;
}

// In a folder the game cannot write, SQLite cannot make the file it shares
// between readers (-shm) and refuses even to read, unless told the file is
// read-only; and when nothing waits beside it in a -wal file, that the file
// cannot change at all.
void SavedSettings::readWithoutWriting(const fs::path& file) {
    const std::string uri = "file:" + uriPath(file);
    constexpr int kFlags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
    std::string reason;
    int rc = readFile(uri + "?mode=ro", kFlags, reason);
    if (rc != SQLITE_OK && !isDamage(rc) && !holdsWal(file)) rc = readFile(uri + "?immutable=1", kFlags, reason);
    closeDb();
    if (rc == SQLITE_OK)
        log_.line("Saved settings: " + file.string() + " was read, but cannot be written.");
    else
        log_.line("Saved settings: " + file.string() + " cannot be read either (" + reason + ").");
}

int SavedSettings::loadAll(std::string& reason) {
    Statement rows;
    int rc = rows.prepare(db_, "SELECT key, value FROM settings");
    if (rc != SQLITE_OK) return fail(db_, rc, reason);
    while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
        sqlite3_stmt* row = rows.get();
        // Types first: reading a column as text or number converts it.
        const int keyType = sqlite3_column_type(row, 0);
        const int type = sqlite3_column_type(row, 1);
        if (keyType != SQLITE_TEXT) {
            log_.line("Saved settings: a row whose key is not a text was ignored and left in the file.");
            continue;
        }
        std::string key = columnText(row, 0);
        if (!validUtf8(key)) {
            log_.line("Saved settings: a key " + shownKey(key) +
                      " is not valid UTF-8 text; the row is ignored and left in the file.");
            continue;
        }
        if (type == SQLITE_TEXT) {
            std::string text = columnText(row, 1);
            if (validUtf8(text)) {
                values_[std::move(key)] = std::move(text);
                continue;
            }
            log_.line("Saved settings: the stored text of " + shownKey(key) +
                      " is not valid UTF-8; the key is ignored and left in the file.");
            continue;
        }
        const sqlite3_int64 number = type == SQLITE_INTEGER ? sqlite3_column_int64(row, 1) : 0;
        if (type == SQLITE_INTEGER && number >= std::numeric_limits<std::int32_t>::min() &&
            number <= std::numeric_limits<std::int32_t>::max()) {
            values_[std::move(key)] = static_cast<std::int32_t>(number);
            continue;
        }
        const std::string what = type == SQLITE_INTEGER ? "the number " + std::to_string(number) + " is out of range"
                                 : type == SQLITE_FLOAT ? "it holds a fraction"
                                                        : "it holds raw bytes";
        log_.line("Saved settings: the stored value of " + shownKey(key) +
                  " is neither a whole number nor a text (" + what + "); the key is ignored and left in the file.");
    }
    if (rc == SQLITE_DONE) return SQLITE_OK;
    // Half a load would mix old and missing values.
    values_.clear();
    return fail(db_, rc, reason);
}

int SavedSettings::prepareStatements(std::string& reason) {
    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&begin_, "BEGIN IMMEDIATE"},
        {&commit_, "COMMIT"},
        {&rollback_, "ROLLBACK"},
        {&upsert_, "INSERT INTO settings(key, value) VALUES(?1, ?2) "
                   "ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
        {&delete_, "DELETE FROM settings WHERE key = ?1"},
        {&syncFull_, "PRAGMA synchronous=FULL"},
        {&syncLazy_, "PRAGMA synchronous=NORMAL"},
    };
    for (const auto& [stmt, sql] : statements) {
        const int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
        if (rc != SQLITE_OK) return fail(db_, rc, reason);
    }
    return SQLITE_OK;
}

bool SavedSettings::moveAside(const fs::path& file, const std::string& why) {
    const fs::path target = freeBadName(file);
    const std::string damaged = "Saved settings: " + file.string() + " is not a readable settings file (" + why + ")";
    std::error_code ec;
    fs::rename(file, target, ec);
    // The -wal file belongs to the damaged file; left behind, it would be
    // replayed into the fresh one.
    for (const char* side : {"-wal", "-shm"}) {
        const fs::path from = withSuffix(file, side);
        std::error_code missing;
        if (!ec && fs::exists(fs::symlink_status(from, missing))) fs::rename(from, withSuffix(target, side), ec);
    }
    if (ec) {
        setProblem("cannot move the damaged " + file.string() + " aside (" + ec.message() + ")");
        log_.line(damaged + " and could not be moved aside (" + ec.message() +
                  "); this session's settings are kept in memory only and will not be saved.");
        return false;
    }
    log_.line(damaged + "; it was moved to " + target.string() + " and the game starts with fresh settings.");
    return true;
}

void SavedSettings::closeDb() {
    for (sqlite3_stmt** stmt : {&begin_, &commit_, &rollback_, &upsert_, &delete_, &syncFull_, &syncLazy_}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

std::int32_t SavedSettings::getInt(const std::string& key, std::int32_t fallback) const {
    const auto found = values_.find(key);
    if (found == values_.end()) return fallback;
    const auto* number = std::get_if<std::int32_t>(&found->second);
    return number ? *number : fallback;
}

std::string SavedSettings::getString(const std::string& key, const std::string& fallback) const {
    const auto found = values_.find(key);
    if (found == values_.end()) return fallback;
    const auto* text = std::get_if<std::string>(&found->second);
    return text ? *text : fallback;
}

bool SavedSettings::hasKey(const std::string& key) const { return values_.contains(key); }

void SavedSettings::setInt(const std::string& key, std::int32_t value) {
    // The game sets many values every frame; only real changes cost a save.
    if (alreadyHolds(values_, key, value)) return;
    values_[key] = value;
    pending_[key] = Value{value};
}

void SavedSettings::setString(const std::string& key, const std::string& value) {
    if (alreadyHolds(values_, key, value)) return;
    values_[key] = value;
    pending_[key] = Value{value};
}

void SavedSettings::deleteKey(const std::string& key) {
    // Recorded even for a key not in memory: the file may hold a row that
    // was ignored on loading, and a tool deleting it means it.
    values_.erase(key);
    pending_[key] = std::nullopt;
}

void SavedSettings::save() {
    if (!db_ || pending_.empty()) return;
    std::string reason;
    if (writePending(reason) != SQLITE_OK) {
        setProblem(reason);
        if (!reportedWriteFailure_)
            tell("Saved settings: could not save to " + file_.string() + " (" + reason +
                 "); the changes are kept in memory and saving is retried.");
        reportedWriteFailure_ = true;
        return;
    }
    pending_.clear();
    problem_.clear();
    if (reportedWriteFailure_) tell("Saved settings: saving to " + file_.string() + " works again.");
    reportedWriteFailure_ = false;
}

int SavedSettings::writePending(std::string& reason) {
    // With the folder deleted or renamed, SQLite would go on committing into
    // a file nobody can reach again, and the changes would be lost unseen.
    int moved = 0;
    if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved) {
        reason = "the settings file was deleted or moved while the game ran";
        return SQLITE_READONLY_DBMOVED;
    }
    // With synchronous=FULL the commit syncs the -wal file, and with it
    // every lazy commit before it.
    if (!pendingLasts()) return writeTransaction(reason);
    int rc = run(syncFull_);
    if (rc != SQLITE_OK) return fail(db_, rc, reason);
    rc = writeTransaction(reason);
    run(syncLazy_);
    return rc;
}

bool SavedSettings::pendingLasts() const {
    if (!isLasting_) return false;
    for (const auto& entry : pending_)
        if (isLasting_(entry.first)) return true;
    return false;
}

int SavedSettings::writeTransaction(std::string& reason) {
    int rc = run(begin_);
    if (rc != SQLITE_OK) return fail(db_, rc, reason);
    for (const auto& [key, value] : pending_) {
        sqlite3_stmt* stmt = value ? upsert_ : delete_;
        rc = bindText(stmt, 1, key);
        if (rc == SQLITE_OK && value) rc = bindValue(stmt, 2, *value);
        if (rc == SQLITE_OK) rc = run(stmt);
        if (rc != SQLITE_OK) break;
    }
    if (rc == SQLITE_OK) rc = run(commit_);
    if (rc == SQLITE_OK) return rc;
    fail(db_, rc, reason);
    if (!sqlite3_get_autocommit(db_)) run(rollback_);
    return rc;
}

}  // namespace busrun
