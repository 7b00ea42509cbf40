// The bet mode's rewarded videos, through the ad service and its simulated
// network, and its checkpoint routes on the town's roads.

#include <gtest/gtest.h>

#include "GameSession.h"
#include "modes/GameModeManager.h"
#include "level/GameplayBetMode.h"
#include "platform/Runtime.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/sdk/SdkServices.h"
#include "scenes/TownBuilder.h"

namespace busrun {
namespace {

class BetVideos : public ::testing::Test {
protected:
    // A player who accepted at the start-up gate: the ad networks run.
    void SetUp() override { game.run("prefs int PrivacyAccepted 1"); }
    void startAds() {
        game.runtime().sdk().mediation.stockRewardedVideo(true);
        game.frames(2);
    }
    void watchVideo() {
        game.runtime().sdk().mediation.watchToEnd();
        game.frames(2);
    }
    testkit::GameSession game;
};

TEST_F(BetVideos, TheNotEnoughCoinsVideoPays1000AndClosesTheScreens) {
    game.run("prefs int TotalCash 100");
    game.enterMenuPastTheGate();
    startAds();
    game.run("call GameModeManager.SelectMode 1");
    game.run("click m_tutorialScreen/Next");
    game.run("click m_chooseScreen/Stake1");
    game.expect("shown m_notEnoughCoinsScreen == true");
    game.run("click m_notEnoughCoinsScreen/WatchVideo");
    game.expect("MenuBetModeController.m_wathingVideo == true");
    watchVideo();
    game.expect("prefs TotalCash == 1100");
    game.expect("MenuBetModeController.m_wathingVideo == false");
    game.expect("shown m_notEnoughCoinsScreen == false");

    // A video asked for elsewhere pays nothing here, whatever the reward
    // number says.
    game.seconds(5);
    game.run("prefs int RewardNo 6");
    game.run("call TarvikAdsManager.showRewardedVideoAd");
    watchVideo();
    game.expect("prefs TotalCash == 1100");
}

TEST_F(BetVideos, TheFailedBetVideoPaysTheConsolationAndGoesToTheMenu) {
    game.run("play 1 bet");
    game.run("set GameModeManager.m_betIndex 1");
    game.frames(2);
    startAds();
    game.run("prefs int TotalCash 40");
    game.run("call GameplayBetMode.OpenFailedScreen");
    game.expect("text m_failedRewardText == \"Get 400 coins\"");
    game.run("click m_failedScreen/WatchVideo");
    game.expect("prefs RewardNo == 6");
    watchVideo();
    game.expect("prefs TotalCash == 440");
    game.expect("prefs RewardNo == 0");
    game.expect("log-all contains \"MAIN MENU\"");
    game.expect("scene == \"Menu\"");
}

TEST_F(BetVideos, AVideoForAnotherRewardNumberPaysNoConsolation) {
    game.run("play 1 bet");
    game.frames(2);
    startAds();
    game.run("prefs int TotalCash 40");
    game.run("call GameplayBetMode.OpenFailedScreen");
    game.run("click m_failedScreen/WatchVideo");
    // The menu's free coins: no screen of the level pays for that one.
    game.run("prefs int RewardNo 2");
    watchVideo();
    game.expect("prefs TotalCash == 40");
    game.expect("prefs RewardNo == 2");
    game.expect("scene == \"GamePlay\"");
}

// Every checkpoint of the three routes stands on a road of the town, and
// the routes run from the bus's start.
TEST(BetRoutes, StandOnTheRoads) {
    testkit::GameSession game;
    game.run("play 1 bet");
    game.frames(1);
    auto* bet = GameplayBetMode::Instance.get();
    ASSERT_NE(bet, nullptr);
    game.run("hide Buses");
    game.run("hide Town/Traffic");
    game.frames(1);
    for (const auto* route : {&bet->m_easyCheckpoints, &bet->m_mediumCheckpoints, &bet->m_hardCheckpoints}) {
        ASSERT_FALSE(route->empty());
        for (const auto& checkpoint : *route) {
            const Vec3 at = checkpoint->transform().position();
            const auto hit = game.runtime().physics().raycast({at.x, 100, at.z}, {at.x, -100, at.z});
            ASSERT_TRUE(hit && hit->collider) << checkpoint->object().path();
            const Object& below = hit->collider->object();
            EXPECT_TRUE(below.parent() && below.parent()->name() == scenes::kRoadsName)
                << checkpoint->object().path() << " stands on " << below.path();
        }
    }
}

}  // namespace
}  // namespace busrun

namespace busrun {
namespace {

// The game-mode manager outlives every level and menu: the bet components
// of a scene that went must not hear its events any more.
TEST(BetListeners, LeaveTheLongLivedManagerWithTheirScene) {
    testkit::GameSession game;
    game.run("play 1 bet");
    game.frames(1);
    game.run("play 2 bet");
    game.frames(1);
    GameModeManager* modes = GameModeManager::Instance.get();
    ASSERT_NE(modes, nullptr);
    EXPECT_EQ(modes->OnGameStated.subscriberCount(), 1u);
    // The manager the menu brings lives on into the level.
    game.run("load Menu");
    game.frames(1);
    modes = GameModeManager::Instance.get();
    ASSERT_NE(modes, nullptr);
    EXPECT_EQ(modes->Entity_OnGameModeSelected.subscriberCount(), 1u);
    game.run("play 3 bet");
    game.frames(1);
    ASSERT_TRUE(GameModeManager::Instance.is(modes));
    EXPECT_EQ(modes->Entity_OnGameModeSelected.subscriberCount(), 0u);
    EXPECT_EQ(modes->OnGameStated.subscriberCount(), 1u);
    modes->SelectMode(1);
}

}  // namespace
}  // namespace busrun
