// The daily reward's extra coins by rewarded video, through the ad service
// and its simulated network.

#include <gtest/gtest.h>

#include "GameSession.h"
#include "menu/DailyRewardExtraCoins.h"
#include "platform/Runtime.h"
#include "platform/sdk/SdkServices.h"

namespace busrun {
namespace {

class ExtraCoins : public ::testing::Test {
protected:
    void SetUp() override {
        game.enterMenuPastTheGate();
        game.expect("scene == \"Menu\"");
        game.runtime().sdk().mediation.stockRewardedVideo(true);
        game.frames(1);
        game.run("click dailyRewardMainPanel/Collect");
        game.expect("prefs TotalCash == 2100");
        game.expect("shown dailyRewardExtraCoinsPanel == true");
    }

    void watchVideo() {
        game.runtime().sdk().mediation.watchToEnd();
        game.frames(2);
    }

    testkit::GameSession game;
};

TEST_F(ExtraCoins, AVideoWatchedToTheEndPays1500) {
    game.run("click dailyRewardExtraCoinsPanel/Watch");
    game.expect("prefs RewardNo == 10");
    watchVideo();
    game.expect("prefs TotalCash == 3600");
    game.expect("prefs RewardNo == 0");
    game.expect("shown dailyRewardExtraCoinsPanel == false");
}

TEST_F(ExtraCoins, AVideoForAnotherScreenPaysNothingHere) {
    game.run("click dailyRewardExtraCoinsPanel/Watch");
    // Another screen (the need-more-fuel window) asked for a video after
    // this one.
    game.run("prefs int RewardNo 7");
    watchVideo();
    game.expect("prefs TotalCash == 2100");
    game.expect("prefs RewardNo == 7");
    game.expect("shown dailyRewardExtraCoinsPanel == true");
}

}  // namespace
}  // namespace busrun
