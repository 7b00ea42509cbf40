/*
 * Tests the settings store against real files: values are set through one store, read back through
 * a second one or through a direct SQLite connection, and compared with the log. Stores in a test
 * usually sit in their own block, because closing a store also writes its pending changes and
 * several tests reopen the file without calling save(). The parameterized groups prepare a damaged
 * file, an unusable folder or read-only permissions first and then run the same checks on each.
 * Failing saves are provoked from the direct connection, by holding the write lock or by triggers
 * that abort a write.
 */
#include "platform/SavedSettings.h"

#include "platform/Log.h"

#include <gtest/gtest.h>

#include "TempFolder.h"
#include <sqlite3.h>
#include <grp.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <limits>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace busrun {
namespace {
namespace fs = std::filesystem;

// Fragments of the store's log lines, which countLines searches for. Rewording a message in the
// store means changing its fragment here too, or the counts drop to 0.
constexpr std::string_view kMovedAside = "is not a readable settings file";
constexpr std::string_view kMemoryOnly = "kept in memory only";
constexpr std::string_view kSaveFailed = "could not save";

using TempFolder = testkit::TempFolder;

// Reads in binary so that files compare byte for byte. A file that cannot be opened gives an empty
// string, so a caller who must tell missing from empty asks fs::exists first.
std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Opening for both reading and writing keeps what the file already holds, so a write at an offset
// replaces only those bytes. That open fails on a file that does not exist yet, and the second one
// creates it. Writing over a longer file does not shorten it.
void writeBytes(const fs::path& file, const std::string& bytes, std::streamoff at = 0) {
    std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
    if (!out) out.open(file, std::ios::binary | std::ios::out);
    out.seekp(at);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << file;
}

// Gives each parameterized test its case name instead of a number. GoogleTest accepts only
// letters, digits and underscores here, and the names within one suite must differ.
template <class Case>
std::string caseName(const testing::TestParamInfo<Case>& test) {
    return test.param.name;
}

// Counts lines, not occurrences: a line holding the fragment twice still counts once.
int countLines(const Log& log, std::string_view part) {
    return static_cast<int>(std::count_if(log.all().begin(), log.all().end(),
                                          [&](const std::string& line) { return line.find(part) != line.npos; }));
}

// Files the store moved aside, without their -wal/-shm companions.
std::vector<fs::path> movedAsideFiles(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        // The companions of a moved file share its prefix, so without this one damaged store with
        // a -wal would count as two.
        const bool companion = name.ends_with("-wal") || name.ends_with("-shm");
        if (name.starts_with("settings.db.bad-") && !companion) found.push_back(entry.path());
    }
    // A directory iterator promises no order; sorting makes the result repeatable.
    std::sort(found.begin(), found.end());
    return found;
}

// Direct access to the file, for what the game itself never does.
class RawDb {
public:
    // Creates the file if it is missing, which the case of a foreign database relies on. SQLite
    // normally hands out a handle even when opening fails, so the error text can be read from it
    // and the destructor still closes it.
    explicit RawDb(const fs::path& file) {
        if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) ADD_FAILURE() << sqlite3_errmsg(db_);
    }
    ~RawDb() { sqlite3_close(db_); }
    // A copy would close the same handle a second time.
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    void exec(const std::string& sql) {
        EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql << ": " << sqlite3_errmsg(db_);
    }
    // The first column of the first row as text; "<none>" without a row.
    std::string query(const std::string& sql) {
        sqlite3_stmt* stmt = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK) << sql;
        std::string result = "<none>";
        if (sqlite3_step(stmt) == SQLITE_ROW) {
            // SQLite converts a number to text here, which is why the tests compare with strings
            // such as "80". The pointer dies with the statement, so the text is copied before
            // sqlite3_finalize.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            result = text ? text : "<null>";
        }
        sqlite3_finalize(stmt);
        return result;
    }
    sqlite3* get() const { return db_; }

private:
    sqlite3* db_ = nullptr;
};

// A real settings file of a few dozen pages, closed cleanly.
void writeSoundFile(const fs::path& file) {
    Log log;
    SavedSettings store(log);
    ASSERT_TRUE(store.open(file.parent_path()));
    // 300 texts of 500 bytes make 150000 bytes, at least 36 pages of 4096. Nothing calls save():
    // the values reach the file when the store is destroyed at the end of this function.
    for (int i = 0; i < 300; ++i) store.setString("key" + std::to_string(i), std::string(500, char('a' + i % 26)));
}

// Must match the page size of the files the store creates, or the overwrites below would straddle
// two pages. The KeyIndexOverwritten case compares it with what SQLite reports.
constexpr std::streamoff kPageSize = 4096;

