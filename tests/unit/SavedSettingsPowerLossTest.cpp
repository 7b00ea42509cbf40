// The power may go at any moment, not only the game: whatever the player
// was shown as earned or bought (a level completed, coins, a bus) must be
// on the disk already, while the settings saved every frame stay cheap.

#include "platform/SavedSettings.h"

#include "platform/Log.h"
#include "state/LastingKeys.h"
#include "state/SavedKeys.h"

#include <gtest/gtest.h>

#include "PowerCutVfs.h"
#include "TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace busrun {
namespace {
namespace fs = std::filesystem;

// CI runs this many; BUSRUN_POWERLOSS_ROUNDS=20000 soaks longer.
constexpr int kDefaultRounds = 1000;
constexpr int kFramesPerRound = 30;
constexpr int kBuses = 8;
// The power goes at one of this many file operations of a round (a round
// takes about that many), or not at all.
constexpr int kCutWithin = 200;
constexpr int kRoundsInTenWithoutACut = 1;

int fromEnvironment(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value ? std::stoi(value) : fallback;
}

// What the player has earned and bought.
struct Progress {
    int levels = 0;
    int coins = 0;
    int buses = 0;  // one bit a bus
    friend bool operator==(const Progress&, const Progress&) = default;
};

Progress progressIn(const SavedSettings& store) {
    Progress p{store.getInt(keys::Levels), store.getInt(keys::TotalCash), 0};
    for (int bus = 0; bus < kBuses; ++bus)
        if (store.getInt(keys::playerLock(bus)) == 1) p.buses |= 1 << bus;
    return p;
}

std::string describe(const Progress& p) {
    return "levels " + std::to_string(p.levels) + ", coins " + std::to_string(p.coins) + ", buses " +
           std::to_string(p.buses);
}

class SavedSettingsPowerLoss : public testing::Test {
protected:
    fs::path dir() const { return tmp_.path() / "data"; }

    testkit::PowerCutVfs vfs_;

private:
    testkit::TempFolder tmp_;
};

TEST_F(SavedSettingsPowerLoss, OnlySavesOfWhatThePlayerEarnedOrBoughtWaitForTheDisk) {
    Log log;
    SavedSettings store(log);
    store.setLasting(keys::lasting);
    ASSERT_TRUE(store.open(dir()));
    struct Change {
        std::string key;
        bool waits;
    };
    const Change changes[] = {
        {"sound", false},          {"CurrentLevel", false},    {"DateInitialized", false},
        {"PlayerLockx", false},    {keys::TotalCash, true},    {keys::Levels, true},
        {keys::playerLock(4), true}, {keys::unlockLevel(12), true}, {keys::RemoveAds, true},
    };
    for (const Change& change : changes) {
        const long long before = vfs_.syncs();
        store.setInt(change.key, 7);
        store.endFrame();
        ASSERT_FALSE(store.hasUnsavedChanges());
        EXPECT_EQ(vfs_.syncs() > before, change.waits) << change.key;
    }
}

TEST_F(SavedSettingsPowerLoss, APowerCutNeverTakesBackWhatThePlayerWasShown) {
    const int rounds = fromEnvironment("BUSRUN_POWERLOSS_ROUNDS", kDefaultRounds);
    const auto seed = static_cast<unsigned>(fromEnvironment("BUSRUN_POWERLOSS_SEED", static_cast<int>(std::random_device{}())));
    std::cout << "power loss seed " << seed << " (BUSRUN_POWERLOSS_SEED=" << seed << " repeats this run)\n";
    RecordProperty("seed", std::to_string(seed));
    std::mt19937 random(seed);
    const auto chance = [&](int percent) { return std::uniform_int_distribution<int>(1, 100)(random) <= percent; };
    const auto between = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };

    // Every result a save was asked to keep, in order; the player has seen
    // them up to shown.
    std::vector<Progress> results{Progress{}};
    std::size_t shown = 0;
    int cuts = 0;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("seed " + std::to_string(seed) + ", round " + std::to_string(round));
        {
            // Back after the cut: the store opens whole and holds a result at
            // least as new as the last one shown.
            Log log;
            SavedSettings store(log);
            ASSERT_TRUE(store.open(dir()));
            for (const std::string& line : log.all()) ADD_FAILURE() << "unexpected log line: " << line;
            const Progress stored = progressIn(store);
            std::optional<std::size_t> found;
            for (std::size_t k = results.size(); !found && k-- > shown;)
                if (results[k] == stored) found = k;
            ASSERT_TRUE(found) << "the store holds " << describe(stored) << ", but the player was shown "
                               << describe(results[shown]);
            results.resize(*found + 1);
            shown = *found;
        }

        const bool cut = between(1, 10) > kRoundsInTenWithoutACut;
        vfs_.cutAt(cut ? between(1, kCutWithin) : 0);
        {
            Log log;
            SavedSettings store(log);
            store.setLasting(keys::lasting);
            if (store.open(dir())) {
                for (int frame = 0; frame < kFramesPerRound && !vfs_.powerCut(); ++frame) {
                    // Settings of every frame, now and then long enough to
                    // fill the -wal file until it is folded into the file.
                    store.setInt(keys::CurrentLevel, between(1, 30));
                    if (chance(30)) store.setString(keys::SetText, std::string(static_cast<std::size_t>(between(0, 9000)), 'x'));
                    const Progress before = progressIn(store);
                    Progress next = before;
                    if (chance(25)) {
                        next.levels += 1;
                        next.coins += between(100, 2000);
                    } else if (const int bus = between(0, kBuses - 1); chance(15) && !(next.buses & (1 << bus)) &&
                                                                       next.coins >= 500) {
                        next.coins -= 500;
                        next.buses |= 1 << bus;
                        store.setInt(keys::playerLock(bus), 1);
                    }
                    const bool result = !(next == before);
                    store.setInt(keys::Levels, next.levels);
                    store.setInt(keys::TotalCash, next.coins);
                    if (result) results.push_back(next);
                    store.endFrame();
                    // The frame is drawn: the player sees the result.
                    if (result && !vfs_.powerCut() && !store.hasUnsavedChanges()) shown = results.size() - 1;
                }
            }
        }
        cuts += vfs_.powerCut();
        vfs_.restore();
        if (HasFatalFailure()) return;
    }
    std::cout << rounds << " rounds, " << cuts << " power cuts, " << results.size() - 1 << " results kept\n";
    EXPECT_GT(cuts, rounds / 2);
}

}  // namespace
}  // namespace busrun
