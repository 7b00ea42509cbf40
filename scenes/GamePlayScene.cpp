// The level scene ("GamePlay"). Its content, the buses, the start markers,
// the level layouts and the mission texts, comes from
// assets/levels/gameplay.json; the screens are laid out here.

#include "level/EngineStartButton.h"
#include "level/GameManagerU.h"
#include "level/GasReward.h"
#include "level/MyEarning.h"
#include "level/NeedMoreFuelPanel.h"
#include "level/PassengerTrigger.h"
#include "level/ReviveButtons.h"
#include "level/SuccessPanel.h"
#include "level/levelTimer.h"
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
#include "platform/ui/Modal.h"
#include "platform/ui/Text.h"
#include "scenes/AdMomentsPlacement.h"
#include "scenes/AdServicesSetup.h"
#include "scenes/Assets.h"
#include "scenes/BetModeBuilder.h"
#include "scenes/BusBuilder.h"
#include "scenes/LevelContentBuilder.h"
#include "scenes/SceneCatalog.h"
#include "scenes/SmallBehavioursPlacement.h"
#include "scenes/StoreBuilder.h"
#include "scenes/TownBuilder.h"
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
// The attribution tokens of completed levels 1, 3, 5 and 10: configuration.
std::vector<std::string> completionTokens() {
    return attributionTokens({"complete_level_1", "complete_level_3", "complete_level_5", "complete_level_10"});
}

constexpr const char* kStoreLink = "https://store.example/apps/busrun";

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

Object& hidden(Object& o) {
    o.setActive(false);
    return o;
}

// A popup: while up, the screens beneath are dimmed and take no clicks.
Object& popup(Object& o) {
    o.add<Modal>();
    return o;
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

    // On the canvas: the countdown stays up over the failed screen.
    Object& timer = ui::panel(*panel.parent(), "TimerPanel", {0.5f, 1, 0, -100, 220, 60});
    Text& countdown = ui::label(timer, "TimerText", "", {0.5f, 0.5f, 0, 0, 200, 50}, 34);
    timer.add<levelTimer>().text = Ref<Text>(countdown);
    timer.setActive(false);
    starter.TimerPanel = Ref<Object>(timer);

    ui::place(engine, {0, 0, 110, 110, 130, 130});
    ui::place(gear, {0, 0, 260, 90, 110, 110});
}