// SQLite numbers pages from 1, so page 3 starts at (3 - 1) * 4096 = 8192. The file keeps its
// length as long as the page lies inside it.
void overwritePage(const fs::path& file, std::streamoff page) {
    writeBytes(file, std::string(kPageSize, '\x5a'), (page - 1) * kPageSize);
}

void overwriteMiddlePage(const fs::path& file) {
    const auto pages = static_cast<std::streamoff>(fs::file_size(file)) / kPageSize;
    // Makes sure the file really was filled, so that the middle page lies well away from the
    // header on page 1. A failure here leaves only this function; the test itself stops at its
    // HasFatalFailure check.
    ASSERT_GT(pages, 10);
    overwritePage(file, pages / 2);
}

// Each test gets a data folder that does not exist yet, so open() has to create it, and a test
// that plants a file first must create the folder itself. The log is shared by all stores of one
// test, so counts of log lines add up over every opening.
class SavedSettingsTest : public testing::Test {
protected:
    fs::path dir() const { return tmp_.path() / "data"; }
    fs::path file() const { return dir() / SavedSettings::kFileName; }

    Log log_;

private:
    TempFolder tmp_;
};

TEST_F(SavedSettingsTest, EveryValueSurvivesReopeningWithItsType) {
    // Covers both ends of the 32-bit range, an empty text beside an empty key, and text that would
    // break SQL put together by hand. The text with a NUL inside is given its length, 6 + 1 + 5 =
    // 12, since a plain literal would end at the NUL.
    const SavedSettings::Values values{
        {"zero", 0},
        {"one", 1},
        {"minus one", -1},
        {"lowest", std::numeric_limits<std::int32_t>::min()},
        {"highest", std::numeric_limits<std::int32_t>::max()},
        {"empty", std::string()},
        {"plain", std::string("Route 42")},
        {"unicode", std::string("Grüße aus Zürich, 東京行き 🚌")},
        {"quotes", std::string("it's \"the\" 'last' stop; DROP TABLE settings; --")},
        {"nul inside", std::string("before\0after", 12)},
        {"long", std::string(20000, 'x')},
        {"ключ with 'quote'", 7},
        {"", std::string("the empty key")},
    };
    {
        SavedSettings store(log_);
        ASSERT_TRUE(store.open(dir()));
        for (const auto& [key, value] : values) {
            if (const auto* number = std::get_if<std::int32_t>(&value)) store.setInt(key, *number);
            else store.setString(key, std::get<std::string>(value));
        }
        store.save();
    }
    SavedSettings reopened(log_);
    ASSERT_TRUE(reopened.open(dir()));
    // Comparing the whole map also catches keys that nobody set.
    EXPECT_EQ(reopened.values(), values);
    EXPECT_TRUE(log_.all().empty());

    RawDb raw(file());
    // Asks the file itself for the types: a number stored as text, or an empty text stored as
    // NULL, could still look right through the store.
    EXPECT_EQ(raw.query("SELECT typeof(value) FROM settings WHERE key = 'lowest'"), "integer");
    EXPECT_EQ(raw.query("SELECT typeof(value) FROM settings WHERE key = 'empty'"), "text");
}

TEST_F(SavedSettingsTest, MissingKeysReadAsFallbackAndReadingCreatesNothing) {
    SavedSettings store(log_);
    // Two levels are missing, so open() must create the parents as well.
    ASSERT_TRUE(store.open(dir() / "nested" / "deeper"));
    EXPECT_TRUE(store.persistent());
    EXPECT_EQ(store.getInt("volume", 7), 7);
    EXPECT_EQ(store.getInt("volume"), 0);
    EXPECT_EQ(store.getString("driver", "Ada"), "Ada");
    EXPECT_EQ(store.getString("driver"), "");
    EXPECT_FALSE(store.hasKey("volume"));
    EXPECT_TRUE(store.values().empty());
    EXPECT_FALSE(store.hasUnsavedChanges());
    // With nothing changed this must not leave a row behind, not even for the keys read above with
    // a fallback.
    store.save();

    RawDb raw(dir() / "nested" / "deeper" / SavedSettings::kFileName);
    EXPECT_EQ(raw.query("SELECT count(*) FROM settings"), "0");
}

TEST_F(SavedSettingsTest, AKeyOfTheOtherTypeReadsAsFallbackAcrossReopening) {
    {
        SavedSettings store(log_);
        ASSERT_TRUE(store.open(dir()));
        store.setInt("number", 5);
        store.setString("text", "5");
        // The later call replaces both value and type, so after reopening getInt gives its
        // fallback -3 and not the old 1.
        store.setInt("changes type", 1);
        store.setString("changes type", "now a text");
    }
    SavedSettings store(log_);
    ASSERT_TRUE(store.open(dir()));
    EXPECT_EQ(store.getString("number", "fallback"), "fallback");
    EXPECT_EQ(store.getInt("text", 9), 9);
    EXPECT_EQ(store.getInt("changes type", -3), -3);
    EXPECT_EQ(store.getString("changes type"), "now a text");
    EXPECT_TRUE(store.hasKey("number"));
    EXPECT_TRUE(store.hasKey("text"));
}

