// The game-mode manager: newest copy wins, selection events, bet answers.

#include <gtest/gtest.h>

#include <sstream>

#include "app/ScenarioRunner.h"
#include "modes/GameModeController.h"
#include "modes/GameModeManager.h"
#include "platform/Runtime.h"
#include "state/SavedKeys.h"
#include "BootFixture.h"

namespace busrun {
namespace {

// Boots the game, loads the Menu scene and works on the GameModeManager found there through its
// static Instance. The tests change it directly, through the GameModeController or by scenario
// commands, then read back its fields, the saved wallet, the log or the runner's output. Each test
// gets its own Runtime, but loading the Menu again within a test replaces Instance.
class GameModes : public ::testing::Test {
protected:
    Runtime runtime;
    std::ostringstream out, err;
    ScenarioRunner runner{runtime, out, err};

    void SetUp() override {
        testkit::bootGame(runtime);
        runner.execute("load Menu");
    }
};

TEST_F(GameModes, TheNewestManagerReplacesTheOlderAndStartsFresh) {
    GameModeManager* first = GameModeManager::Instance.get();
    ASSERT_NE(first, nullptr);
    // The raw pointer serves only for comparing addresses after the reload; this Ref is what tells
    // that the object is gone.
    Ref<GameModeManager> firstRef(first);
    // All three values differ from a fresh manager's, so the zeros and STORY_MODE read later
    // cannot be leftovers.
    first->SelectMode(static_cast<int>(GameMode::BET_MODE));
    first->SetBetIndex(2);
    first->SetBetCash(3000);
    runner.execute("play 4 story");  // the manager survives into the level
    EXPECT_EQ(GameModeManager::Instance.get(), first);
    runner.execute("load Menu");     // the menu brings a new one
    runner.frames(1);
    GameModeManager* second = GameModeManager::Instance.get();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_FALSE(firstRef) << "the older manager is destroyed";
    EXPECT_EQ(second->Mode(), GameMode::STORY_MODE);
    EXPECT_EQ(second->BetIndex(), 0);
    EXPECT_EQ(second->BetCash(), 0);
    EXPECT_EQ(runtime.componentsOfClass("GameModeManager").size(), 1u);
    // Living in the persistent scene is what carries a manager through a level load.
    EXPECT_EQ(&second->object().scene(), &runtime.persistentScene());
}

TEST_F(GameModes, EverySelectionIsAnnouncedEvenOfTheSameModeAndUnchecked) {
    auto& m = *GameModeManager::Instance;
    std::vector<GameMode> seen;
    m.Entity_OnGameModeSelected.subscribeForever([&](GameMode g) { seen.push_back(g); });
    auto* controller = runtime.findComponent<GameModeController>();
    ASSERT_NE(controller, nullptr);
    controller->SelectMode(1);
    controller->SelectMode(1);
    m.SelectMode(7);
    // Two calls with 1 give two BET_MODE entries, and 7 arrives cast but otherwise unchanged.
    EXPECT_EQ(seen, (std::vector<GameMode>{GameMode::BET_MODE, GameMode::BET_MODE, static_cast<GameMode>(7)}));
    EXPECT_EQ(static_cast<int>(m.Mode()), 7);
}

TEST_F(GameModes, BetAnswersFollowTheStakeIndexAndMayTakeTheWalletBelowZero) {
    auto& m = *GameModeManager::Instance;
    // Stake index 2 is used below, which needs at least three entries.
    ASSERT_GE(m.m_prices.size(), 3u);
    // With no stake chosen the answers are those of the first stake.
    EXPECT_EQ(m.GetReward(), m.m_rewards[0]);
    EXPECT_EQ(m.GetFailedReward(), m.m_failedRewards[0]);
    EXPECT_EQ(m.GetTime(), m.m_times[0]);

    auto& s = runtime.settings();
    // The wallet has to start below the price of stake 2, or the check for a negative balance
    // fails.
    s.setInt(keys::TotalCash, 100);
    m.SetBetIndex(2);
    m.PayForBetMode();
    EXPECT_EQ(s.getInt(keys::TotalCash), 100 - m.m_prices[2]);
    EXPECT_LT(s.getInt(keys::TotalCash), 0);
    m.GiveBetReward();
    EXPECT_EQ(s.getInt(keys::TotalCash), 100 - m.m_prices[2] + m.m_rewards[2]);

    // A stake index the scene has no entry for answers 0 and says so.
    m.SetBetIndex(9);
    EXPECT_EQ(m.GetReward(), 0);
    EXPECT_EQ(runtime.log().all().back(), "GameModeManager: no reward for bet index 9");
}

TEST_F(GameModes, ScriptsReachTheManagerByName) {
    runner.execute("call GameModeManager.SelectMode 2");
    // A missed expectation throws, which fails the test without a gtest macro around it.
    runner.execute("expect GameModeManager.m_gameMode == 2");
    runner.execute("call GameModeManager.GetTime");
    EXPECT_NE(out.str().find("\"call\":\"GameModeManager.GetTime\""), std::string::npos);
    runner.execute("set GameModeManager.m_times [10, 20, 30]");
    runner.execute("expect GameModeManager.m_times == [10, 20, 30]");
}

}  // namespace
}  // namespace busrun
