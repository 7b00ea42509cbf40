// The level scene ("GamePlay"). Its content, the buses, the start markers,
// the level layouts and the mission texts, comes from
// assets/levels/gameplay.json, its screens from assets/screens/level.json.

#include "level/EngineStartButton.h"
#include "level/GameManagerU.h"
#include "level/GasReward.h"
#include "modes/MyEarning.h"
#include "level/NeedMoreFuelPanel.h"
#include "level/PassengerTrigger.h"
#include "level/ReviveButtons.h"
#include "level/SuccessPanel.h"
#include "level/levelTimer.h"
#include "level/GearButton.h"
#include "level/InCabOverlay.h"
#include "level/SwithCamras.h"
#include "level/miniMap.h"
#include "level/Speedometer.h"
#include "level/StopProgress.h"
#include "level/moveWithbus.h"
#include "platform/Animator.h"
#include "platform/Tags.h"
#include "platform/vehicle/DrivingControls.h"
#include "platform/ActiveMirror.h"
#include "platform/AnimatorVisibility.h"
#include "platform/ui/Scrollbar.h"
#include "platform/Camera.h"
#include "platform/vehicle/DashboardButton.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/AudioSource.h"
#include "platform/Object.h"
#include "platform/Scene.h"
#include "platform/Shape.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "promo/InAppReview.h"
#include "promo/InAppReviewEnable.h"
#include "promo/ScriptsEnable.h"
#include "scenes/AdMomentsPlacement.h"
#include "scenes/AdServicesSetup.h"
#include "scenes/Assets.h"
#include "scenes/BetModeBuilder.h"
#include "scenes/EventScreensBuilder.h"
#include "scenes/BusBuilder.h"
#include "scenes/LevelContentBuilder.h"
#include "scenes/SceneCatalog.h"
#include "scenes/SmallBehavioursPlacement.h"
#include "scenes/StoreBuilder.h"
#include "scenes/StoreLinks.h"
#include "scenes/ScreenLoader.h"
#include "scenes/TownBuilder.h"
#include "state/GameNames.h"