TEST_F(SavedSettingsTest, DeletionsPersistAndTheLastChangeOfAFrameWins) {
    {
        SavedSettings store(log_);
        ASSERT_TRUE(store.open(dir()));
        store.setInt("deleted", 1);
        store.setInt("deleted then set", 2);
        store.setInt("kept", 3);
        // Puts the first three keys on the disk, so that the deletions below have rows to remove.
        // Everything after this line is written together when the store closes.
        store.save();
        store.deleteKey("deleted");
        store.deleteKey("deleted then set");
        store.setInt("deleted then set", 4);
        // Set and deleted between two saves, this key must end up absent although the file never
        // held it.
        store.setInt("set then deleted", 5);
        store.deleteKey("set then deleted");
        EXPECT_FALSE(store.hasKey("deleted"));
    }
    SavedSettings store(log_);
    ASSERT_TRUE(store.open(dir()));
    const SavedSettings::Values expected{{"deleted then set", 4}, {"kept", 3}};
    EXPECT_EQ(store.values(), expected);
}

TEST_F(SavedSettingsTest, WritesAreVisibleAtOnceAndReachTheDiskOnlyAtTheEndOfTheFrame) {
    SavedSettings store(log_);
    ASSERT_TRUE(store.open(dir()));
    store.setInt("frame", 1);
    store.setString("route", "Harbour");
    EXPECT_EQ(store.getInt("frame"), 1);
    EXPECT_EQ(store.getString("route"), "Harbour");
    EXPECT_TRUE(store.hasUnsavedChanges());
    {
        // A second store on the same file sees only what has been committed, so it serves as a
        // look at the disk while the first store stays open.
        SavedSettings other(log_);
        ASSERT_TRUE(other.open(dir()));
        EXPECT_TRUE(other.values().empty());
    }
    store.endFrame();
    EXPECT_FALSE(store.hasUnsavedChanges());
    {
        SavedSettings other(log_);
        ASSERT_TRUE(other.open(dir()));
        EXPECT_EQ(other.getInt("frame"), 1);
        EXPECT_EQ(other.getString("route"), "Harbour");
    }
    // Setting what is already stored must not cost a save every frame.
    store.setInt("frame", 1);
    store.setString("route", "Harbour");
    EXPECT_FALSE(store.hasUnsavedChanges());
}

struct DamageCase {
    const char* name;
    // Leaves a damaged settings.db (and perhaps a -wal) in the folder.
    std::function<void(const fs::path& file)> damage;
};

// Runs the same test once for each way of damaging the file.
class DamagedFileTest : public SavedSettingsTest, public testing::WithParamInterface<DamageCase> {};

// The damaged file must survive byte for byte under its new name, together with its -wal if it had
// one, while a fresh file takes over its old place. The final reopening shows that the fresh file
// is sound: its value is read back and nothing is moved aside again.
TEST_P(DamagedFileTest, IsMovedAsideUnchangedAndTheStoreStartsFresh) {
    fs::create_directories(dir());
    GetParam().damage(file());
    // The damage helpers use ASSERT, which returns only from the helper; without this the test
    // would go on with a half-prepared file.
    if (HasFatalFailure()) return;
    const std::string mainBytes = readBytes(file());
    // The += operator appends to the file name itself, giving settings.db-wal, where / would name
    // a file inside a folder. The bytes are read before open(), which moves the files away.
    const bool hadWal = fs::exists(fs::path(file()) += "-wal");
    const std::string walBytes = hadWal ? readBytes(fs::path(file()) += "-wal") : "";
    {
        SavedSettings store(log_);
        ASSERT_TRUE(store.open(dir()));
        EXPECT_TRUE(store.persistent());
        EXPECT_TRUE(store.values().empty());
        store.setString("after", "fresh");
    }

    const auto moved = movedAsideFiles(dir());
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(readBytes(moved[0]), mainBytes);
    if (hadWal) {
        EXPECT_EQ(readBytes(fs::path(moved[0]) += "-wal"), walBytes);
    }
    // An ASSERT because the next line takes the first log entry, which must exist and must be the
    // message about the move.
    ASSERT_EQ(countLines(log_, kMovedAside), 1);
    const std::string& line = log_.all().front();
    EXPECT_NE(line.find(file().string()), line.npos) << line;
    EXPECT_NE(line.find(moved[0].string()), line.npos) << line;

    SavedSettings reopened(log_);
    ASSERT_TRUE(reopened.open(dir()));
    EXPECT_EQ(reopened.getString("after"), "fresh");
    EXPECT_EQ(reopened.values().size(), 1u);
    EXPECT_EQ(countLines(log_, kMovedAside), 1);
}

