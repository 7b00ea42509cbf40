// The parts of the start-up and menu components that the scenarios cannot
// reach at 60 frames a second or that are tables: the quality presets by
// memory, the grid's scroll steps and box numbers, the frame-rate watcher on
// a slow device, the real-time loading percentage while the game is
// paused, the splash timer, and the menu's two events.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "BootFixture.h"
#include "GameSession.h"
#include "menu/Loadper.h"
#include "menu/MenuManager.h"
#include "menu/LowMemory.h"
#include "menu/QualitySetting.h"
#include "menu/QualitySettingsAdjusterScript.h"
#include "menu/ScrollChecker.h"
#include "menu/SelectionBox.h"
#include "platform/Runtime.h"
#include "platform/ui/Text.h"
#include "startup/AAA.h"

namespace busrun {
namespace {

// The start-up scene of the test's making, with an empty menu to go on to.
struct Stage : testkit::Stage {
    void load(std::function<void(Scene&)> build) {
        runtime.registerScene({"Menu", 1, {}, [](Scene&) {}});
        testkit::Stage::load(std::move(build), "Startup");
    }
};

TEST(QualitySetting, PresetByMemory) {
    const struct { int memoryMB, level; } cases[] = {
        {512, 0}, {1024, 0}, {1025, 1}, {2048, 1}, {2049, 2}, {3072, 2}, {3073, 3}, {16384, 3}};
    for (const auto& c : cases) EXPECT_EQ(QualitySetting::levelFor(c.memoryMB), c.level) << c.memoryMB << " MB";
}

TEST(ScrollChecker, ScrollValueByProgress) {
    const struct { int levels; std::optional<float> value; } cases[] = {
        {0, 0.0f},          {5, 0.0f},          {6, 0.3266002f},  {10, 0.3266002f}, {11, 0.6669168f},
        {15, 0.6669168f},   {16, 0.9964239f},   {20, 0.9964239f}, {21, 1.3266002f}, {25, 1.3266002f},
        {26, 1.6669168f},   {30, 1.6669168f},   {31, std::nullopt}, {-3, 0.0f}};
    for (const auto& c : cases) EXPECT_EQ(ScrollChecker::valueFor(c.levels), c.value) << "levels " << c.levels;
}

TEST(SelectionBox, NumberHasALeadingZeroBelowTen) {
    EXPECT_EQ(SelectionBox::numberText(1), "01");
    EXPECT_EQ(SelectionBox::numberText(9), "09");
    EXPECT_EQ(SelectionBox::numberText(10), "10");
    EXPECT_EQ(SelectionBox::numberText(30), "30");
}

// A device of 1024 MB whose frames take a third of a second (3 frames a
// second): after 5 slow seconds the resolution goes down to 95 % of what it
// was at wake, then 90, 85 and 80 %, and no further.
TEST(QualitySettingsAdjusterScript, LowersTheResolutionFourTimesOnASlowDevice) {
    Stage stage;
    stage.runtime.device().systemMemoryMB = 1024;
    stage.runtime.device().screenWidth = 1280;
    stage.runtime.device().screenHeight = 720;
    QualitySettingsAdjusterScript* watcher = nullptr;
    stage.load([&](Scene& s) {
        Object& o = s.create("LowMemory");
        watcher = &o.add<QualitySettingsAdjusterScript>();
        watcher->updateRate = 2;
        o.add<LowMemory>();
    });
    constexpr float kSlow = 1.0f / 3.0f;
    stage.frames(1, kSlow);
    EXPECT_FLOAT_EQ(stage.runtime.time().fixedDeltaTime, 0.0334f);
    EXPECT_LT(watcher->currentFrameRate, 5);
    const std::pair<int, int> steps[] = {{1216, 684}, {1152, 648}, {1088, 612}, {1024, 576}};
    for (const auto& [w, h] : steps) {
        stage.frames(15, kSlow);  // 5 seconds
        EXPECT_EQ(stage.runtime.device().screenWidth, w);
        EXPECT_EQ(stage.runtime.device().screenHeight, h);
        EXPECT_FALSE(stage.runtime.device().fullscreen);
    }
    stage.frames(30, kSlow);
    EXPECT_EQ(stage.runtime.device().screenWidth, 1024);
    EXPECT_EQ(watcher->counter, 4);
}

// The same device at 60 frames a second keeps its resolution.
TEST(QualitySettingsAdjusterScript, LeavesAFastDeviceAlone) {
    Stage stage;
    stage.runtime.device().systemMemoryMB = 1024;
    stage.load([](Scene& s) { s.create("LowMemory").add<QualitySettingsAdjusterScript>(); });
    stage.frames(60 * 12);
    EXPECT_EQ(stage.runtime.device().screenWidth, 1280);
    EXPECT_EQ(stage.runtime.device().resolutionRequests, 0);
}

// The percentage waits in real seconds: with the game all but stopped it
// still climbs, and each step puts the game back to full speed.
TEST(Loadper, ClimbsInRealTimeWhileTheGameIsPaused) {
    Stage stage;
    Loadper* per = nullptr;
    stage.load([&](Scene& s) {
        Object& o = s.create("Percent");
        o.add<Text>();
        per = &o.add<Loadper>();
    });
    stage.runtime.time().timeScale = 0.0001f;
    stage.frames(61);
    EXPECT_GE(per->per, 15);
    EXPECT_LE(per->per, 29);
    EXPECT_EQ(stage.runtime.time().timeScale, 1);
    EXPECT_EQ(per->object().get<Text>()->text, "Loading: " + std::to_string(per->per) + "%");
}

// The splash timer hands over to build index 1 three game seconds after it
// starts.
TEST(AAA, LoadsTheMenuAfterThreeSeconds) {
    Stage stage;
    stage.load([](Scene& s) { s.create("Splash").add<AAA>(); });
    stage.frames(60 * 3 - 2);
    EXPECT_EQ(stage.runtime.activeScene()->name(), "Startup");
    stage.frames(4);
    EXPECT_EQ(stage.runtime.activeScene()->name(), "Menu");
}

// Loading a level in the event mode tells the event's listener; the story
// mode does not.
TEST(MenuManager, OnPlaySceneIsInvokedForAnEventLevelOnly) {
    testkit::GameSession game;
    game.run("load Menu");
    game.frames(1);
    MenuManager* menu = MenuManager::instance.get();
    ASSERT_NE(menu, nullptr);
    int invoked = 0;
    menu->OnPlayScene.subscribeForever([&] { ++invoked; });
    menu->LoadGamePlay();
    EXPECT_EQ(invoked, 0);
    game.run("load Menu");
    game.frames(1);
    menu = MenuManager::instance.get();
    menu->OnPlayScene.subscribeForever([&] { ++invoked; });
    menu->OnClickPlayEvent(GameMode::EVENT_MODE);
    menu->LoadGamePlay();
    EXPECT_EQ(invoked, 1);
}

// The coin displays hear of the free coins once they are paid, and only
// then.
TEST(MenuManager, OnRewardEventFollowsThePaymentOnly) {
    testkit::GameSession game;
    game.run("load Menu");
    game.frames(1);
    int raised = 0;
    const Subscription counting = MenuManager::OnRewardEvent.subscribe([&] { ++raised; });
    game.run("prefs int TotalCash 250");
    game.run("prefs int RewardNo 4");
    game.run("call MenuManager.Videoreward");
    EXPECT_EQ(raised, 0);
    game.run("prefs int RewardNo 2");
    game.run("call MenuManager.Videoreward");
    EXPECT_EQ(raised, 1);
    game.expect("prefs TotalCash == 1250");
}

}  // namespace
}  // namespace busrun