namespace busrun::scenes {

namespace {

using nlohmann::json;
constexpr const char* kContent = "levels/gameplay.json";
constexpr const char* kScreenFile = "level.json";
constexpr std::size_t kLayouts = 30;
constexpr std::size_t kStartMarkers = 25;
constexpr std::size_t kBuses = 13;
constexpr std::size_t kMissionTexts = 7;
constexpr std::size_t kLevelOneHints = 4;
// The attribution tokens of completed levels 1, 3, 5 and 10: configuration.
std::vector<std::string> completionTokens() {
    return attributionTokens({"complete_level_1", "complete_level_3", "complete_level_5", "complete_level_10"});
}


[[noreturn]] void bad(const std::string& what) { throw assets::ContentError(std::string(kContent) + ": " + what); }

const json& list(const json& doc, const char* key, std::size_t atLeast) {
    if (!doc.contains(key) || !doc[key].is_array()) bad(std::string("'") + key + "' must be a list");
    if (doc[key].size() < atLeast) bad(std::string("'") + key + "' needs at least " + std::to_string(atLeast) + " entries");
    return doc[key];
}

Vec3 vec(const json& j, const std::string& what) {
    if (!j.is_array() || j.size() != 3) bad(what + " must be [x, y, z]");
    const auto at = [&](std::size_t k) { return content::numberValue(j[k], kContent + (": " + what) + "[" + std::to_string(k) + "]"); };
    return {at(0), at(1), at(2)};
}

std::string text(const json& j, const std::string& what) {
    if (!j.is_string()) bad(what + " must be a text");
    return j.get<std::string>();
}

void placeAt(Object& o, const json& placement, const std::string& what) {
    o.transform().setLocalPosition(vec(content::optional(placement, "position"), what + ".position"));
    o.transform().setLocalEuler(vec(content::optional(placement, "rotation"), what + ".rotation"));
}

using content::shape;

void buildWorld(Scene& scene, const json& doc, GameManagerU& gm) {
    Object& world = scene.create("World");
    Object& ground = world.createChild("Ground");
    shape(ground, Shape::Kind::Plane, {600, 0, 600}, {0.35f, 0.55f, 0.3f, 1}).surface = Shape::Surface::Grass;
    auto& land = ground.add<Collider>();
    land.kind = Collider::Kind::Ground;
    land.size = {600, 0, 600};

    Object& levels = world.createChild("levelsdata");
    const json& layouts = list(doc, "layouts", kLayouts);
    for (std::size_t k = 0; k < layouts.size(); ++k) {
        Object& layout = levels.createChild(text(content::optional(layouts[k], "name"), "layouts[" + std::to_string(k) + "].name"));
        // The scene opens on the first layout; the controller switches.
        layout.setActive(k == 0);
    }
    gm.levelsdata = Ref<Object>(levels);

    Object& markers = world.createChild("playerPositions");
    const json& starts = list(doc, "startMarkers", kStartMarkers);
    for (std::size_t k = 0; k < starts.size(); ++k) {
        const std::string what = "startMarkers[" + std::to_string(k) + "]";
        const json& name = content::optional(starts[k], "name");
        Object& m = markers.createChild(name.is_null() ? "Position" + std::to_string(k) : text(name, what + ".name"));
        placeAt(m, starts[k], what);
    }
    gm.playerPositions = Ref<Object>(markers);

    Object& buses = world.createChild("Buses");
    const json& busList = list(doc, "buses", kBuses);
    const json& placement = content::optional(doc, "busPlacement");
    const std::vector<BusStats> stats = loadBusStats();
    if (stats.size() != busList.size()) bad("'buses' must match the store's bus list, one bus for each");
    for (std::size_t k = 0; k < busList.size(); ++k) {
        Object& bus = buildBus(buses, busList[k], std::string(kContent) + ": " + content::item("buses", k), stats[k]);
        placeAt(bus, placement, "busPlacement");
        gm.BusesToEnable.emplace_back(&bus);
    }

    Object& cube = world.createChild("triggercube");
    shape(cube, Shape::Kind::Box, {4, 4, 4}, {1, 1, 1, 0.2f});
    cube.setActive(false);
    gm.triggercube = Ref<Object>(cube);

    const json& hints = list(doc, "levelOneHints", kLevelOneHints);
    for (std::size_t k = 0; k < hints.size(); ++k) {
        Object& d = world.createChild("Des" + std::to_string(k));
        shape(d, Shape::Kind::Box, {1, 0.2f, 3}, Color::yellow());
        d.transform().setLocalPosition({0, 0.1f, -190.0f + 6.0f * static_cast<float>(k)});
        d.setActive(k == 3);
        gm.Des.emplace_back(&d);
    }

    auto& music = scene.create(names::MusicObject).add<AudioSource>();
    music.clip = clips::Music;
    music.loop = true;
    music.playOnAwake = true;
    music.setEnabled(false);
}

// The driving screen: the pause and video buttons, the level number, the
// horns, the camera switches, the fuel gauges, the on-screen controls, the
// dashboard and the steering-mode menu.
void wireDrivingScreen(const ScreenLoader& screens, GameManagerU& gm, ScreenOperations& ops) {
    Object& panel = screens.at("GamePlayPanel");
    gm.GamePlayPanel = Ref<Object>(panel);
    gm.LevelNmbr = Ref<Text>(screens.get<Text>("GamePlayPanel/LevelNmbr"));
    for (const char* horn : {"HornButtonWheel", "HornButtonButtons", "HornButtonTilt"})
        gm.HornButtons.emplace_back(&screens.at(std::string("GamePlayPanel/") + horn));
    // Camera switch for most buses, and the one for the bus named "BUS".
    auto& switcher = panel.add<SwithCamras>();
    for (const char* name : {controls::CameraButton, controls::CameraButtonInCab}) gm.CameraButtons.emplace_back(panel.findChild(name));

    // The tank's gauge (it holds the fuel), its mirror at the pump, the
    // low-fuel notices, the refuel video button and the wallet.
    gm.fuelImage = Ref<Image>(screens.get<Image>("GamePlayPanel/FuelGauge"));
    gm.tempfuelimage = Ref<Image>(screens.get<Image>("GamePlayPanel/TempFuelGauge"));
    gm.RefuelText = Ref<Object>(screens.at("GamePlayPanel/RefuelText"));
    auto& chime = panel.createChild("LowFuelChime").add<AudioSource>();
    chime.clip = clips::LowFuelChime;
    gm.lowFuelSound = Ref<AudioSource>(chime);
    gm.WatchToRefuelReminder = Ref<Object>(screens.at("GamePlayPanel/WatchToRefuelReminder"));
    auto& refuel = screens.at("GamePlayPanel/RefuelButton").add<GasReward>();
    refuel.gameManagerU = Ref<GameManagerU>(gm);
    Text& wallet = screens.get<Text>("GamePlayPanel/Wallet");
    wallet.object().add<MyEarning>().earningText = Ref<Text>(wallet);

    // The speedometer and the count of stops.
    auto& speedometer = screens.at("GamePlayPanel/Speedometer").add<Speedometer>();
    speedometer.dial = Ref<Image>(screens.get<Image>("GamePlayPanel/Speedometer/Dial"));
    speedometer.readout = Ref<Text>(screens.get<Text>("GamePlayPanel/Speedometer/Readout"));
    Text& stops = screens.get<Text>("GamePlayPanel/StopProgress");
    stops.object().add<StopProgress>().label = Ref<Text>(stops);

    // The horn of the buttons mode shows with its arrows, the wheel mode's
    // with its wheel (the tilt mode steers by tilting alone).
    auto& bar = screens.at("GamePlayPanel/WheelControls/SteeringWheel").add<Scrollbar>();
    bar.size = 0.25f;
    bar.setValue(0.5f);
    const std::pair<const char*, const char*> mirrors[] = {{"HornButtonButtons", "ButtonControls"}, {"HornButtonWheel", "WheelControls"}};
    for (const auto& [horn, group] : mirrors) {
        auto& mirror = panel.add<ActiveMirror>();
        mirror.source = Ref<Object>(panel.findChild(horn));
        mirror.target = Ref<Object>(panel.findChild(group));
    }

    // The engine and gear buttons of the dashboard; the first engine start
    // shows the level timer's panel from level 21 on (on the canvas: the
    // countdown stays up over the failed screen).
    gm.engineOnOff = {controls::EngineOnSprite, controls::EngineOffSprite};
    gm.GareChangeSprite = {controls::GearForwardSprite, controls::GearReverseSprite};
    Object& engine = screens.at(names::EngineButton);
    auto& engineDash = engine.add<DashboardButton>();
    engineDash.type = DashboardButton::Type::Start;
    engine.get<Image>()->sprite = gm.engineOnOff[1];
    engine.add<Animator>().setBool("attention", true);
    auto& starter = engine.add<EngineStartButton>();
    gm.engineButton = Ref<Object>(engine);
    Object& gear = screens.at("GamePlayPanel/gareButton");
    auto& gearDash = gear.add<DashboardButton>();
    gearDash.type = DashboardButton::Type::Gear;
    gear.get<Image>()->sprite = gm.GareChangeSprite[0];
    gear.add<GearButton>();
    gm.gareButton = Ref<Object>(gear);
    Object& timer = screens.at("TimerPanel");
    timer.add<levelTimer>().text = Ref<Text>(screens.get<Text>("TimerPanel/TimerText"));
    starter.TimerPanel = Ref<Object>(timer);

    // The steering-mode menu: the button opens it, the three modes close it;
    // the modes show while it is open.
    Object& menu = screens.at("GamePlayPanel/SteeringMenu");
    menu.add<Animator>().setBool(names::MenuOpenFlag, false);
    gm.control = Ref<Object>(screens.at("GamePlayPanel/SteeringMenu/control"));
    auto& opening = menu.add<AnimatorVisibility>();
    opening.target = Ref<Object>(screens.at("GamePlayPanel/SteeringMenu/Modes"));
    opening.parameter = names::MenuOpenFlag;

    ops.forward(switcher, {"switch_Camera"});
    ops.forwardAs("StartEngine", engineDash, "press");
    ops.forwardAs("ChangeGear", gearDash, "press");
    ops.forwardAs("RefuelByVideo", refuel, "GiveMoreGas");
}

// The briefing with the level's mission texts, the engine hint and the
// pause screens.
void wireBriefing(ScreenLoader& screens, GameManagerU& gm, const json& doc) {
    gm.levelDescriptionPanel = Ref<Object>(screens.at("levelDescriptionPanel"));
    Object& texts = screens.at("levelDescriptionPanel/MissionTexts");
    const json& missions = list(doc, "missionTexts", kMissionTexts);
    for (std::size_t k = 0; k < missions.size(); ++k) {
        const std::string mission = text(missions[k], "missionTexts[" + std::to_string(k) + "]");
        Object& t = screens.place("missionText", texts, "MissionText" + std::to_string(k), {{"mission", mission}});
        t.setActive(k == 0);
        gm.MissionTexts.emplace_back(&t);
    }
    gm.enginePanel = Ref<Object>(screens.at("enginePanel"));
    gm.PausePanel = Ref<Object>(screens.at("PausePanel"));
    gm.PausePanelBet = Ref<Object>(screens.at("PausePanelBet"));

}

// A review request on the object, off until its enabler switches it on.
template <class Enabler>
void addReviewRequest(Object& object) {
    object.add<InAppReview>().setEnabled(false);
    object.add<Enabler>();
}

void wireOutcomeScreens(const ScreenLoader& screens, GameManagerU& gm, ScreenOperations& ops) {
    // The complete screen pays the level's coins; its strip of stars rates the game.
    Object& complete = screens.at("levelCompletePanel");
    auto& pay = complete.add<SuccessPanel>();
    pay.rewardText = Ref<Text>(screens.get<Text>("levelCompletePanel/rewardText"));
    pay.earningText = Ref<Text>(screens.get<Text>("levelCompletePanel/earningText"));
    for (int i = 1; i <= 5; ++i)
        gm.RateUsStars.emplace_back(&screens.at("levelCompletePanel/RateUsStars/Star" + std::to_string(i) + "/Fill"));
    gm.levelCompletePanel = Ref<Object>(complete);
    // After the chosen levels the complete screen asks the store for its
    // review sheet.
    addReviewRequest<InAppReviewEnable>(complete);

    // The failed screen, with the ways on: a video to move on, the revive
    // that mends what failed the level (the fuel or the time), a fresh
    // start, the next level and the menu.
    Object& failed = screens.at("levelFailedPanel");
    gm.WatchVideoToUnlockLevelButton = Ref<Object>(screens.at("levelFailedPanel/WatchVideoToUnlockLevelButton"));
    auto& revives = failed.add<ReviveButtons>();
    revives.fuelRevive = Ref<Object>(screens.at("levelFailedPanel/ReviveFuel"));
    revives.timeRevive = Ref<Object>(screens.at("levelFailedPanel/ReviveTime"));
    revives.countdown = Ref<levelTimer>(screens.get<levelTimer>("TimerPanel"));
    gm.levelFailedPanel = Ref<Object>(failed);

    // The three revive offers: a video refills the tank, the countdown or
    // starts the level again; declining goes to the menu.
    gm.revivePanel = Ref<Object>(screens.at("revivePanel"));
    gm.timerRevivePanel = Ref<Object>(screens.at("timerRevivePanel"));
    gm.restartProgress = Ref<Object>(screens.at("restartProgress"));

    // After the first level: the gift of the second bus, then the rating.
    gm.thankYouPanel = Ref<Object>(screens.at("thankYouPanel"));
    Ref<Object> GameManagerU::*const fills[] = {&GameManagerU::Starfill1, &GameManagerU::Starfill2, &GameManagerU::Starfill3,
                                                &GameManagerU::Starfill4, &GameManagerU::Starfill5};
    for (int i = 0; i < 5; ++i) {
        const std::string n = std::to_string(i + 1);
        gm.*fills[i] = Ref<Object>(screens.at("rateuspanelNew/Star" + n + "/Starfill" + n));
    }
    gm.ThanksBtn = Ref<Object>(screens.at(names::ThankForRating));
    gm.RateUsBtn = Ref<Object>(screens.at("rateuspanelNew/RateUsBtn"));
    // A player who gives the game four or five stars is asked by the store too.
    addReviewRequest<ScriptsEnable>(screens.at("rateuspanelNew/RateUsBtn"));
    gm.rateuspanelNew = Ref<Object>(screens.at("rateuspanelNew"));
    // The rating widget is the whole rate-us screen: closing it closes the screen.
    gm.RateUSPanel = gm.rateuspanelNew;

    gm.betRewardText = Ref<Text>(screens.get<Text>("betSuccessPanel/betRewardText"));
    gm.betSuccessPanel = Ref<Object>(screens.at("betSuccessPanel"));
    auto& outOfFuel = screens.at("NeedMoreFuelWindow").add<NeedMoreFuelPanel>();
    gm.NeedMoreFuelWindow = Ref<Object>(screens.at("NeedMoreFuelWindow"));
    gm.loadingPanel = Ref<Object>(screens.at("loadingPanel"));
    // Its video refuels: the refuel reward on its Watch button pays it.
    gm.loading_text = Ref<Text>(screens.get<Text>("WatchVideoPanel/loading_text"));
    screens.at("WatchVideoPanel/Watch").add<GasReward>().gameManagerU = Ref<GameManagerU>(gm);
    gm.WatchVideoPanel = Ref<Object>(screens.at("WatchVideoPanel"));

    ops.forward(pay, {"GetFreeCash"});
    ops.forward(outOfFuel, {"GiveMoreGas", "CloseWindow"});
}

void wireRoadEvents(const ScreenLoader& screens, GameManagerU& gm) {
    // Every bus carries the road-event component; the stop ring and the
    // notices over the road it shows are shared by all of them.
    for (const auto& bus : gm.BusesToEnable) {
        auto& events = bus->add<PassengerTrigger>();
        events.ParkingImage = Ref<Image>(screens.get<Image>("GamePlayPanel/ParkingImage"));
        events.warmingPanel = Ref<Object>(screens.at("warmingPanel"));
        events.SpeedLimitText = Ref<Object>(screens.at("SpeedLimitText"));
        events.OverSpeedText = Ref<Object>(screens.at("OverSpeedText"));
        events.RefuelCompleted = Ref<Object>(screens.at("RefuelCompleted"));
        events.Enoughfueling = Ref<Object>(screens.at("Enoughfueling"));
    }

}

// The level's screens, from the screen file, wired to the controller.
void buildScreens(Object& canvas, GameManagerU& gm, const json& doc) {
    const std::string cameraLimit = std::to_string(static_cast<int>(PassengerTrigger::kFineSpeedKmh));
    ScreenLoader screens(kScreenFile, canvas, {{"cameraLimit", cameraLimit}, {"fine", std::to_string(PassengerTrigger::kFine)}});
    gm.InteriorImage = Ref<Object>(screens.at("InteriorImage"));
    ScreenOperations ops;
    wireDrivingScreen(screens, gm, ops);
    wireBriefing(screens, gm, doc);
    wireOutcomeScreens(screens, gm, ops);
    wireRoadEvents(screens, gm);
    ops.forward(gm, {"OnClickPause", "watchVideo", "TopResetBtn", "ButtonsControl", "OnClickOK", "OnClickOKk", "OnClickResume",
                     "OnClickRestart", "OnClickHome", "ActiveStars", "SendLog", "OnClickNext", "WatchVideoToUnlockLvl",
                     "ShowReviveAd", "Yes", "No", "onCollectClick", "Star1", "Star2", "Star3", "Star4", "Star5", "Thansks",
                     "RateUs", "ThanksFtn", "OnClickRateUs", "RateFtn", "WatchVideo1", "showGameplay"});
    // Bindings take no object arguments: the offer is looked up when pressed.
    ops.on("ShowRevivePanel", [&gm](Button& b, const std::vector<std::string>&) { b.bind([&gm] { gm.ShowRevivePanel(gm.revivePanel); }); });
    ops.closing("CloseScreen");
    screens.bind(ops);
}

// The camera that follows the bus (with the in-cab picture rule), the
// minimap camera and the minimap's bus marker.
void buildCameras(Scene& scene) {
    Object& main = scene.create("MainCamera");
    main.setTag(tags::MainCamera);
    main.add<Camera>();
    main.add<VehicleCamera>();
    main.add<InCabOverlay>();

    Object& minimap = scene.create("MiniMapCamera");
    minimap.transform().setLocalPosition({0, 120, 0});
    auto& top = minimap.add<Camera>();
    top.orthographic = true;
    top.orthographicSize = 60;
    top.depth = 1;
    // Under the pause and video buttons, above the camera switch.
    top.viewportX = 0.8f;
    top.viewportY = 0.6f;
    top.viewportWidth = 0.185f;
    top.viewportHeight = 0.25f;
    minimap.add<miniMap>();

    Object& marker = scene.create("BusMarker");
    marker.transform().setLocalPosition({0, 60, 0});
    shape(marker, Shape::Kind::Box, {4, 0.5f, 8}, {1, 0.2f, 0.2f, 1});
    marker.add<moveWithbus>();
}

// The controller's own trigger goes with the bus and reaches a little below
// the road: water beds and people in the way fail the level at once.
void giveHazardTrigger(Object& controller) {
    auto& reach = controller.add<Collider>();
    reach.isTrigger = true;
    reach.size = {3, 5, 14};
    reach.center = {0, 1.5f, 0};
    controller.add<moveWithbus>();
}

}  // namespace

void buildGamePlay(Scene& scene) {
    const json doc = assets::loadJson(kContent);
    Object& controller = scene.create("GameManager");
    auto& gm = controller.add<GameManagerU>();
    giveHazardTrigger(controller);
    buildWorld(scene, doc, gm);
    buildTownAndLevels(*gm.levelsdata);
    addBusPaint(gm);
    buildCameras(scene);
    buildScreens(scene.create("Canvas"), gm, doc);
    gm.levelEventTokens = completionTokens();
    gm.storeLink = storeLinks().listingPage;
    buildBetRun(scene, gm);
    buildEventLevelPopup(gm);
    placeLevelAdMoments(scene);
    placeLevelBehaviours(scene, gm);
}

}  // namespace busrun::scenes
