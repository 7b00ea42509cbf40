// The level's completion reports, read from the analytics and attribution
// journals, and the cross-promotion hand-over through its hook.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "GameSession.h"
#include "level/ServiceHooks.h"
#include "menu/MenuManager.h"
#include "platform/Object.h"
#include "platform/sdk/SdkServices.h"

namespace busrun {
namespace {

class LevelOutcome : public testing::Test {
protected:
    void SetUp() override {
        saved_ = ServiceHooks::get();
    }
    void TearDown() override { ServiceHooks::get() = saved_; }

    testkit::GameSession game_;
    std::vector<std::string> design_;
    std::vector<std::pair<std::string, std::string>> attribution_;

private:
    ServiceHooks saved_;
};

// Levels 1, 3, 5 and 10 report their completion, each with its own token.
TEST_F(LevelOutcome, CompletionReportsOnlyForTheReportedLevels) {
    std::vector<std::string> tokens;
    for (int level = 1; level <= 11; ++level) {
        game_.run("play " + std::to_string(level));
        game_.frames(1);
        game_.run("call GameManagerU.SendLog");
    }
    const SdkServices& services = game_.runtime().sdk();
    for (const auto& record : services.analytics.journal().records())
        if (record.contains("design")) design_.push_back(record["design"]);
    for (const auto& record : services.attribution.journal().records())
        attribution_.emplace_back(record["token"], record["transactionId"]);
    EXPECT_EQ(design_, (std::vector<std::string>{"complete_level_1", "complete_level_3", "complete_level_5", "complete_level_10"}));
    ASSERT_EQ(attribution_.size(), 4u);
    for (std::size_t i = 0; i < attribution_.size(); ++i) {
        EXPECT_EQ(attribution_[i].second, design_[i]);
        EXPECT_EQ(attribution_[i].first.size(), 6u);
        for (std::size_t j = 0; j < i; ++j) EXPECT_NE(attribution_[i].first, attribution_[j].first);
    }
}

// With a popup up, Next and Home leave the way on to the popup; without
// one the level goes on by itself.
TEST_F(LevelOutcome, ThePopupTakesTheWayOnWhenItComesUp) {
    struct Case {
        const char* button;
        bool popupShows;
        const char* sceneAfter;
        int levelAfter;
    };
    const Case cases[] = {{"Next", true, "GamePlay", 4}, {"Home", true, "GamePlay", 4},
                          {"Next", false, "GamePlay", 5}, {"Home", false, "Menu", 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + (c.popupShows ? " with popup" : " without popup"));
        int shown = 0;
        game_.run("play 4");
        game_.frames(1);
        // After the services of the game have installed theirs.
        ServiceHooks::get().showCrossPromotion = [&] {
            ++shown;
            return c.popupShows;
        };
        game_.run("call GameManagerU.showlevelComplete");
        game_.run(std::string("click levelCompletePanel/") + c.button);
        // The level to play, before the menu (which keeps its own) takes over.
        EXPECT_EQ(game_.value("LevelSelectionDemo.currentLevel"), c.levelAfter);
        game_.seconds(6);
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(game_.value("scene"), c.sceneAfter);
    }
}

// The event mode ends on the event's completion popup over the driving
// screen; its collect button draws the level's points and goes to the menu.
TEST_F(LevelOutcome, AnEventLevelEndsOnTheEventsPopup) {
    game_.run("play 9 event");
    game_.frames(1);
    game_.run("call GameManagerU.showlevelComplete");
    game_.expect("shown collectButton == true");
    game_.expect("shown levelCompletePanel == false");
    game_.expect("LiveOpsEventsManager.IsEventCollect == false");
    game_.run("tap collectButton/Collect");
    game_.expect("LiveOpsEventsManager.IsEventCollect == true");
    game_.frames(6);
    game_.expect("scene == \"Menu\"");
}

// A failed bet goes to the bet mode's own failure screen; the level's
// screens stay as they are.
TEST_F(LevelOutcome, AFailedBetOpensTheBetFailureScreen) {
    int opened = 0;
    ServiceHooks::get().openBetFailedScreen = [&] { ++opened; };
    game_.run("play 9 bet");
    game_.frames(1);
    game_.run("call GameManagerU.showLevelFailed");
    EXPECT_EQ(opened, 1);
    game_.expect("shown levelFailedPanel == false");
    game_.expect("timescale == 0.001");
}

// The wallet display refreshes when the menu's free coins are paid, while
// it is up.
TEST(WalletDisplay, RefreshesOnTheMenusFreeCoinsWhileShown) {
    testkit::GameSession game;
    game.run("play 2");
    game.frames(1);
    game.run("click levelDescriptionPanel/OK");
    game.run("prefs int TotalCash 777");
    MenuManager::OnRewardEvent.raise();
    game.expect("text GamePlayPanel/Wallet == \"$777\"");
    game.runner().resolve("GamePlayPanel/Wallet").setActive(false);
    game.run("prefs int TotalCash 900");
    MenuManager::OnRewardEvent.raise();
    game.expect("text GamePlayPanel/Wallet == \"$777\"");
}

}  // namespace
}  // namespace busrun
