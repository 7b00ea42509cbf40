// The level table of the level scene: for every level 1 to 30 in the story,
// bet and event modes, which layout group is on, which mission text the
// briefing shows, the level number, where the chosen bus starts and which
// screen opens. Levels outside 1 to 30 change nothing but the level number.
//
// The table below is typed from the level design, not taken from the game.

#include <gtest/gtest.h>

#include "GameSession.h"

#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameOptions.h"
#include "app/ScenarioRunner.h"
#include "platform/Runtime.h"
#include "scenes/Assets.h"

namespace busrun {
namespace {

using nlohmann::json;

constexpr int kKeep = -1;  // mission text unchanged / the bus keeps its scene placement
constexpr int kBusCount = 13;

struct LevelRow {
    int level;
    int missionText;
    int layout;
    int positionFrom;
    int rotationFrom;
};

// clang-format off
const LevelRow kTable[] = {
    { 1, kKeep,  0, kKeep, kKeep},
    { 2,     0,  1,     1,     1},
    { 3,     0,  2,     1,     1},
    { 4,     1,  3,     2,     2},
    { 5,     1,  4,     2,     2},
    { 6,     1,  5,     4,     4},
    { 7,     2,  6,     5,     5},
    { 8,     2,  7,     6,     6},
    { 9,     3,  8,     7, kKeep},
    {10,     3,  9,     5, kKeep},
    {11,     4, 10,     6, kKeep},
    {12,     4, 11,     5,     5},
    {13,     4, 12,    10,    10},
    {14,     4, 13, kKeep, kKeep},
    {15,     5, 14, kKeep, kKeep},
    {16,     5, 15, kKeep, kKeep},
    {17,     5, 16,    12,    12},
    {18,     5, 17,    13, kKeep},
    {19,     6, 18,    14,    14},
    {20,     6, 19,    14,    14},
    {21,     3, 20,    15,    15},
    {22,     3, 21,    16,    16},
    {23,     3, 22,    17,    17},
    {24,     5, 23,    18,    18},
    {25,     5, 24,    19,    19},
    {26,     5, 25,    20,    20},
    {27,     6, 26,    21,    21},
    {28,     6, 27,    22,    22},
    {29,     1, 28,    23,    23},
    {30,     1, 29,    24,    24},
};
// clang-format on

// What the level scene shows before its controller changes anything.
constexpr int kSceneLayout = 0;
constexpr int kSceneMissionText = 0;
constexpr const char* kSceneLevelNumber = "1";

// The bus placement every bus has in the level scene.
const json& scenePlacement() {
    static const json placement = assets::loadJson("levels/gameplay.json").at("busPlacement");
    return placement;
}

// One game, run in-process, with the level scene loaded and started.
class LevelGame : public testkit::GameSession {
public:
    void start(int level, const std::string& mode, int bus) {
        run("play " + std::to_string(level) + " " + mode + " bus=" + std::to_string(bus));
        frames(1);
    }

    // The driven bus stands where the marker stands, or keeps its placement.
    void expectBusFrom(const char* what, int marker) {
        const std::string expected =
            marker == kKeep ? scenePlacement().at(what).dump()
                            : value(std::string(what) + " playerPositions/#" + std::to_string(marker)).dump();
        expect(std::string(what) + " tag:Player ~= " + expected);
    }
};

json only(int index) { return json::array({index}); }

using LevelAndMode = std::tuple<LevelRow, std::string>;

class LevelTableTest : public testing::TestWithParam<LevelAndMode> {};

TEST_P(LevelTableTest, SetsUpLayoutMissionNumberStartAndScreen) {
    const auto& [row, mode] = GetParam();
    const bool bet = mode == "bet";
    const bool story = mode == "story";
    // A different bus for different levels: the start point moves the bus
    // that is driven, whichever it is.
    const int bus = row.level % kBusCount;

    LevelGame game;
    game.start(row.level, mode, bus);

    game.expect("active-children Buses == " + only(bus).dump());

    if (bet) {
        // The bet mode leaves the scene's text, number and placement; only
        // the bet's route counts, so every story layout is put away.
        game.expect("active-children levelsdata == []");
        game.expect("active-children MissionTexts == " + only(kSceneMissionText).dump());
        game.expect(std::string("text LevelNmbr == \"") + kSceneLevelNumber + "\"");
        game.expectBusFrom("position", kKeep);
        game.expectBusFrom("rotation", kKeep);
        // No briefing: the driving screen counts as up from the start.
        game.expect("GameManagerU.isGamePlay == true");
        game.expect("GameManagerU.isLevelDescription == false");
        game.expect("shown levelDescriptionPanel == false");
    } else {
        game.expect("active-children levelsdata == " + only(row.layout).dump());
        const int mission = row.missionText == kKeep ? kSceneMissionText : row.missionText;
        game.expect("active-children MissionTexts == " + only(mission).dump());
        game.expect("text LevelNmbr == \"" + std::to_string(row.level) + "\"");
        game.expectBusFrom("position", row.positionFrom);
        game.expectBusFrom("rotation", row.rotationFrom);
        // The briefing opens first, at full speed.
        game.expect("shown levelDescriptionPanel == true");
        game.expect("shown GamePlayPanel == false");
        game.expect("GameManagerU.isLevelDescription == true");
        game.expect("GameManagerU.isGamePlay == false");
        game.expect("timescale == 1");
    }

    // The level-1 hints: shown only in the story mode's level 1; the other
    // story levels hide the first three; other modes keep the scene's.
    const bool levelOne = story && row.level == 1;
    for (int k = 0; k < 3; ++k)
        game.expect("active Des" + std::to_string(k) + " == " + (levelOne ? "true" : "false"));
    game.expect(std::string("active Des3 == ") + (levelOne ? "false" : "true"));
}

std::string caseName(const testing::TestParamInfo<LevelAndMode>& info) {
    return "Level" + std::to_string(std::get<0>(info.param).level) + "_" + std::get<1>(info.param);
}

INSTANTIATE_TEST_SUITE_P(LevelTable, LevelTableTest,
                         testing::Combine(testing::ValuesIn(kTable), testing::Values("story", "bet", "event")),
                         caseName);

// A level number outside 1 to 30 (as a broken request could send) opens the
// scene as it is built, with only the level number written.
TEST(LevelTableOutOfRange, ChangesNothingButTheLevelNumber) {
    for (const int level : {0, 31, -3}) {
        for (const std::string mode : {"story", "event"}) {
            SCOPED_TRACE("level " + std::to_string(level) + " " + mode);
            LevelGame game;
            game.start(level, mode, 2);
            game.expect("active-children levelsdata == " + only(kSceneLayout).dump());
            game.expect("active-children MissionTexts == " + only(kSceneMissionText).dump());
            game.expect("text LevelNmbr == \"" + std::to_string(level) + "\"");
            game.expectBusFrom("position", kKeep);
            game.expectBusFrom("rotation", kKeep);
            game.expect("active-children Buses == [2]");
            game.expect("shown levelDescriptionPanel == true");
            for (int k = 0; k < 3; ++k) game.expect("active Des" + std::to_string(k) + " == false");
            game.expect("active Des3 == true");
        }
    }
}

}  // namespace
}  // namespace busrun