INSTANTIATE_TEST_SUITE_P(
    SavedSettings, DamagedFileTest,
    testing::Values(
        DamageCase{"GarbageBytes",
                   [](const fs::path& file) {
                       std::string bytes;
                       // A fixed pattern that is the same in each run: i = 0 gives 0, i = 1 gives
                       // 7919 % 251 = 138. At 5000 bytes it is longer than one page.
                       for (int i = 0; i < 5000; ++i) bytes += char(i * 7919 % 251);
                       writeBytes(file, bytes);
                   }},
        DamageCase{"GarbageWithAWalBeside",
                   [](const fs::path& file) {
                       writeBytes(file, "not a database at all, just words");
                       writeBytes(fs::path(file) += "-wal", std::string(3000, '\x01'));
                   }},
        DamageCase{"TruncatedDatabase",
                   [](const fs::path& file) {
                       writeSoundFile(file);
                       // The header page stays intact but the pages in the second half are gone,
                       // so looking at the start of the file is not enough to notice.
                       fs::resize_file(file, fs::file_size(file) / 2);
                   }},
        DamageCase{"PageInTheMiddleOverwritten",
                   [](const fs::path& file) {
                       writeSoundFile(file);
                       overwriteMiddlePage(file);
                   }},
        // Loading never reads the key index, but every later save would
        // trip over it; only the integrity check finds it in time.
        DamageCase{"KeyIndexOverwritten",
                   [](const fs::path& file) {
                       writeSoundFile(file);
                       std::string root;
                       {
                           // The inner block closes this connection before the page is
                           // overwritten, so SQLite is not holding the file open while its bytes
                           // change.
                           RawDb raw(file);
                           EXPECT_EQ(raw.query("PRAGMA page_size"), std::to_string(kPageSize));
                           root = raw.query("SELECT rootpage FROM sqlite_master WHERE type = 'index'");
                       }
                       ASSERT_NE(root, "<none>");
                       overwritePage(file, std::stoi(root));
                   }},
        DamageCase{"DamagedDatabaseWithCommittedFramesInItsWal",
                   [](const fs::path& file) {
                       writeSoundFile(file);
                       overwriteMiddlePage(file);
                       RawDb raw(file);
                       // The last connection to close normally folds the -wal into the main file
                       // and deletes it. Switching that off leaves the committed row in the -wal,
                       // so the test has a companion file to follow.
                       sqlite3_db_config(raw.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
                       raw.exec("INSERT INTO settings VALUES('zzz late', 1)");
                   }},
        DamageCase{"DatabaseOfSomethingElse",
                   [](const fs::path& file) {
                       // A perfectly valid SQLite file, yet without a settings table. The
                       // temporary connection closes at the end of this statement.
                       RawDb(file).exec("CREATE TABLE timetable(stop TEXT, minute INTEGER)");
                   }},
        DamageCase{"SettingsTableWithOtherColumns",
                   [](const fs::path& file) {
                       // The table has the right name, but no column called key, so checking for
                       // the table alone would not be enough.
                       RawDb(file).exec("CREATE TABLE settings(name TEXT PRIMARY KEY, value, changed)");
                   }}),
    caseName<DamageCase>);

TEST_F(SavedSettingsTest, ASecondDamagedFileDoesNotReplaceTheFirst) {
    fs::create_directories(dir());
    const std::string bytes[] = {"first broken file", "second broken file"};
    for (const std::string& garbage : bytes) {
        writeBytes(file(), garbage);
        {
            SavedSettings store(log_);
            ASSERT_TRUE(store.open(dir()));
        }
        // Removes the fresh database the store has just made. Otherwise the second garbage text
        // would overwrite only its first bytes instead of being the whole file.
        fs::remove(file());
    }
    const auto moved = movedAsideFiles(dir());
    ASSERT_EQ(moved.size(), 2u);
    // The contents are sorted too, because the names of the moved files need not follow the order
    // in which they were damaged.
    std::vector<std::string> kept{readBytes(moved[0]), readBytes(moved[1])};
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, std::vector<std::string>(std::begin(bytes), std::end(bytes)));
}

TEST_F(SavedSettingsTest, AnEmptyFileIsAFreshStoreNotADamagedOne) {
    fs::create_directories(dir());
    // Creates a file of zero bytes, which SQLite takes for a new, empty database.
    writeBytes(file(), "");
    SavedSettings store(log_);
    ASSERT_TRUE(store.open(dir()));
    EXPECT_TRUE(movedAsideFiles(dir()).empty());
    EXPECT_TRUE(log_.all().empty());
}

