// Nothing on the game's screens sits on top of something else: laid out at
// the window sizes the game runs at, no text runs outside the panel it
// belongs to, no two texts or buttons of one screen overlap, and no popup
// half-hides a text or a button of the screen beneath it.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/Object.h"
#include "platform/ui/ScreenFaults.h"
#include "platform/ui/ScreenLayout.h"
#include "GameSession.h"

namespace busrun::testing {
namespace {

using testkit::GameSession;

struct WindowSize {
    float width, height;
};
// The usual window, a large one and the low-memory devices' size.
constexpr WindowSize kSizes[] = {{1280, 720}, {1920, 1080}, {1024, 576}};

void expectNoOverlaps(GameSession& game, const std::string& screen) {
    for (const WindowSize& size : kSizes) {
        const ScreenLayout layout(game.runtime(), size.width, size.height);
        std::ostringstream list;
        for (const std::string& f : screenFaults(layout)) list << "\n  " << f;
        EXPECT_TRUE(list.str().empty()) << screen << " at " << size.width << "x" << size.height << ":" << list.str();
    }
}

void startLevel(GameSession& game, const std::string& play) {
    game.run(play);
    game.seconds(2);
    // A bet run starts without the briefing.
    if (game.value("shown levelDescriptionPanel") == true) {
        game.run("tap levelDescriptionPanel/OK");
        game.frames(1);
        game.run("tap enginePanel/OK");
    }
    game.run("tap GamePlayPanel/engineButton");
    game.seconds(1);
}

// In the menu with no simulated ads on the screens.
void enterMenu(GameSession& game) {
    game.run("ads appopen fails");
    game.run("ads banner fails");
    game.run("ads interstitial none");
    game.run("prefs int PrivacyAccepted 1");
    game.run("prefs int TotalCash 2500");
    game.run("load Menu");
    game.frames(2);
}

TEST(ScreenOverlaps, NoneOnTheMenusAtAnyWindowSize) {
    GameSession game;
    enterMenu(game);
    game.run("tap dailyRewardMainPanel/Close");
    game.frames(2);
    expectNoOverlaps(game, "menu");
    game.run("tap MenuPanel/Play");
    game.seconds(1.5);
    expectNoOverlaps(game, "level grid");
    game.run("load Menu");
    game.frames(2);
    game.run("tap dailyRewardMainPanel/Close");
    game.run("tap MenuPanel/Store");
    game.frames(60);
    expectNoOverlaps(game, "store");
}

TEST(ScreenOverlaps, NoneOnTheLevelsScreensAtAnyWindowSize) {
    GameSession game;
    enterMenu(game);

    game.run("play 3 story");
    game.seconds(2);
    expectNoOverlaps(game, "briefing");
    game.run("tap levelDescriptionPanel/OK");
    game.frames(1);
    game.run("tap enginePanel/OK");
    game.run("tap GamePlayPanel/engineButton");
    game.seconds(1);
    expectNoOverlaps(game, "driving");
    // Held at the first stop while the passengers board, the cut-away on.
    game.run("teleport levelsdata/#2/Stop1");
    game.seconds(9);
    expectNoOverlaps(game, "stop boarding");
    game.run("tap GamePlayPanel/PauseButton");
    game.frames(2);
    expectNoOverlaps(game, "pause");
    game.run("tap PausePanel/Resume");
    game.frames(2);
    game.run("call GameManagerU.showlevelComplete");
    game.frames(2);
    game.run("show rateuspanelNew");
    game.frames(1);
    expectNoOverlaps(game, "complete with rating");

    startLevel(game, "play 3 story");
    game.run("call GameManagerU.showLevelFailed");
    game.frames(2);
    expectNoOverlaps(game, "failed");

    startLevel(game, "play 2 bet");
    expectNoOverlaps(game, "bet run");
}

}  // namespace
}  // namespace busrun::testing
