#include "scenes/BetModeBuilder.h"

#include <string>
#include <vector>

#include "level/Checkpoint.h"
#include "level/GameManagerU.h"
#include "modes/GameMode.h"
#include "modes/GameModeController.h"
#include "modes/GameplayBetMode.h"
#include "modes/MenuBetModeController.h"
#include "platform/Object.h"
#include "platform/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Text.h"
#include "scenes/Assets.h"
#include "scenes/StoreBuilder.h"
#include "scenes/TownBuilder.h"
#include "scenes/UiFactory.h"

namespace busrun::scenes {

namespace {

using nlohmann::json;
constexpr const char* kRoutesFile = "bet/routes.json";
constexpr const char* kStakesFile = "bet_stakes.json";
constexpr Color kScreenColor{0.05f, 0.1f, 0.2f, 0.95f};
constexpr ui::Place kDialog{0.5f, 0.5f, 0, 0, 760, 440};

// The bet menu's screens are popups over the main menu.
Object& screen(Object& canvas, const std::string& name, const std::string& heading) {
    Object& s = ui::panel(canvas, name, kDialog, kScreenColor);
    s.add<Modal>();
    ui::label(s, "Heading", heading, {0.5f, 1, 0, -50, 700, 60}, 44);
    s.setActive(false);
    return s;
}

void buildTutorial(Object& canvas, MenuBetModeController& bet) {
    Object& s = screen(canvas, "m_tutorialScreen", "Bet Mode");
    ui::label(s, "Text1", "Stake coins on a run through the town's checkpoints.", {0.5f, 0.68f, 0, 0, 700, 40}, 26);
    ui::label(s, "Text2", "Start the engine and the clock runs: pass every checkpoint", {0.5f, 0.56f, 0, 0, 700, 40}, 26);
    ui::label(s, "Text3", "before it ends to win more than you staked.", {0.5f, 0.47f, 0, 0, 700, 40}, 26);
    ui::button(s, "Next", "Choose a stake", {0.5f, 0.18f, -130, 0, 300, 80}, bet, "OpenChooseScreen");
    ui::button(s, "Close", "Close", {0.5f, 0.18f, 200, 0, 180, 80}, bet, "CloseScreens");
    bet.m_tutorialScreen = Ref<Object>(s);
}

void buildStakeChoice(Object& canvas, MenuBetModeController& bet) {
    const json stakes = assets::loadJson(kStakesFile);
    const json& prices = content::list(stakes, "prices", kStakesFile);
    const json& rewards = content::list(stakes, "rewards", kStakesFile);
    const json& times = content::list(stakes, "times", kStakesFile);
    const char* levels[] = {"Easy", "Medium", "Hard"};
    Object& s = screen(canvas, "m_chooseScreen", "Choose your stake");
    for (const json* l : {&prices, &rewards, &times})
        if (l->size() < 3) content::fail(std::string(kStakesFile) + ":", "needs three stakes in each list");
    const auto figure = [](const json& list, const char* key, std::size_t k) {
        return std::to_string(content::wholeValue(list[k], content::item(std::string(kStakesFile) + ": " + key, k),
                                                  content::kCoins));
    };
    for (std::size_t k = 0; k < 3; ++k) {
        const std::string caption = std::string(levels[k]) + ": stake " + figure(prices, "prices", k) + ", win " +
                                    figure(rewards, "rewards", k) + ", " + figure(times, "times", k) + " s";
        Button& b = ui::button(s, "Stake" + std::to_string(k), caption,
                               {0.5f, 0.72f, 0, -100.0f * static_cast<float>(k), 620, 80}, bet, "ChooseBet");
        b.clearBindings();
        b.bind(bet, "ChooseBet", {std::to_string(k)});
    }
    ui::button(s, "Close", "X", {1, 1, -50, -50, 70, 70}, bet, "CloseScreens");
    bet.m_chooseScreen = Ref<Object>(s);
}

void buildNotEnoughCoins(Object& canvas, MenuBetModeController& bet) {
    Object& s = screen(canvas, "m_notEnoughCoinsScreen", "Not enough coins");
    ui::label(s, "Offer", "Watch a video for " + std::to_string(MenuBetModeController::kVideoCoins) + " coins.",
              {0.5f, 0.58f, 0, 0, 700, 50}, 30);
    ui::button(s, "WatchVideo", "Watch video", {0.5f, 0.22f, -130, 0, 260, 80}, bet, "WatchVideo");
    ui::button(s, "Close", "Close", {0.5f, 0.22f, 150, 0, 200, 80}, bet, "CloseScreens");
    bet.m_notEnoughCoinsScreen = Ref<Object>(s);
}

void buildModeSelection(Object& canvas) {
    Object& window = screen(canvas, "ModeSelectionWindow", "Choose a mode");
    auto& modes = window.add<GameModeController>();
    const std::pair<GameMode, const char*> choices[] = {
        {GameMode::STORY_MODE, "Story"}, {GameMode::BET_MODE, "Bet"}, {GameMode::EVENT_MODE, "Event"}};
    float x = -240;
    Ref<Object> self(window);
    for (const auto& [mode, caption] : choices) {
        Button& b = ui::button(window, std::string(caption) + "Mode", caption, {0.5f, 0.45f, x, 0, 200, 120}, modes, "SelectMode");
        b.clearBindings();
        b.bind([self] { if (self) self->setActive(false); });
        b.bind(modes, "SelectMode", {std::to_string(static_cast<int>(mode))});
        x += 240;
    }
}

Checkpoint& buildCheckpoint(Object& route, const json& entry, const json& doc, const std::string& where) {
    Object& o = route.createChild("Checkpoint" + std::to_string(route.childCount() + 1));
    o.transform().setLocalPosition(content::ground(entry, "at", where));
    o.transform().setLocalRotation(content::heading(content::number(entry, "heading", where)));
    content::volume(o, content::vec3(doc, "volume", kRoutesFile));
    const std::string lookWhere = std::string(kRoutesFile) + ": look";
    const json& look = content::member(doc, "look", kRoutesFile);
    const Vec3 gate = content::vec3(look, "gate", lookWhere);
    Color tint = content::color(look, "color", lookWhere);
    tint.a = content::number(look, "opacity", lookWhere, content::kColourShare);
    Shape& s = content::shape(o, Shape::Kind::Box, gate, tint);
    s.materialShaders = {"Transparent/Diffuse"};
    auto& checkpoint = o.add<Checkpoint>();
    o.setActive(false);
    return checkpoint;
}

std::vector<Ref<Checkpoint>> buildRoute(Object& parent, const json& doc, const char* stake, const std::string& name) {
    const json& routes = content::member(doc, "routes", kRoutesFile);
    const std::string where = std::string(kRoutesFile) + ": routes";
    const json& points = content::list(routes, stake, where);
    if (points.empty()) content::fail(where, std::string("'") + stake + "' needs at least one checkpoint");
    Object& route = parent.createChild(name);
    std::vector<Ref<Checkpoint>> checkpoints;
    for (std::size_t k = 0; k < points.size(); ++k)
        checkpoints.emplace_back(buildCheckpoint(route, points[k], doc, content::item(where + "." + stake, k)));
    return checkpoints;
}

void buildFailedScreen(Object& canvas, GameplayBetMode& bet) {
    Object& s = ui::panel(canvas, "m_failedScreen", ui::kFullScreen, {0.2f, 0.02f, 0.02f, 0.8f});
    ui::label(s, "Heading", "Bet lost", {0.5f, 0.75f, 0, 0, 600, 80}, 56);
    bet.m_failedRewardText = Ref<Text>(ui::label(s, "m_failedRewardText", "", {0.5f, 0.55f, 0, 0, 600, 50}, 36));
    ui::button(s, "WatchVideo", "Watch video", {0.5f, 0.35f, 0, 0, 320, 80}, bet, "WatchVideo");
    ui::button(s, "BackToMenu", "Menu", {0.5f, 0.2f, 0, 0, 320, 80}, bet, "BackToMenu");
    s.setActive(false);
    bet.m_failedScreen = Ref<Object>(s);
}

}  // namespace

void buildBetMenu(Scene& menu) {
    auto& bet = menu.create("BetMode").add<MenuBetModeController>();
    Object& canvas = menu.create("BetModeCanvas");
    buildTutorial(canvas, bet);
    buildStakeChoice(canvas, bet);
    buildNotEnoughCoins(canvas, bet);
    buildModeSelection(canvas);
    bet.m_busSelectionCanvas = Ref<Object>(findInScene(menu, "Busselection"));
    bet.m_menuCavas = Ref<Object>(findInScene(menu, "MenuPanel"));
}

void buildBetRun(Scene& level, GameManagerU& gm) {
    const json doc = assets::loadJson(kRoutesFile);
    auto& bet = level.create("BetMode").add<GameplayBetMode>();
    Object* world = gm.levelsdata ? gm.levelsdata->parent() : nullptr;
    if (!world) throw assets::ContentError("the bet routes need the level's world");
    Object& routes = world->createChild("BetRoutes");
    bet.m_easyCheckpoints = buildRoute(routes, doc, "easy", "EasyRoute");
    bet.m_mediumCheckpoints = buildRoute(routes, doc, "medium", "MediumRoute");
    bet.m_hardCheckpoints = buildRoute(routes, doc, "hard", "HardRoute");
    bet.m_checkpoints = bet.m_easyCheckpoints;
    bet.m_enginePanel = gm.enginePanel;

    Object* canvas = gm.GamePlayPanel ? gm.GamePlayPanel->parent() : nullptr;
    if (!canvas) throw assets::ContentError("the bet screens need the level's canvas");
    Text& timer = ui::label(*canvas, "BetTimer", "", {0.5f, 1, 0, -100, 320, 56}, 40);
    timer.object().setActive(false);
    bet.m_timerText = Ref<Text>(timer);
    buildFailedScreen(*canvas, bet);
}

}  // namespace busrun::scenes
