#include "app/SaveScenarioCommands.h"

#include <sqlite3.h>

#include <stdexcept>

#include "platform/Runtime.h"
#include "platform/SavedSettings.h"

namespace busrun::scenario {
namespace {

// A second connection to the settings file installs triggers that fail
// every write to the settings table, in the words SQLite uses for a full
// disk; the game's own connection meets them at its next save.
constexpr const char* kRefuse =
    "CREATE TRIGGER IF NOT EXISTS refuse_insert BEFORE INSERT ON settings "
    "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END;"
    "CREATE TRIGGER IF NOT EXISTS refuse_update BEFORE UPDATE ON settings "
    "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END;"
    "CREATE TRIGGER IF NOT EXISTS refuse_delete BEFORE DELETE ON settings "
    "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END;";
constexpr const char* kAccept =
    "DROP TRIGGER IF EXISTS refuse_insert; DROP TRIGGER IF EXISTS refuse_update; "
    "DROP TRIGGER IF EXISTS refuse_delete;";

void execOnFile(const SavedSettings& settings, const char* sql) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(settings.file().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    const std::string message = rc == SQLITE_OK ? "" : (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    sqlite3_close(db);
    if (rc != SQLITE_OK) throw std::invalid_argument("saves: " + settings.file().string() + ": " + message);
}

}  // namespace

void savesCommand(Runtime& runtime, const std::vector<std::string>& w) {
    const bool refuse = w.size() == 2 && w[1] == "refuse";
    if (!refuse && !(w.size() == 2 && w[1] == "accept")) throw std::invalid_argument("saves refuse|accept");
    if (!runtime.settings().persistent()) throw std::invalid_argument("saves: the saved settings have no file");
    execOnFile(runtime.settings(), refuse ? kRefuse : kAccept);
}

}  // namespace busrun::scenario
