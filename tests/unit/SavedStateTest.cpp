// Saved values the game did not write itself fall back to playable ones.

#include <gtest/gtest.h>

#include "platform/Culture.h"
#include "platform/Log.h"
#include "platform/SavedSettings.h"
#include "state/SavedKeys.h"
#include "state/SavedState.h"
#include "state/Wallet.h"

namespace busrun {
namespace {

// Each test stores a raw value under a settings key, reads it back through the saved or wallet
// functions, and checks the playable value that comes out. GoogleTest builds the fixture anew for
// each test, so stored values and log entries do not carry over. Where a fallback should be
// reported, the test also counts the entries taken from the log since the last take.
class SavedState : public ::testing::Test {
protected:
    Log log;
    // Built from log, so log has to stay declared above it: members are initialised in declaration
    // order.
    SavedSettings settings{log};
};

TEST_F(SavedState, SelectedBusOutsideTheListDrivesBusZero) {
    struct Case { int stored; int expected; bool logged; };
    // With 13 buses the valid indexes are 0 to 12, so 12 passes silently while 13 gives bus 0 and
    // one log entry.
    const Case cases[] = {{0, 0, false}, {12, 12, false}, {13, 0, true}, {40, 0, true}, {-1, 0, true}};
    for (const auto& c : cases) {
        log.takeNew();
        settings.setInt(keys::SelectedPlayer, c.stored);
        EXPECT_EQ(saved::selectedBus(settings, 13, log), c.expected) << "stored " << c.stored;
        EXPECT_EQ(log.takeNew().size(), c.logged ? 1u : 0u) << "stored " << c.stored;
    }
    settings.deleteKey(keys::SelectedPlayer);
    EXPECT_EQ(saved::selectedBus(settings, 13, log), 0);
    // Index 0 comes back even for an empty list, so the result alone does not prove that a bus
    // exists.
    EXPECT_EQ(saved::selectedBus(settings, 0, log), 0) << "no buses at all";
}

TEST_F(SavedState, LevelProgressIsKeptWithinTheThirtyLevels) {
    struct Case { int stored; int expected; };
    // This is a count, not an index, so 30 is valid. Values outside go to the nearest end: 31
    // becomes 30 and -4 becomes 0.
    for (const auto& c : {Case{0, 0}, Case{17, 17}, Case{30, 30}, Case{-4, 0}, Case{31, 30}, Case{INT32_MIN, 0}}) {
        settings.setInt(keys::Levels, c.stored);
        EXPECT_EQ(saved::levelsCompleted(settings, log), c.expected) << "stored " << c.stored;
    }
}

TEST_F(SavedState, AnUnreadableDateReadsAsMissing) {
    const Culture us = *Culture::byName("en-US");
    const Culture de = *Culture::byName("de-DE");
    // Day 22 cannot be a month, so the German day-first text cannot pass as a US date with the two
    // swapped.
    const DateTime t = DateTime::fromCivil(2026, 12, 22, 19, 5, 9);

    EXPECT_FALSE(saved::date(settings, keys::DateInitialized, us, log));
    EXPECT_TRUE(log.takeNew().empty()) << "a missing date is not an error";

    settings.setString(keys::DateInitialized, us.format(t));
    EXPECT_EQ(saved::date(settings, keys::DateInitialized, us, log), t);

    // Written under another device language, or damaged.
    for (const std::string& text : {de.format(t), std::string("yesterday"), std::string()}) {
        settings.setString(keys::DateInitialized, text);
        EXPECT_FALSE(saved::date(settings, keys::DateInitialized, us, log)) << text;
        // A count of one also relies on the successful read above having logged nothing.
        EXPECT_EQ(log.takeNew().size(), 1u) << text;
    }
    settings.setInt(keys::DateInitialized, 5);  // not even a text
    EXPECT_FALSE(saved::date(settings, keys::DateInitialized, us, log));
}

TEST_F(SavedState, TheWalletStopsAtTheLimitsInsteadOfWrappingRound) {
    constexpr std::int32_t kTop = 2147483647;
    constexpr std::int32_t kBottom = -2147483647 - 1;
    struct Case { std::int32_t before; long long paid; std::int32_t after; };
    // For example, 2147480000 + 5000 is 1353 past the top and stops there. The payments of 2^62
    // have 32 zero low bits, so cutting them to 32 bits before adding would pay nothing.
    const Case cases[] = {
        {250, 5000, 5250},
        {2147480000, 5000, kTop},
        {kTop, 1, kTop},
        {1000, -500, 500},
        {kBottom + 10, -500, kBottom},
        {0, 1LL << 62, kTop},
        {0, -(1LL << 62), kBottom},
    };
    for (const Case& c : cases) {
        settings.setInt(keys::TotalCash, c.before);
        EXPECT_EQ(wallet::add(settings, c.paid), c.after) << c.before << " + " << c.paid;
        // Reading again shows that the limited sum was stored, not just returned.
        EXPECT_EQ(wallet::coins(settings), c.after);
    }
}

}  // namespace
}  // namespace busrun