TEST_F(SavedSettingsTest, RowsOfForeignTypesAreSkippedLoggedAndLeftInTheFile) {
    {
        SavedSettings store(log_);
        ASSERT_TRUE(store.open(dir()));
        store.setInt("good", 1);
    }
    struct Row {
        const char* key;
        const char* literal;
    };
    // None of these fits the two types the store knows: a fraction, a blob, and integers one above
    // the highest and one below the lowest 32-bit value.
    const Row rows[] = {
        {"fraction", "1.5"},
        {"bytes", "x'00ff'"},
        {"too large", "2147483648"},
        {"too small", "-2147483649"},
    };
    {
        RawDb raw(file());
        for (const Row& row : rows)
            raw.exec(std::string("INSERT INTO settings VALUES('") + row.key + "', " + row.literal + ")");
    }
    {
        SavedSettings store(log_);
        ASSERT_TRUE(store.open(dir()));
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ(store.values(), (SavedSettings::Values{{"good", 1}}));
        for (const Row& row : rows) {
            EXPECT_FALSE(store.hasKey(row.key));
            EXPECT_EQ(countLines(log_, std::string("\"") + row.key + "\""), 1) << row.key;
        }
        EXPECT_EQ(countLines(log_, kMovedAside), 0);
        // Makes the store save once more when it closes; the foreign rows must outlive that save,
        // so it may not rewrite the table from the values in memory.
        store.setInt("good", 2);
    }
    RawDb raw(file());
    // Each query gives "1" only if value and type both still match the literal; a fraction that
    // came back as text would fail.
    for (const Row& row : rows)
        EXPECT_EQ(raw.query(std::string("SELECT value = ") + row.literal + " AND typeof(value) = typeof(" +
                            row.literal + ") FROM settings WHERE key = '" + row.key + "'"),
                  "1")
            << row.key;
    EXPECT_EQ(raw.query("SELECT value FROM settings WHERE key = 'good'"), "2");
}

// A flipped bit inside a text passes SQLite's own check; what is left is
// not UTF-8 and would stop anything that prints the settings.
TEST_F(SavedSettingsTest, TextThatIsNotUtf8ReadsAsMissingIsLoggedAndLeftInTheFile) {
    {
        SavedSettings store(log_);
        ASSERT_TRUE(store.open(dir()));
        store.setString("good", "Grüße");
    }
    struct Row {
        const char* name;
        const char* key;    // an SQL expression
        const char* value;  // an SQL expression
    };
    // The CAST stores the bytes as text without checking them. Each value breaks UTF-8
    // differently: 48c3 ends inside a sequence, c0af spells the slash 2F in two bytes, eda080
    // would be U+D800, and f4908080 would be U+110000, one past the last code point. In the last
    // row the key is at fault and the value is an ordinary number.
    const Row rows[] = {
        {"a lone continuation byte", "'driver'", "CAST(x'41dc42' AS TEXT)"},
        {"a cut-off sequence at the end", "'route'", "CAST(x'48c3' AS TEXT)"},
        {"an overlong slash", "'overlong'", "CAST(x'c0af' AS TEXT)"},
        {"a surrogate", "'surrogate'", "CAST(x'eda080' AS TEXT)"},
        {"beyond U+10FFFF", "'beyond'", "CAST(x'f4908080' AS TEXT)"},
        {"a key that is not text", "CAST(x'ff6b6579' AS TEXT)", "1"},
    };
    {
        RawDb raw(file());
        for (const Row& row : rows)
            raw.exec(std::string("INSERT INTO settings VALUES(") + row.key + ", " + row.value + ")");
        // Shows that SQLite finds nothing wrong with these rows, so the store has to check the
        // text itself.
        EXPECT_EQ(raw.query("PRAGMA integrity_check"), "ok");
    }
    {
        SavedSettings store(log_);
        ASSERT_TRUE(store.open(dir()));
        EXPECT_EQ(store.values(), (SavedSettings::Values{{"good", std::string("Grüße")}}));
        EXPECT_EQ(store.getString("driver", "Ada"), "Ada");
        EXPECT_EQ(countLines(log_, "not valid UTF-8"), static_cast<int>(std::size(rows)));
        // The log must stay printable as well: the key's byte FF appears as the four characters
        // \xFF, followed by the readable rest.
        EXPECT_EQ(countLines(log_, "\\xFFkey"), 1);
        EXPECT_EQ(countLines(log_, kMovedAside), 0);
        store.setString("good", "again");
    }
    RawDb raw(file());
    for (const Row& row : rows)
        EXPECT_EQ(raw.query(std::string("SELECT count(*) FROM settings WHERE key = ") + row.key + " AND value = " +
                            row.value),
                  "1")
            << row.name;
    EXPECT_EQ(raw.query("SELECT value FROM settings WHERE key = 'good'"), "again");
}