// The on-screen Gas and Brake pedals, up in every steering mode; the arrows
// of the buttons mode and the steering wheel of the wheel mode, each shown
// with the horn of its mode (the tilt mode steers by tilting alone).
void buildOnScreenDriving(Object& panel) {
    struct Control { Object* group; const char* name; const char* caption; ui::Place where; };
    Object& pedals = panel.createChild("Pedals");
    Object& buttons = panel.createChild("ButtonControls");
    const Control controls[] = {{&pedals, "PedalAccelerate", "Gas", {1, 0, -260, 120, 120, 170}},
                                {&pedals, "PedalBrake", "Brake", {1, 0, -400, 100, 120, 120}},
                                {&buttons, "SteerLeft", "<", {0, 0, 440, 90, 120, 110}},
                                {&buttons, "SteerRight", ">", {0, 0, 580, 90, 120, 110}}};
    for (const Control& c : controls) {
        Object& control = c.group->createChild(c.name);
        ui::place(control, c.where);
        control.add<Image>().sprite = "button";
        control.add<Button>().label = c.caption;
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

// The tank's gauge (it holds the fuel), its mirror at the pump, the low-fuel
// notices, the refuel video button, the stop ring and the wallet.
void buildFuelGauges(Object& panel, GameManagerU& gm) {
    constexpr float kFullTank = 1;
    Image& gauge = ui::image(panel, "FuelGauge", "gauge", {0.5f, 1, -330, -40, 220, 26}, Color::green());
    gauge.setFillAmount(kFullTank);
    gm.fuelImage = Ref<Image>(gauge);
    Image& mirror = ui::image(panel, "TempFuelGauge", "gauge", {0.5f, 1, -330, -62, 220, 10}, {1, 0.8f, 0.2f, 1});
    mirror.setFillAmount(kFullTank);
    gm.tempfuelimage = Ref<Image>(mirror);
    ui::label(panel, "FuelLabel", "Fuel", {0.5f, 1, -330, -40, 60, 26}, 24);
    Object& low = ui::panel(panel, "RefuelText", {0.5f, 0.85f, 0, 0, 420, 56}, {0.7f, 0.4f, 0, 0.8f});
    ui::label(low, "Text", "Low fuel!", {0.5f, 0.5f, 0, 0, 400, 50}, 30);
    gm.RefuelText = Ref<Object>(hidden(low));
    Object& hint = ui::panel(panel, "WatchToRefuelReminder", {0.5f, 1, -330, -160, 300, 50}, {0, 0, 0, 0.6f});
    ui::label(hint, "Text", "Watch a video for fuel", {0.5f, 0.5f, 0, 0, 290, 44}, 22);
    gm.WatchToRefuelReminder = Ref<Object>(hidden(hint));
    Button& refuel = ui::button(panel, "RefuelButton", "+Fuel", {0.5f, 1, -170, -40, 90, 50}, gm, "Continue");
    refuel.clearBindings();
    auto& reward = refuel.object().add<GasReward>();
    reward.gameManagerU = Ref<GameManagerU>(gm);
    refuel.bind(reward, "GiveMoreGas");
    Text& wallet = ui::label(panel, "Wallet", "", {0.5f, 1, 200, -40, 200, 40}, 28);
    wallet.object().add<MyEarning>().earningText = Ref<Text>(wallet);
}

// The ring that fills while the bus stands at a stop.
Image& buildStopRing(Object& panel) {
    Image& ring = ui::image(panel, "ParkingImage", "ring", {0.5f, 0.5f, 0, -120, 90, 90}, {0.2f, 0.9f, 0.3f, 1});
    ring.fillMethod = Image::FillMethod::Radial;
    ring.setFillAmount(0);
    return ring;
}

void buildDrivingScreen(Object& canvas, GameManagerU& gm) {
    // The in-cab picture frames the road beneath the driving screen's controls.
    Object& interior = ui::image(canvas, "InteriorImage", "bus_interior", ui::kFullScreen).object();
    gm.InteriorImage = Ref<Object>(interior);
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
    buildFuelGauges(panel, gm);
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
    gm.PausePanel = Ref<Object>(hidden(popup(pause)));

    Object& bet = ui::panel(canvas, "PausePanelBet");
    ui::label(bet, "Heading", "Bet paused", {0.5f, 0.75f, 0, 0, 400, 70}, 48);
    ui::button(bet, "Resume", "Resume", {0.5f, 0.5f, 0, 40, 300, 80}, gm, "OnClickResume");
    ui::button(bet, "Home", "Home", {0.5f, 0.5f, 0, -60, 300, 80}, gm, "OnClickHome");
    gm.PausePanelBet = Ref<Object>(hidden(popup(bet)));
}

// A button that also closes the screen it sits on.
Button& closingButton(Object& screen, const std::string& name, const std::string& caption, ui::Place where,
                      Component& target, const std::string& operation, std::vector<std::string> args = {}) {
    Button& b = ui::button(screen, name, caption, where, target, operation);
    b.clearBindings();
    b.bind([&screen] { screen.setActive(false); });
    b.bind(target, operation, std::move(args));
    return b;
}

Button& buttonWith(Object& parent, const std::string& name, const std::string& caption, ui::Place where,
                   Component& target, const std::string& operation, std::vector<std::string> args) {
    Button& b = ui::button(parent, name, caption, where, target, operation);
    b.clearBindings();
    b.bind(target, operation, std::move(args));
    return b;
}

// The complete screen pays the level's coins; its strip of stars rates the game.
void buildCompleteScreen(Object& canvas, GameManagerU& gm) {
    Object& complete = ui::panel(canvas, "levelCompletePanel", ui::kFullScreen, {0, 0, 0, 0.8f});
    ui::label(complete, "Heading", "Level Complete", {0.5f, 0.8f, 0, 0, 600, 80}, 56);
    auto& pay = complete.add<SuccessPanel>();
    pay.rewardText = Ref<Text>(ui::label(complete, "rewardText", "", {0.5f, 0.7f, 0, 0, 400, 50}, 36));
    pay.earningText = Ref<Text>(ui::label(complete, "earningText", "", {0.5f, 0.62f, 0, 0, 400, 50}, 32));
    ui::button(complete, "FreeCash", "+1000 Video", {0.5f, 0.52f, 0, 0, 300, 70}, pay, "GetFreeCash");
    Object& stars = complete.createChild("RateUsStars");
    ui::place(stars, {0.5f, 0.38f, 0, 0, 420, 60});
    for (int i = 0; i < 5; ++i) {
        Button& star = buttonWith(stars, "Star" + std::to_string(i + 1), "*", {0, 0.5f, 42.0f + 84.0f * static_cast<float>(i), 0, 70, 56},
                                  gm, "ActiveStars", {std::to_string(i)});
        Image& fill = ui::image(star.object(), "Fill", "star", {0.5f, 0.5f, 0, 0, 50, 50}, Color::yellow());
        gm.RateUsStars.emplace_back(&hidden(fill.object()));
    }
    Button& next = ui::button(complete, "Next", "Next", {0.5f, 0.2f, 170, 0, 300, 80}, gm, "SendLog");
    next.bind(gm, "OnClickNext");
    ui::button(complete, "Home", "Home", {0.5f, 0.2f, -170, 0, 300, 80}, gm, "OnClickHome");
    gm.levelCompletePanel = Ref<Object>(hidden(complete));
}

// The failed screen, with the ways on: a video to move on, the revive that
// mends what failed the level (the fuel or the time), a fresh start, the
// next level and the menu.
void buildFailedScreen(Object& canvas, GameManagerU& gm) {
    Object& failed = ui::panel(canvas, "levelFailedPanel", ui::kFullScreen, {0, 0, 0, 0.8f});
    ui::label(failed, "Heading", "Level Failed", {0.5f, 0.8f, 0, 0, 600, 80}, 56);
    Button& moveOn = ui::button(failed, "WatchVideoToUnlockLevelButton", "Video: pass level", {0.5f, 0.62f, 0, 0, 380, 70}, gm,
                                "WatchVideoToUnlockLvl");
    gm.WatchVideoToUnlockLevelButton = Ref<Object>(moveOn.object());
    // Bindings take no object arguments: the offers are looked up when pressed.
    Button& fuel = ui::button(failed, "ReviveFuel", "Revive: fuel", {0.5f, 0.48f, 0, 0, 240, 70}, gm, "ShowRevivePanel");
    fuel.clearBindings();
    fuel.bind([&gm] { gm.ShowRevivePanel(gm.revivePanel); });
    Button& time = ui::button(failed, "ReviveTime", "Revive: time", {0.5f, 0.48f, 0, 0, 240, 70}, gm, "ShowReviveAd");
    auto& revives = failed.add<ReviveButtons>();
    revives.fuelRevive = Ref<Object>(fuel.object());
    revives.timeRevive = Ref<Object>(time.object());
    if (Object* timer = canvas.findChild("TimerPanel")) revives.countdown = Ref<levelTimer>(timer->get<levelTimer>());
    ui::button(failed, "Restart", "Restart", {0.5f, 0.3f, -330, 0, 300, 80}, gm, "OnClickRestart");
    ui::button(failed, "Next", "Next", {0.5f, 0.3f, 0, 0, 300, 80}, gm, "OnClickNext");
    ui::button(failed, "Home", "Home", {0.5f, 0.3f, 330, 0, 300, 80}, gm, "OnClickHome");
    gm.levelFailedPanel = Ref<Object>(hidden(failed));
}

// The three revive offers: a video refills the tank, the countdown or
// starts the level again; declining goes to the menu.
void buildReviveOffers(Object& canvas, GameManagerU& gm) {
    const std::tuple<const char*, const char*, Ref<Object> GameManagerU::*> offers[] = {
        {"revivePanel", "Watch a video for a full tank?", &GameManagerU::revivePanel},
        {"timerRevivePanel", "Watch a video for more time?", &GameManagerU::timerRevivePanel},
        {"restartProgress", "Watch a video to start the level again?", &GameManagerU::restartProgress}};
    for (const auto& [name, question, field] : offers) {
        Object& offer = popup(ui::panel(canvas, name, {0.5f, 0.5f, 0, 0, 760, 360}, {0.05f, 0.05f, 0.1f, 0.97f}));
        ui::label(offer, "Question", question, {0.5f, 0.7f, 0, 0, 700, 60}, 34);
        buttonWith(offer, "Yes", "Yes", {0.5f, 0.25f, -140, 0, 220, 80}, gm, "Yes", {name});
        ui::button(offer, "No", "No", {0.5f, 0.25f, 140, 0, 220, 80}, gm, "No");
        gm.*field = Ref<Object>(hidden(offer));
    }
}

// After the first level: the gift of the second bus, then the rating.
void buildThankYouAndRateUs(Object& canvas, GameManagerU& gm) {
    Object& thanks = popup(ui::panel(canvas, "thankYouPanel", {0.5f, 0.5f, 0, 0, 760, 380}, {0.05f, 0.05f, 0.1f, 0.97f}));
    ui::label(thanks, "Text", "Thank you for playing! A new bus is yours.", {0.5f, 0.65f, 0, 0, 700, 60}, 32);
    closingButton(thanks, "Collect", "Collect", {0.5f, 0.25f, 0, 0, 260, 80}, gm, "onCollectClick");
    gm.thankYouPanel = Ref<Object>(hidden(thanks));

    Object& rate = popup(ui::panel(canvas, "rateuspanelNew", {0.5f, 0.5f, 0, 0, 760, 420}, {0.05f, 0.05f, 0.1f, 0.97f}));
    ui::label(rate, "Question", "How do you like Bus Run?", {0.5f, 0.8f, 0, 0, 700, 60}, 34);
    Ref<Object> GameManagerU::*const fills[] = {&GameManagerU::Starfill1, &GameManagerU::Starfill2, &GameManagerU::Starfill3,
                                                &GameManagerU::Starfill4, &GameManagerU::Starfill5};
    constexpr int kHappyFrom = 4;  // four stars and more ask for a store rating
    for (int i = 0; i < 5; ++i) {
        const ui::Place at{0.5f, 0.55f, -240.0f + 120.0f * static_cast<float>(i), 0, 100, 90};
        const std::string n = std::to_string(i + 1);
        Button& star = ui::button(rate, "Star" + n, "*", at, gm, "Star" + n);
        star.bind(gm, i + 1 >= kHappyFrom ? "RateUs" : "Thansks");
        Image& fill = ui::image(star.object(), "Starfill" + n, "star", {0.5f, 0.5f, 0, 0, 80, 80}, Color::yellow());
        gm.*fills[i] = Ref<Object>(hidden(fill.object()));
    }
    Button& thanksBtn = ui::button(rate, "ThanksBtn", "Thanks", {0.5f, 0.2f, 0, 0, 260, 80}, gm, "ThanksFtn");
    Button& rateBtn = ui::button(rate, "RateUsBtn", "Rate us", {0.5f, 0.2f, 0, 0, 260, 80}, gm, "OnClickRateUs");
    rateBtn.bind(gm, "RateFtn");
    gm.ThanksBtn = Ref<Object>(thanksBtn.object());
    gm.RateUsBtn = Ref<Object>(hidden(rateBtn.object()));
    gm.rateuspanelNew = Ref<Object>(hidden(rate));
    // The rating widget is the whole rate-us screen: closing it closes the screen.
    gm.RateUSPanel = gm.rateuspanelNew;
}

void buildBetSuccess(Object& canvas, GameManagerU& gm) {
    Object& bet = ui::panel(canvas, "betSuccessPanel");
    ui::label(bet, "Heading", "You won the bet!", {0.5f, 0.75f, 0, 0, 600, 80}, 56);
    gm.betRewardText = Ref<Text>(ui::label(bet, "betRewardText", "", {0.5f, 0.55f, 0, 0, 400, 60}, 44));
    ui::button(bet, "Home", "Home", {0.5f, 0.25f, 0, 0, 300, 80}, gm, "OnClickHome");
    gm.betSuccessPanel = Ref<Object>(hidden(bet));
}

void buildNeedMoreFuel(Object& canvas, GameManagerU& gm) {
    Object& window = popup(ui::panel(canvas, "NeedMoreFuelWindow", {0.5f, 0.5f, 0, 0, 760, 360}, {0.05f, 0.05f, 0.1f, 0.97f}));
    ui::label(window, "Question", "Out of fuel! Watch a video for more?", {0.5f, 0.7f, 0, 0, 700, 60}, 34);
    auto& popup = window.add<NeedMoreFuelPanel>();
    ui::button(window, "Watch", "Watch", {0.5f, 0.25f, -140, 0, 220, 80}, popup, "GiveMoreGas");
    ui::button(window, "No", "No", {0.5f, 0.25f, 140, 0, 220, 80}, popup, "CloseWindow");
    gm.NeedMoreFuelWindow = Ref<Object>(hidden(window));
}

void buildOutcomeScreens(Object& canvas, GameManagerU& gm) {
    buildCompleteScreen(canvas, gm);
    buildFailedScreen(canvas, gm);
    buildReviveOffers(canvas, gm);
    buildThankYouAndRateUs(canvas, gm);
    buildBetSuccess(canvas, gm);
    buildNeedMoreFuel(canvas, gm);
}

// Notices over the road: the hazard warning, fuel and speed notices,
// shared by every bus's road-event component.
struct RoadNotices {
    Ref<Object> warning, speedLimit, overSpeed, refuelDone, enoughFuel;
};

// The speed-limit signs stand where a speed camera's stretch begins, and
// say what the camera fines above; so does their notice.
RoadNotices buildNotices(Object& canvas) {
    auto notice = [&canvas](const char* name, const std::string& text, float y) {
        Object& n = ui::panel(canvas, name, {0.5f, 0.72f, 0, y, 620, 64}, {0.6f, 0.1f, 0.1f, 0.8f});
        ui::label(n, "Text", text, {0.5f, 0.5f, 0, 0, 600, 56}, 30);
        return Ref<Object>(hidden(n));
    };
    const std::string cameraLimit = std::to_string(static_cast<int>(PassengerTrigger::kFineSpeedKmh));
    const std::string fine = std::to_string(PassengerTrigger::kFine);
    return {notice("warmingPanel", "Watch out!", 0),
            notice("SpeedLimitText", "Speed camera ahead: " + cameraLimit + " km/h", -70),
            notice("OverSpeedText", "Speeding fine: -" + fine + " coins", -140), notice("RefuelCompleted", "Tank full", -70),
            notice("Enoughfueling", "Enough fuel", -70)};
}

void buildLoadingAndVideoScreens(Object& canvas, GameManagerU& gm) {
    Object& loading = ui::panel(canvas, "loadingPanel", ui::kFullScreen, {0, 0, 0, 1});
    ui::label(loading, "Text", "Loading...", {0.5f, 0.5f, 0, 0, 400, 60}, 40);
    loading.setActive(false);
    gm.loadingPanel = Ref<Object>(loading);

    // Its video refuels: the refuel reward on its Watch button pays it.
    Object& video = popup(ui::panel(canvas, "WatchVideoPanel", {0.5f, 0.5f, 0, 0, 700, 360}));
    ui::label(video, "Heading", "Watch a video for fuel?", {0.5f, 0.8f, 0, 0, 600, 60}, 40);
    gm.loading_text = Ref<Text>(ui::label(video, "loading_text", "", {0.5f, 0.55f, 0, 0, 500, 50}));
    Button& watch = ui::button(video, "Watch", "Watch", {0.5f, 0.25f, -130, 0, 220, 80}, gm, "WatchVideo1");
    watch.object().add<GasReward>().gameManagerU = Ref<GameManagerU>(gm);
    ui::button(video, "Close", "Close", {0.5f, 0.25f, 130, 0, 220, 80}, gm, "showGameplay");
    video.setActive(false);
    gm.WatchVideoPanel = Ref<Object>(video);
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

// The controller's own trigger goes with the bus and reaches a little below
// the road: water beds and people in the way fail the level at once.
void giveHazardTrigger(Object& controller) {
    auto& reach = controller.add<Collider>();
    reach.isTrigger = true;
    reach.size = {3, 5, 14};
    reach.center = {0, 1.5f, 0};
    controller.add<moveWithbus>();
}

// Every bus carries the road-event component; the screens it shows are
// shared by all of them.
void wireRoadEvents(Object& canvas, GameManagerU& gm) {
    Image& ring = buildStopRing(*gm.GamePlayPanel);
    const RoadNotices notices = buildNotices(canvas);
    for (const auto& bus : gm.BusesToEnable) {
        auto& events = bus->add<PassengerTrigger>();
        events.ParkingImage = Ref<Image>(ring);
        events.warmingPanel = notices.warning;
        events.SpeedLimitText = notices.speedLimit;
        events.OverSpeedText = notices.overSpeed;
        events.RefuelCompleted = notices.refuelDone;
        events.Enoughfueling = notices.enoughFuel;
    }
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
    Object& canvas = scene.create("Canvas");
    buildDrivingScreen(canvas, gm);
    buildBriefing(canvas, gm, doc);
    buildEngineHint(canvas, gm);
    buildPauseScreens(canvas, gm);
    buildOutcomeScreens(canvas, gm);
    buildLoadingAndVideoScreens(canvas, gm);
    wireRoadEvents(canvas, gm);
    gm.levelEventTokens = completionTokens();
    gm.storeLink = kStoreLink;
    buildBetRun(scene, gm);
    placeLevelAdMoments(scene);
    placeLevelBehaviours(scene, gm);
}

}  // namespace busrun::scenes
