// The saved settings as the whole game meets them: a data folder prepared
// beforehand, the game set up on it as the command line does, and the
// scenario language reading what it loaded.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "TempFolder.h"
#include "app/GameOptions.h"
#include "app/ScenarioRunner.h"
#include "platform/Runtime.h"
#include "platform/SavedSettings.h"

namespace busrun {
namespace {
namespace fs = std::filesystem;

void execOn(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

struct GameRun {
    int status;
    std::string out, err;
};

GameRun playOn(const fs::path& dataDir, const std::string& script) {
    Runtime runtime;
    GameOptions options;
    options.headless = true;
    options.dataDir = dataDir;
    setUpGame(runtime, options);
    std::ostringstream out, err;
    ScenarioRunner runner(runtime, out, err);
    std::istringstream in(script);
    const int status = runner.run(in);
    return {status, out.str(), err.str()};
}

// A flipped bit inside a text leaves bytes that are not UTF-8; the tools
// that print the settings go on as if the key were missing.
TEST(SavedSettingsInGame, DumpAndPrintGoOnOverStoredTextThatIsNotUtf8) {
    testkit::TempFolder tmp;
    const fs::path dir = tmp.path() / "data";
    ASSERT_EQ(playOn(dir, "prefs text SetText \"Harbour\"\nprefs int TotalCash 40\n").status, 0);
    execOn(dir / SavedSettings::kFileName,
           "UPDATE settings SET value = CAST(x'48a172626f7572' AS TEXT) WHERE key = 'SetText'");

    const GameRun run = playOn(dir, "dump\nprint prefs SetText\nprint log-all\nexpect prefs TotalCash == 40\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find(R"({"expr":"prefs SetText","value":null})"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(R"(the stored text of \"SetText\" is not valid UTF-8)"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace busrun