struct UnwritableCase {
    const char* name;
    // Returns the data folder to open, made so it cannot hold a settings file.
    std::function<fs::path(const fs::path& scratch)> make;
};

// Runs the same test for each folder that cannot hold a settings file.
class UnwritableFolderTest : public SavedSettingsTest, public testing::WithParamInterface<UnwritableCase> {};

// Made without chmod: the tests may run as root, whom chmod does not stop.
TEST_P(UnwritableFolderTest, LogsAndRunsFromMemory) {
    const fs::path dataDir = GetParam().make(dir());
    if (HasFatalFailure()) return;
    SavedSettings store(log_);
    EXPECT_FALSE(store.open(dataDir));
    EXPECT_FALSE(store.persistent());
    // The player needs to know which folder is meant, so both the problem text and the log line
    // must name it.
    EXPECT_NE(store.saveProblem().find(dataDir.string()), std::string::npos) << store.saveProblem();
    ASSERT_EQ(countLines(log_, kMemoryOnly), 1);
    EXPECT_NE(log_.all().front().find(dataDir.string()), std::string::npos) << log_.all().front();

    store.setInt("volume", 80);
    store.setString("driver", "Ada");
    store.save();
    store.endFrame();
    EXPECT_EQ(store.getInt("volume"), 80);
    EXPECT_EQ(store.getString("driver"), "Ada");
    // Neither save() nor endFrame() may add a line: the one from open() has already said that
    // changes stay in memory.
    EXPECT_EQ(log_.all().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    SavedSettings, UnwritableFolderTest,
    testing::Values(UnwritableCase{"ParentIsAFile",
                                   [](const fs::path& scratch) {
                                       fs::create_directories(scratch);
                                       writeBytes(scratch / "afile", "a file, not a folder");
                                       // No folder can be created beneath a plain file, whoever
                                       // asks.
                                       return scratch / "afile" / "data";
                                   }},
                    UnwritableCase{"SettingsFileIsAFolder",
                                   [](const fs::path& scratch) {
                                       // A folder sits where the settings file belongs, so SQLite
                                       // cannot open it as a database.
                                       fs::create_directories(scratch / SavedSettings::kFileName);
                                       return scratch;
                                   }}),
    caseName<UnwritableCase>);

// The store as a player opens it who may read the data folder but not
// write it; run in a child, which exits with 0 when all was as it should.
// Root writes whatever the modes say, so a child of root becomes the
// unprivileged user first.
constexpr uid_t kNobody = 65534;
// Differs from the 0 and 1 the child reports for its checks, so the parent can skip the test
// instead of failing it.
constexpr int kCannotDropRoot = 77;

// The groups have to go before the user, since after setuid the process no longer has the right to
// change them. It leaves through _exit because the child is a copy of the whole test program:
// returning would run the remaining tests twice, and a normal exit would run cleanup that belongs
// to the parent.
[[noreturn]] void openAsAPlayerWhoCannotWrite(const fs::path& dataDir) {
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0))
        _exit(kCannotDropRoot);
    Log log;
    bool sound = true;
    const auto check = [&](bool holds, const std::string& what) {
        if (!holds) std::cerr << "not so: " << what << '\n';
        // Collects the results instead of stopping at the first failure, so one run lists
        // everything that is wrong.
        sound &= holds;
    };
    {
        SavedSettings store(log);
        check(!store.open(dataDir), "the store runs from memory");
        check(store.getInt("levels") == 12, "levels read as 12, not " + std::to_string(store.getInt("levels")));
        check(store.getString("driver") == "Ada", "driver read as Ada");
        check(store.saveProblem().find(dataDir.string()) != std::string::npos, "the problem names the folder");
        store.setInt("levels", 13);
        store.save();
        check(store.getInt("levels") == 13, "a change is kept in memory");
    }
    check(countLines(log, kMemoryOnly) == 1, "the log says the changes stay in memory");
    for (const std::string& line : log.all()) std::cerr << "log: " << line << '\n';
    _exit(sound ? 0 : 1);
}

struct ReadOnlyCase {
    const char* name;
    // Mode bits for the folder and the settings file.
    fs::perms folder, file;
    // A save committed but left in the -wal file, as a crash leaves it.
    bool unfoldedWal;
};

// Runs the same test for each combination of folder and file permissions.
class ReadOnlyStoreTest : public SavedSettingsTest, public testing::WithParamInterface<ReadOnlyCase> {};

