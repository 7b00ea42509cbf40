// The level scene ("GamePlay"). Its content, the buses, the start markers,
// the level layouts and the mission texts, comes from
// assets/levels/gameplay.json; the screens are laid out here.

#include "level/EngineStartButton.h"
#include "level/GameManagerU.h"
#include "level/GearButton.h"
#include "level/InCabOverlay.h"
#include "level/SwithCamras.h"
#include "level/miniMap.h"
#include "level/moveWithbus.h"
#include "platform/Animator.h"
#include "platform/ActiveMirror.h"
#include "platform/AnimatorVisibility.h"
#include "platform/ui/Scrollbar.h"
#include "platform/Camera.h"
#include "platform/ui/UiRect.h"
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
#include "scenes/Assets.h"
#include "scenes/BetModeBuilder.h"
#include "scenes/BusBuilder.h"
#include "scenes/LevelContentBuilder.h"
#include "scenes/SceneCatalog.h"
#include "scenes/StoreBuilder.h"
#include "scenes/UiFactory.h"

namespace busrun::scenes {

namespace {

using nlohmann::json;
constexpr const char* kContent = "levels/gameplay.json";
constexpr std::size_t kLayouts = 30;
constexpr std::size_t kStartMarkers = 25;
constexpr std::size_t kBuses = 13;
constexpr std::size_t kMissionTexts = 7;
constexpr std::size_t kLevelOneHints = 4;

[[noreturn]] void bad(const std::string& what) { throw assets::ContentError(std::string(kContent) + ": " + what); }

const json& list(const json& doc, const char* key, std::size_t atLeast) {
    if (!doc.contains(key) || !doc[key].is_array()) bad(std::string("'") + key + "' must be a list");
    if (doc[key].size() < atLeast) bad(std::string("'") + key + "' needs at least " + std::to_string(atLeast) + " entries");
    return doc[key];
}

Vec3 vec(const json& j, const std::string& what) {
    if (!j.is_array() || j.size() != 3) bad(what + " must be [x, y, z]");
    for (auto& e : j)
        if (!e.is_number()) bad(what + " must be [x, y, z]");
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

std::string text(const json& j, const std::string& what) {
    if (!j.is_string()) bad(what + " must be a text");
    return j.get<std::string>();
}

void placeAt(Object& o, const json& placement, const std::string& what) {
    o.transform().setLocalPosition(vec(placement.value("position", json()), what + ".position"));
    o.transform().setLocalEuler(vec(placement.value("rotation", json()), what + ".rotation"));
}

Shape& shape(Object& o, Shape::Kind kind, Vec3 size, Color c) {
    auto& s = o.add<Shape>();
    s.kind = kind;
    s.size = size;
    s.color = c;
    return s;
}

void buildWorld(Scene& scene, const json& doc, GameManagerU& gm) {
    Object& world = scene.create("World");
    Object& ground = world.createChild("Ground");
    shape(ground, Shape::Kind::Plane, {600, 0, 600}, {0.35f, 0.55f, 0.3f, 1});
    auto& land = ground.add<Collider>();
    land.kind = Collider::Kind::Ground;
    land.size = {600, 0, 600};

    Object& levels = world.createChild("levelsdata");
    const json& layouts = list(doc, "layouts", kLayouts);
    for (std::size_t k = 0; k < layouts.size(); ++k) {
        Object& layout = levels.createChild(text(layouts[k].value("name", json()), "layouts[" + std::to_string(k) + "].name"));
        // The scene opens on the first layout; the controller switches.
        layout.setActive(k == 0);
    }
    gm.levelsdata = Ref<Object>(levels);

    Object& markers = world.createChild("playerPositions");
    const json& starts = list(doc, "startMarkers", kStartMarkers);
    for (std::size_t k = 0; k < starts.size(); ++k) {
        const std::string what = "startMarkers[" + std::to_string(k) + "]";
        Object& m = markers.createChild(starts[k].value("name", "Position" + std::to_string(k)));
        placeAt(m, starts[k], what);
    }
    gm.playerPositions = Ref<Object>(markers);

    Object& buses = world.createChild("Buses");
    const json& busList = list(doc, "buses", kBuses);
    const json placement = doc.value("busPlacement", json());
    for (std::size_t k = 0; k < busList.size(); ++k) {
        Object& bus = buildBus(buses, busList[k], "buses[" + std::to_string(k) + "]");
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

    auto& music = scene.create("Music").add<AudioSource>();
    music.clip = "music";
    music.loop = true;
    music.playOnAwake = true;
    music.setEnabled(false);
}

// The engine and gear buttons of the dashboard, with the level timer's panel
// that the first engine start shows from level 21 on.
void buildDashboard(Object& panel, GameManagerU& gm) {
    gm.engineOnOff = {"engine_on", "engine_off"};
    gm.GareChangeSprite = {"gear_forward", "gear_reverse"};

    Object& engine = panel.createChild("engineButton");
    auto& engineDash = engine.add<DashboardButton>();
    engineDash.type = DashboardButton::Type::Start;
    engine.add<Image>().sprite = gm.engineOnOff[1];
    engine.add<Button>().bind(engineDash, "press");
    engine.add<Animator>().setBool("attention", true);
    auto& starter = engine.add<EngineStartButton>();
    gm.engineButton = Ref<Object>(engine);

    Object& gear = panel.createChild("gareButton");
    auto& gearDash = gear.add<DashboardButton>();
    gearDash.type = DashboardButton::Type::Gear;
    gear.add<Image>().sprite = gm.GareChangeSprite[0];
    gear.add<Button>().bind(gearDash, "press");
    gear.add<GearButton>();
    gm.gareButton = Ref<Object>(gear);

    Object& timer = ui::panel(panel, "TimerPanel", {0.5f, 1, 0, -100, 220, 60});
    ui::label(timer, "TimerText", "", {0.5f, 0.5f, 0, 0, 200, 50}, 34);
    timer.setActive(false);
    starter.TimerPanel = Ref<Object>(timer);

    ui::place(engine, {0, 0, 110, 110, 130, 130});
    ui::place(gear, {0, 0, 260, 90, 110, 110});
}

// The on-screen pedals and arrows of the buttons mode and the steering wheel
// of the wheel mode, each shown with the horn of its mode.
void buildOnScreenDriving(Object& panel) {
    Object& buttons = panel.createChild("ButtonControls");
    const std::pair<const char*, ui::Place> pedals[] = {
        {"PedalAccelerate", {1, 0, -260, 120, 120, 170}}, {"PedalBrake", {1, 0, -400, 100, 120, 120}},
        {"SteerLeft", {0, 0, 440, 90, 120, 110}},         {"SteerRight", {0, 0, 580, 90, 120, 110}}};
    const char* captions[] = {"Gas", "Brake", "<", ">"};
    for (std::size_t i = 0; i < 4; ++i) {
        Object& pedal = buttons.createChild(pedals[i].first);
        ui::place(pedal, pedals[i].second);
        pedal.add<Image>().sprite = "button";
        pedal.add<Button>().label = captions[i];
    }
    Object& wheelGroup = panel.createChild("WheelControls");
    Object& wheel = wheelGroup.createChild("SteeringWheel");
    ui::place(wheel, {0, 0, 560, 100, 380, 90});
    wheel.add<Image>().sprite = "panel";
    auto& bar = wheel.add<Scrollbar>();
    bar.size = 0.25f;
    bar.setValue(0.5f);

    const std::pair<const char*, Object*> mirrors[] = {{"HornButtonButtons", &buttons}, {"HornButtonWheel", &wheelGroup}};
    for (const auto& [horn, group] : mirrors) {
        auto& mirror = panel.add<ActiveMirror>();
        mirror.source = Ref<Object>(panel.findChild(horn));
        mirror.target = Ref<Object>(group);
    }
}

// The steering-mode menu: the button opens it, the three modes close it.
void buildSteeringMenu(Object& panel, GameManagerU& gm) {
    Object& menu = panel.createChild("SteeringMenu");
    ui::place(menu, {0, 1, 160, -200, 300, 320});
    menu.add<Animator>().setBool("onOff", false);
    Button& open = ui::button(menu, "control", "Controls", {0.5f, 1, 0, -40, 260, 70}, gm, "ButtonsControl");
    open.clearBindings();
    open.bind(gm, "ButtonsControl", {"control"});
    gm.control = Ref<Object>(open.object());
    // The three modes show while the menu is open.
    Object& list = menu.createChild("Modes");
    ui::place(list, {0.5f, 0.5f, 0, -40, 300, 240});
    auto& opening = menu.add<AnimatorVisibility>();
    opening.target = Ref<Object>(list);
    opening.parameter = "onOff";
    list.setActive(false);
    const std::pair<const char*, const char*> modes[] = {{"steer", "Wheel"}, {"button", "Buttons"}, {"tilt", "Tilt"}};
    float y = -40;
    for (const auto& [mode, caption] : modes) {
        Button& b = ui::button(list, std::string("Mode_") + mode, caption, {0.5f, 1, 0, y, 260, 64}, gm, "ButtonsControl");
        b.clearBindings();
        b.bind(gm, "ButtonsControl", {mode});
        y -= 74;
    }
}

void buildDrivingScreen(Object& canvas, GameManagerU& gm) {
    Object& panel = ui::panel(canvas, "GamePlayPanel", ui::kFullScreen, {0, 0, 0, 0});
    gm.GamePlayPanel = Ref<Object>(panel);
    ui::button(panel, "PauseButton", "II", {1, 1, -60, -60, 80, 80}, gm, "OnClickPause");
    ui::button(panel, "WatchVideoButton", "Video", {1, 1, -160, -60, 100, 80}, gm, "watchVideo");
    gm.LevelNmbr = Ref<Text>(ui::label(panel, "LevelNmbr", "1", {0.5f, 1, 0, -40, 200, 50}, 36));

    // The horn of each steering mode: wheel, buttons, tilt.
    const char* horns[] = {"HornButtonWheel", "HornButtonButtons", "HornButtonTilt"};
    for (int i = 0; i < 3; ++i) {
        Object& horn = panel.createChild(horns[i]);
        ui::place(horn, {1, 0, -110, 110, 120, 90});
        horn.add<Image>().sprite = "button";
        horn.add<Button>().label = "Horn";
        gm.HornButtons.emplace_back(&horn);
    }
    // Camera switch for most buses, and the one for the bus named "BUS".
    auto& switcher = panel.add<SwithCamras>();
    ui::button(panel, "CameraButton", "Camera", {1, 0.5f, -70, 120, 110, 70}, switcher, "switch_Camera");
    ui::button(panel, "CameraButtonBUS", "Camera", {1, 0.5f, -70, 120, 110, 70}, switcher, "switch_Camera");
    for (const char* name : {"CameraButton", "CameraButtonBUS"}) gm.CameraButtons.emplace_back(panel.findChild(name));
    ui::button(panel, "StopBusButton", "Stop", {1, 0.5f, -70, 30, 110, 70}, gm, "TopResetBtn");
    buildOnScreenDriving(panel);
    buildDashboard(panel, gm);
    buildSteeringMenu(panel, gm);
}

void buildBriefing(Object& canvas, GameManagerU& gm, const json& doc) {
    Object& panel = ui::panel(canvas, "levelDescriptionPanel");
    gm.levelDescriptionPanel = Ref<Object>(panel);
    ui::label(panel, "Heading", "Mission", {0.5f, 0.8f, 0, 0, 500, 70}, 48);
    Object& texts = panel.createChild("MissionTexts");
    const json& missions = list(doc, "missionTexts", kMissionTexts);
    for (std::size_t k = 0; k < missions.size(); ++k) {
        Text& t = ui::label(texts, "MissionText" + std::to_string(k), text(missions[k], "missionTexts[" + std::to_string(k) + "]"),
                            {0.5f, 0.55f, 0, 0, 900, 160});
        t.object().setActive(k == 0);
        gm.MissionTexts.emplace_back(&t.object());
    }
    ui::button(panel, "OK", "OK", {0.5f, 0.2f, 0, 0, 220, 80}, gm, "OnClickOK");
    panel.setActive(false);
}

void buildEngineHint(Object& canvas, GameManagerU& gm) {
    Object& panel = ui::panel(canvas, "enginePanel", {0.5f, 0.5f, 0, 0, 640, 240});
    ui::label(panel, "Hint", "Press the engine button to start the bus.", {0.5f, 0.65f, 0, 0, 600, 60});
    ui::button(panel, "OK", "OK", {0.5f, 0.2f, 0, 0, 200, 70}, gm, "OnClickOKk");
    panel.setActive(false);
    gm.enginePanel = Ref<Object>(panel);
}

void buildPauseScreens(Object& canvas, GameManagerU& gm) {
    Object& pause = ui::panel(canvas, "PausePanel");
    ui::label(pause, "Heading", "Paused", {0.5f, 0.75f, 0, 0, 400, 70}, 48);
    ui::button(pause, "Resume", "Resume", {0.5f, 0.5f, 0, 40, 300, 80}, gm, "OnClickResume");
    ui::button(pause, "Restart", "Restart", {0.5f, 0.5f, 0, -60, 300, 80}, gm, "OnClickRestart");
    ui::button(pause, "Home", "Home", {0.5f, 0.5f, 0, -160, 300, 80}, gm, "OnClickHome");
    pause.setActive(false);
    gm.PausePanel = Ref<Object>(pause);

    Object& bet = ui::panel(canvas, "PausePanelBet");
    ui::label(bet, "Heading", "Bet paused", {0.5f, 0.75f, 0, 0, 400, 70}, 48);
    ui::button(bet, "Resume", "Resume", {0.5f, 0.5f, 0, 40, 300, 80}, gm, "OnClickResume");
    ui::button(bet, "Home", "Home", {0.5f, 0.5f, 0, -60, 300, 80}, gm, "OnClickHome");
    bet.setActive(false);
    gm.PausePanelBet = Ref<Object>(bet);
}

void buildOutcomeScreens(Object& canvas, GameManagerU& gm) {
    Object& complete = ui::panel(canvas, "levelCompletePanel");
    ui::label(complete, "Heading", "Level Complete", {0.5f, 0.75f, 0, 0, 600, 80}, 56);
    ui::button(complete, "Home", "Home", {0.5f, 0.3f, 0, 0, 300, 80}, gm, "OnClickHome");
    complete.setActive(false);
    gm.levelCompletePanel = Ref<Object>(complete);

    Object& failed = ui::panel(canvas, "levelFailedPanel");
    ui::label(failed, "Heading", "Level Failed", {0.5f, 0.75f, 0, 0, 600, 80}, 56);
    ui::button(failed, "Restart", "Restart", {0.5f, 0.4f, 0, 0, 300, 80}, gm, "OnClickRestart");
    ui::button(failed, "Home", "Home", {0.5f, 0.25f, 0, 0, 300, 80}, gm, "OnClickHome");
    failed.setActive(false);
    gm.levelFailedPanel = Ref<Object>(failed);
}

void buildLoadingAndVideoScreens(Object& canvas, GameManagerU& gm) {
    Object& loading = ui::panel(canvas, "loadingPanel", ui::kFullScreen, {0, 0, 0, 1});
    ui::label(loading, "Text", "Loading...", {0.5f, 0.5f, 0, 0, 400, 60}, 40);
    loading.setActive(false);
    gm.loadingPanel = Ref<Object>(loading);

    Object& video = ui::panel(canvas, "WatchVideoPanel", {0.5f, 0.5f, 0, 0, 700, 360});
    ui::label(video, "Heading", "Watch a video?", {0.5f, 0.8f, 0, 0, 600, 60}, 40);
    gm.loading_text = Ref<Text>(ui::label(video, "loading_text", "", {0.5f, 0.55f, 0, 0, 500, 50}));
    ui::button(video, "Watch", "Watch", {0.5f, 0.25f, -130, 0, 220, 80}, gm, "WatchVideo1");
    ui::button(video, "Close", "Close", {0.5f, 0.25f, 130, 0, 220, 80}, gm, "showGameplay");
    video.setActive(false);
    gm.WatchVideoPanel = Ref<Object>(video);

    Object& interior = ui::image(canvas, "InteriorImage", "bus_interior", ui::kFullScreen).object();
    gm.InteriorImage = Ref<Object>(interior);
}

// The camera that follows the bus (with the in-cab picture rule), the
// minimap camera and the minimap's bus marker.
void buildCameras(Scene& scene) {
    Object& main = scene.create("MainCamera");
    main.setTag("MainCamera");
    main.add<Camera>();
    main.add<VehicleCamera>();
    main.add<InCabOverlay>();

    Object& minimap = scene.create("MiniMapCamera");
    minimap.transform().setLocalPosition({0, 120, 0});
    auto& top = minimap.add<Camera>();
    top.orthographic = true;
    top.orthographicSize = 60;
    top.depth = 1;
    top.viewportX = 0.78f;
    top.viewportY = 0.70f;
    top.viewportWidth = 0.2f;
    top.viewportHeight = 0.28f;
    minimap.add<miniMap>();

    Object& marker = scene.create("BusMarker");
    marker.transform().setLocalPosition({0, 60, 0});
    shape(marker, Shape::Kind::Box, {4, 0.5f, 8}, {1, 0.2f, 0.2f, 1});
    marker.add<moveWithbus>();
}

}  // namespace

void buildGamePlay(Scene& scene) {
    const json doc = assets::loadJson(kContent);
    auto& gm = scene.create("GameManager").add<GameManagerU>();
    buildWorld(scene, doc, gm);
    buildTownAndLevels(*gm.levelsdata);
    addBusPaint(gm);
    buildCameras(scene);
    Object& canvas = scene.create("Canvas");
    buildDrivingScreen(canvas, gm);
    buildBriefing(canvas, gm, doc);
    buildEngineHint(canvas, gm);
    buildPauseScreens(canvas, gm);
    buildOutcomeScreens(canvas, gm);
    buildLoadingAndVideoScreens(canvas, gm);
    buildBetRun(scene, gm);
}

}  // namespace busrun::scenes
