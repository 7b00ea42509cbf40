/*
 * Builds the two halves of the bet mode from content files: the menu's screens, with the stake
 * figures filled into their texts, and the run's checkpoint routes and screens. Each half creates
 * its controller, fills the controller's references from the objects it builds or finds, and binds
 * the buttons to the controller's operations by name. The run half needs a level whose world and
 * canvas already exist, and raises a content error otherwise.
 */
#include "scenes/BetModeBuilder.h"

#include <string>
#include <vector>

#include "level/Checkpoint.h"
#include "level/GameManagerU.h"
#include "level/GameplayBetMode.h"
#include "menu/MenuBetModeController.h"
#include "platform/Object.h"
#include "platform/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "scenes/Assets.h"
#include "scenes/StoreBuilder.h"
#include "scenes/TownBuilder.h"
#include "scenes/ScreenLoader.h"

namespace busrun::scenes {

namespace {

using nlohmann::json;
constexpr const char* kRoutesFile = "bet/routes.json";
constexpr const char* kStakesFile = "bet_stakes.json";
constexpr const char* kMenuScreenFile = "bet_menu.json";
constexpr const char* kRunScreenFile = "bet_run.json";
constexpr std::size_t kStakes = 3;

// The stakes, rewards and times the stake buttons name.
ScreenValues stakeValues() {
    const json stakes = assets::loadJson(kStakesFile);
    const json& prices = content::list(stakes, "prices", kStakesFile);
    const json& rewards = content::list(stakes, "rewards", kStakesFile);
    const json& times = content::list(stakes, "times", kStakesFile);
    // Checked before the loop below indexes the lists, since reading past the end of a constant
    // JSON array is undefined. Entries after the third are accepted and ignored.
    for (const json* l : {&prices, &rewards, &times})
        if (l->size() < kStakes) content::fail(std::string(kStakesFile) + ":", "needs three stakes in each list");
    // Turns entry k of a list into text. The key serves only to name the place in an error
    // message.
    const auto figure = [](const json& list, const char* key, std::size_t k) {
        return std::to_string(content::wholeValue(list[k], content::item(std::string(kStakesFile) + ": " + key, k),
                                                  content::kCoins));
    };
    ScreenValues values{{"videoCoins", std::to_string(MenuBetModeController::kVideoCoins)}};
    // The three lists are matched by position: k = 1 fills price1, reward1 and time1 from the
    // second entry of each.
    for (std::size_t k = 0; k < kStakes; ++k) {
        const std::string n = std::to_string(k);
        values["price" + n] = figure(prices, "prices", k);
        values["reward" + n] = figure(rewards, "rewards", k);
        values["time" + n] = figure(times, "times", k);
    }
    return values;
}

// Position and heading come from the checkpoint's own entry, while the volume and the look come
// from the document and are the same for every checkpoint. The name counts the route's children
// from 1, so the first is Checkpoint1.
Checkpoint& buildCheckpoint(Object& route, const json& entry, const json& doc, const std::string& where) {
    Object& o = route.createChild("Checkpoint" + std::to_string(route.childCount() + 1));
    o.transform().setLocalPosition(content::ground(entry, "at", where));
    o.transform().setLocalRotation(content::heading(content::number(entry, "heading", where)));
    content::volume(o, content::vec3(doc, "volume", kRoutesFile));
    const std::string lookWhere = std::string(kRoutesFile) + ": look";
    const json& look = content::member(doc, "look", kRoutesFile);
    const Vec3 gate = content::vec3(look, "gate", lookWhere);
    Color tint = content::color(look, "color", lookWhere);
    // The opacity is a separate entry in the file and replaces whatever alpha the colour was read
    // with.
    tint.a = content::number(look, "opacity", lookWhere, content::kColourShare);
    Shape& s = content::shape(o, Shape::Kind::Box, gate, tint);
    s.materialShaders = {"Transparent/Diffuse"};
    auto& checkpoint = o.add<Checkpoint>();
    // Each checkpoint leaves here inactive, so a route neither shows nor runs until something
    // switches its checkpoints on.
    o.setActive(false);
    return checkpoint;
}

// Builds one stake's route as a child of the given parent. The returned list keeps the order of
// the points in the file.
std::vector<Ref<Checkpoint>> buildRoute(Object& parent, const json& doc, const char* stake, const std::string& name) {
    const json& routes = content::member(doc, "routes", kRoutesFile);
    const std::string where = std::string(kRoutesFile) + ": routes";
    const json& points = content::list(routes, stake, where);
    // Refused before the route object is made. The message names the stake, for example 'easy', so
    // the faulty list can be found in the file.
    if (points.empty()) content::fail(where, std::string("'") + stake + "' needs at least one checkpoint");
    Object& route = parent.createChild(name);
    std::vector<Ref<Checkpoint>> checkpoints;
    for (std::size_t k = 0; k < points.size(); ++k)
        checkpoints.emplace_back(buildCheckpoint(route, points[k], doc, content::item(where + "." + stake, k)));
    return checkpoints;
}

}  // namespace

// Run this once the main menu is built: the bus selection and the menu panel are looked up by name
// in the scene at the end.
void buildBetMenu(Scene& menu) {
    auto& bet = menu.create("BetMode").add<MenuBetModeController>();
    // The bet menu's screens are popups over the main menu.
    ScreenLoader screens(kMenuScreenFile, menu.create("BetModeCanvas"), stakeValues());
    bet.m_tutorialScreen = Ref<Object>(screens.at("m_tutorialScreen"));
    bet.m_chooseScreen = Ref<Object>(screens.at("m_chooseScreen"));
    bet.m_notEnoughCoinsScreen = Ref<Object>(screens.at("m_notEnoughCoinsScreen"));
    // These names must match both the controller's operations and the ones the screen file gives
    // its buttons.
    ScreenOperations ops;
    ops.forward(bet, {"OpenChooseScreen", "CloseScreens", "ChooseBet", "WatchVideo"});
    screens.bind(ops);
    // These two belong to the main menu and not to the bet screens, so they are searched for in
    // the scene instead of through the screen loader.
    bet.m_busSelectionCanvas = Ref<Object>(findInScene(menu, "Busselection"));
    bet.m_menuCavas = Ref<Object>(findInScene(menu, "MenuPanel"));
}

// Expects the game manager's levelsdata and GamePlayPanel to be set and to have parents: the
// routes go beside the first, the screens beside the second.
void buildBetRun(Scene& level, GameManagerU& gm) {
    const json doc = assets::loadJson(kRoutesFile);
    auto& bet = level.create("BetMode").add<GameplayBetMode>();
    Object* world = gm.levelsdata ? gm.levelsdata->parent() : nullptr;
    if (!world) throw assets::ContentError("the bet routes need the level's world");
    // The three routes share one parent in the level's world, so they go when that world goes.
    Object& routes = world->createChild("BetRoutes");
    bet.m_easyCheckpoints = buildRoute(routes, doc, "easy", "EasyRoute");
    bet.m_mediumCheckpoints = buildRoute(routes, doc, "medium", "MediumRoute");
    bet.m_hardCheckpoints = buildRoute(routes, doc, "hard", "HardRoute");
    // The run starts out with the easy route as its current one; the list refers to the same
    // checkpoints and makes no new ones.
    bet.m_checkpoints = bet.m_easyCheckpoints;
    bet.m_enginePanel = gm.enginePanel;

    Object* canvas = gm.GamePlayPanel ? gm.GamePlayPanel->parent() : nullptr;
    if (!canvas) throw assets::ContentError("the bet screens need the level's canvas");
    // The screens are added to the level's own canvas, where the menu half makes a new one. No
    // values are passed, so no stake figures are filled in here.
    ScreenLoader screens(kRunScreenFile, *canvas);
    bet.m_timerText = Ref<Text>(screens.get<Text>("BetTimer"));
    // The path form reaches a text nested inside a screen: m_failedRewardText within
    // m_failedScreen.
    bet.m_failedRewardText = Ref<Text>(screens.get<Text>("m_failedScreen/m_failedRewardText"));
    bet.m_failedScreen = Ref<Object>(screens.at("m_failedScreen"));
    ScreenOperations ops;
    ops.forward(bet, {"WatchVideo", "BackToMenu"});
    screens.bind(ops);
}

}  // namespace busrun::scenes