TEST_P(ReadOnlyStoreTest, ItsValuesAreReadAndThePlayerIsToldTheyCannotBeSaved) {
    const ReadOnlyCase& c = GetParam();
    {
        SavedSettings store(log_);
        ASSERT_TRUE(store.open(dir()));
        // With an unfolded save the main file keeps 1 and only the -wal holds 12. The child
        // expects 12 in all cases, so it passes only if the store also reads the -wal.
        store.setInt("levels", c.unfoldedWal ? 1 : 12);
        store.setString("driver", "Ada");
    }
    if (c.unfoldedWal) {
        RawDb raw(file());
        // Keeps the update in the -wal when this connection closes, as after a crash.
        sqlite3_db_config(raw.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        raw.exec("UPDATE settings SET value = 12 WHERE key = 'levels'");
    }
    const std::string before = readBytes(file());
    const fs::perms readable = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec;
    // The child may become another user, who must be able to pass through the parent folder to
    // reach the data folder at all.
    fs::permissions(dir().parent_path(), readable);
    for (const char* side : {"", "-wal", "-shm"})
        if (fs::exists(fs::path(file()) += side)) fs::permissions(fs::path(file()) += side, c.file);
    fs::permissions(dir(), c.folder);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) openAsAPlayerWhoCannotWrite(dir());
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Restored before the checks below can end the test, because files in a folder without write
    // permission cannot be removed by an ordinary user.
    fs::permissions(dir(), fs::perms::owner_all);
    fs::permissions(file(), fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == kCannotDropRoot)
        GTEST_SKIP() << "running as root without the right to become an ordinary user, so nothing stops a write";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "see the child's lines above";
    // Reading must not alter the main file, not even by folding the -wal into it.
    EXPECT_EQ(readBytes(file()), before);
}

// The execute bits stay set because without them nobody could reach the files inside the folder.
constexpr fs::perms kReadOnlyFolder = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                      fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
constexpr fs::perms kReadOnlyFile = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;

// In the first case the file's owner may still write it, but the folder refuses the -wal and -shm
// files SQLite creates beside it. The third case is the reverse: the folder takes new files, but
// the settings file itself is closed to writing.
INSTANTIATE_TEST_SUITE_P(
    SavedSettings, ReadOnlyStoreTest,
    testing::Values(ReadOnlyCase{"FolderReadOnly", kReadOnlyFolder, kReadOnlyFile | fs::perms::owner_write, false},
                    ReadOnlyCase{"FolderAndFileReadOnly", kReadOnlyFolder, kReadOnlyFile, false},
                    ReadOnlyCase{"FileReadOnlyInAFolderOpenToAll", fs::perms::all, kReadOnlyFile, false},
                    ReadOnlyCase{"FolderReadOnlyWithAnUnfoldedSave", kReadOnlyFolder, kReadOnlyFile, true}),
    caseName<ReadOnlyCase>);

TEST_F(SavedSettingsTest, AFailedSaveIsLoggedOnceKeepsTheChangesAndIsRetried) {
    SavedSettings store(log_);
    ASSERT_TRUE(store.open(dir()));
    RawDb otherCopy(file());
    // Takes SQLite's write lock from a second connection, so each save by the store fails until
    // the COMMIT below.
    otherCopy.exec("BEGIN IMMEDIATE");

    store.setInt("volume", 80);
    store.save();
    store.setString("driver", "Ada");
    store.endFrame();
    // Two calls ran into the lock, but only the first failure may be logged; otherwise a lasting
    // problem would add a line every frame.
    EXPECT_EQ(countLines(log_, kSaveFailed), 1);
    EXPECT_TRUE(store.hasUnsavedChanges());
    EXPECT_EQ(store.getInt("volume"), 80);

    otherCopy.exec("COMMIT");
    // No value is set again: the changes of both failed saves must still be pending and go out
    // with this frame.
    store.endFrame();
    EXPECT_FALSE(store.hasUnsavedChanges());
    EXPECT_EQ(countLines(log_, kSaveFailed), 1);
    EXPECT_EQ(otherCopy.query("SELECT value FROM settings WHERE key = 'volume'"), "80");
    EXPECT_EQ(otherCopy.query("SELECT value FROM settings WHERE key = 'driver'"), "Ada");
}

// Saves that start failing after start-up: the player is told once, on
// the terminal, and the store says why until a save works again.
TEST_F(SavedSettingsTest, SavesFailingAfterStartUpAreReportedOnceAndTheChangesArriveLater) {
    SavedSettings store(log_);
    std::ostringstream terminal;
    // Attached before open(), so anything open() printed would show up in the exact comparisons
    // below.
    store.reportTo(&terminal);
    ASSERT_TRUE(store.open(dir()));
    store.setInt("levels", 3);
    store.endFrame();
    EXPECT_EQ(store.saveProblem(), "");
    RawDb otherCopy(file());
    // Both kinds of write are refused because the loop needs both: "levels" already has a row,
    // while each "route" key is new. The text given to RAISE becomes SQLite's error message, which
    // saveProblem() must pass on unchanged.
    otherCopy.exec(
        "CREATE TRIGGER full BEFORE UPDATE ON settings BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END;"
        "CREATE TRIGGER full2 BEFORE INSERT ON settings BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END");

    // Five failing frames in a row. The new values of "levels" replace each other in memory while
    // the five "route" keys pile up.
    for (int level = 4; level <= 8; ++level) {
        store.setInt("levels", level);
        store.setString("route " + std::to_string(level), "done");
        store.endFrame();
        EXPECT_EQ(store.saveProblem(), "database or disk is full");
        EXPECT_TRUE(store.hasUnsavedChanges());
    }
    EXPECT_EQ(terminal.str(), "busrun: Saved settings: could not save to " + file().string() +
                                  " (database or disk is full); the changes are kept in memory and saving is retried.\n");
    EXPECT_EQ(otherCopy.query("SELECT value FROM settings WHERE key = 'levels'"), "3");

    otherCopy.exec("DROP TRIGGER full; DROP TRIGGER full2");
    // Empties the captured output, so the comparison below sees only the line about saving working
    // again.
    terminal.str("");
    store.endFrame();
    EXPECT_EQ(store.saveProblem(), "");
    EXPECT_FALSE(store.hasUnsavedChanges());
    EXPECT_EQ(terminal.str(), "busrun: Saved settings: saving to " + file().string() + " works again.\n");
    // The file goes straight from 3 to 8, as only the latest value of a key is kept for the retry.
    // The five rows counted next are routes 4 to 8.
    EXPECT_EQ(otherCopy.query("SELECT value FROM settings WHERE key = 'levels'"), "8");
    EXPECT_EQ(otherCopy.query("SELECT count(*) FROM settings WHERE key LIKE 'route %' AND value = 'done'"), "5");
}

// A trigger refusing one key stands in for a disk that fills up halfway
// through a save.
TEST_F(SavedSettingsTest, ASaveFailingHalfwayWritesNothingAndLeavesTheFileFree) {
    SavedSettings store(log_);
    ASSERT_TRUE(store.open(dir()));
    RawDb otherCopy(file());
    otherCopy.exec(
        "CREATE TRIGGER refuse BEFORE INSERT ON settings WHEN NEW.key = 'refused' "
        "BEGIN SELECT RAISE(ABORT, 'no room'); END");

    store.setInt("accepted", 1);
    store.setInt("refused", 2);
    store.save();
    EXPECT_EQ(countLines(log_, kSaveFailed), 1);
    EXPECT_TRUE(store.hasUnsavedChanges());
    // The key "accepted" is allowed by the trigger, so a row here would mean the save was not one
    // transaction.
    EXPECT_EQ(otherCopy.query("SELECT count(*) FROM settings"), "0");

    // Dropping the trigger needs the write lock. If the failed save had left its transaction open,
    // this statement would fail.
    otherCopy.exec("DROP TRIGGER refuse");
    store.save();
    EXPECT_FALSE(store.hasUnsavedChanges());
    EXPECT_EQ(otherCopy.query("SELECT group_concat(key || '=' || value) FROM settings ORDER BY key"),
              "accepted=1,refused=2");
}

TEST_F(SavedSettingsTest, ADeletedDataFolderIsReportedInsteadOfSavingIntoNowhere) {
    SavedSettings store(log_);
    ASSERT_TRUE(store.open(dir()));
    store.setInt("volume", 1);
    store.save();
    // On POSIX systems an open file stays writable after its name is gone, so SQLite could go on
    // saving without an error. The store therefore has to notice that the file is no longer in its
    // place.
    fs::remove_all(dir());

    store.setInt("volume", 2);
    store.save();
    store.setInt("volume", 3);
    store.save();
    // Two saves failed, but it is one and the same problem, so it is logged once.
    EXPECT_EQ(countLines(log_, kSaveFailed), 1);
    EXPECT_TRUE(store.hasUnsavedChanges());
    EXPECT_EQ(store.getInt("volume"), 3);
}

TEST_F(SavedSettingsTest, WhileAnotherCopyHoldsTheFileTheSavedValuesAreStillRead) {
    {
        SavedSettings store(log_);
        ASSERT_TRUE(store.open(dir()));
        store.setInt("volume", 80);
    }
    RawDb otherCopy(file());
    // Holds the write lock while the store opens. In WAL mode this stops writers but not readers,
    // which is why open() returns false and the saved value can still be read.
    otherCopy.exec("BEGIN IMMEDIATE");
    SavedSettings store(log_);
    EXPECT_FALSE(store.open(dir()));
    EXPECT_EQ(countLines(log_, kMemoryOnly), 1);
    EXPECT_EQ(store.getInt("volume"), 80);
    otherCopy.exec("COMMIT");
}

}  // namespace
}  // namespace busrun
