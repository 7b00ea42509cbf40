#include "scenes/StoreBuilder.h"

#include "level/GameManagerU.h"
#include "menu/SmoothCamera2D.h"
#include "menu/StoreManager.h"
#include "menu/StoreScreenLink.h"
#include "menu/busselection.h"
#include "platform/Camera.h"
#include "platform/Object.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/Shape.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Text.h"
#include "scenes/Assets.h"
#include "scenes/BusBuilder.h"
#include "scenes/BusStats.h"
#include "scenes/TownBuilder.h"
#include "scenes/UiFactory.h"

namespace busrun::scenes {

namespace {

using nlohmann::json;
constexpr const char* kStoreFile = "store/buses.json";
constexpr const char* kModelsFile = "levels/gameplay.json";
constexpr std::size_t kStoreBuses = StoreManager::kLastBus + 1;
// Just enough tint to take the clicks: nothing beneath the store screen
// is for pressing while it is up.
constexpr Color kScreenTint{0, 0, 0, 0.08f};
constexpr Color kGold{1, 0.8f, 0.2f, 1};

// What the panel shows: the stats the bus drives with, nothing else.
struct Stat {
    const char* key;
    const char* caption;
    const char* unit;
};
constexpr Stat kStats[] = {{kTopSpeedStat, "Top speed", "km/h"}, {kPowerStat, "Pulling power", "kW"}};

const json& busList(const json& doc, const char* file) {
    const json& list = content::list(doc, "buses", file);
    if (list.size() != kStoreBuses)
        content::fail(file, "'buses' needs exactly " + std::to_string(kStoreBuses) + " entries");
    return list;
}

void buildStatsPanel(Object& parent, const json& bus, const json& maxima, const std::string& where, std::size_t k,
                     _StoreElementProperties& entry) {
    Object& panel = ui::panel(parent, "Properties" + std::to_string(k), {0, 0, 320, 165, 360, 230}, {0, 0, 0, 0.55f});
    ui::label(panel, "Name", entry._Name, {0.5f, 1, 0, -40, 340, 50}, 36);
    const json& stats = content::member(bus, "stats", where);
    float y = -100;
    for (const Stat& s : kStats) {
        const float value = content::number(stats, s.key, where + ".stats");
        const float most = content::number(maxima, s.key, std::string(kStoreFile) + ": statMaxima");
        ui::label(panel, s.key, std::string(s.caption) + "  " + std::to_string(static_cast<int>(value)) + " " + s.unit,
                  {0.5f, 1, 0, y, 330, 30}, 24);
        Image& bar = ui::image(panel, std::string(s.key) + "Bar", "bar", {0.5f, 1, 0, y - 32, 310, 16}, kGold);
        bar.setFillAmount(most > 0 ? value / most : 0);
        y -= 70;
    }
    panel.setActive(false);
    entry._Properties = Ref<Object>(panel);
}

void buildShowroom(Scene& scene, const json& store, const json& models, StoreManager& manager) {
    Object& root = scene.create("StoreObjects");
    const json showroom = content::member(store, "showroom", kStoreFile);
    const Vec3 stand = content::vec3(showroom, "standAt", std::string(kStoreFile) + ": showroom");
    content::part(root, "Floor", Shape::Kind::Plane, {80, 0, 80}, {}, {0.28f, 0.3f, 0.36f, 1});
    Object& elements = root.createChild("StoreElements");
    content::part(elements, "Stand", Shape::Kind::Cylinder, {11, 0.3f, 11}, stand + Vec3{0, 0.15f, 0}, {0.75f, 0.75f, 0.8f, 1});
    content::part(elements, "Backdrop", Shape::Kind::Box, {60, 20, 1}, {0, 10, 25}, {0.2f, 0.25f, 0.4f, 1});
    Object& buses = root.createChild("Buses");
    const json& models_ = busList(models, kModelsFile);
    for (std::size_t k = 0; k < kStoreBuses; ++k) {
        Object& model = buildBusModel(buses, models_[k], std::string(kModelsFile) + ": " + content::item("buses", k));
        model.transform().setLocalPosition(stand + Vec3{0, 0.3f, 0});
        model.setActive(false);
        manager.StoreElements[k]._Element = Ref<Object>(model);
    }
    root.setActive(false);
    manager.StoreObjects = Ref<Object>(root);
}

void buildCamera(Scene& scene, const json& store) {
    const std::string where = std::string(kStoreFile) + ": showroom.camera";
    const json& cam = content::member(content::member(store, "showroom", kStoreFile), "camera", where);
    Object& o = scene.create("StoreCam");
    o.transform().setLocalPosition(content::vec3(cam, "position", where));
    o.transform().setLocalEuler(content::vec3(cam, "rotation", where));
    o.add<Camera>();
    auto& follower = o.add<SmoothCamera2D>();
    follower.dampTime = content::number(cam, "dampTime", where);
    follower.y = content::number(cam, "y", where);
    follower.z = content::number(cam, "z", where);
    o.setActive(false);
}

void buildDialogues(Object& screen, StoreManager& manager) {
    Object& dialogue = ui::panel(screen, "_DialoguePanel", {0.5f, 0.5f, 0, 0, 520, 220}, {0.05f, 0.1f, 0.2f, 0.95f});
    dialogue.add<Modal>();
    ui::label(dialogue, "Message", "", {0.5f, 0.65f, 0, 0, 480, 60}, 40);
    Ref<Object> dialogueRef(dialogue);
    ui::button(dialogue, "OK", "OK", {0.5f, 0.22f, 0, 0, 180, 64}, manager, "back")
        .bind([dialogueRef] { if (dialogueRef) dialogueRef->setActive(false); });
    dialogue.setActive(false);
    manager._DialoguePanel = dialogueRef;

    Object& more = ui::panel(screen, "buytenkPanel", {0.5f, 0.5f, 0, 0, 620, 280}, {0.05f, 0.1f, 0.2f, 0.95f});
    more.add<Modal>();
    ui::label(more, "Heading", "Not enough coins", {0.5f, 0.78f, 0, 0, 560, 50}, 40);
    ui::label(more, "Hint", "Drive levels and collect the daily reward to earn more.", {0.5f, 0.52f, 0, 0, 580, 60}, 24);
    Ref<Object> moreRef(more);
    ui::button(more, "Close", "Close", {0.5f, 0.2f, 0, 0, 200, 64}, manager, "back")
        .bind([moreRef] { if (moreRef) moreRef->setActive(false); });
    more.setActive(false);
    manager.buytenkPanel = moreRef;
}

void buildScreen(Scene& scene, const json& store, StoreManager& manager) {
    Object& canvas = scene.create("StoreCanvas");
    Object& screen = ui::panel(canvas, "Busselection", ui::kFullScreen, kScreenTint);
    manager.Busselection = Ref<Object>(screen);
    ui::label(screen, "Heading", "Bus Store", {0.5f, 1, 0, -45, 500, 60}, 44);
    ui::button(screen, "Back", "Back", {0, 1, 90, -130, 150, 64}, manager, "back").bind(manager, "LeaveStore");
    // The store screen comes and goes with a store panel of the menu's.
    if (Object* menuPanel = findInScene(scene, "StorePanel")) {
        auto& link = canvas.add<StoreScreenLink>();
        link.menuPanel = Ref<Object>(menuPanel);
        link.storeScreen = Ref<Object>(screen);
    } else {
        ui::button(screen, "Home", "Menu", {0, 1, 90, -50, 150, 64}, manager, "BackToMenu");
    }

    ui::image(screen, "Coin", "coin", {1, 1, -330, -50, 44, 44}, kGold);
    manager.TotalCash = Ref<Text>(ui::label(screen, "TotalCash", "", {1, 1, -200, -50, 200, 50}, 34));
    ui::button(screen, "GetCoins", "+", {1, 1, -60, -50, 64, 64}, manager, "AddCashWatchVideo");

    ui::button(screen, "Previous", "<", {0, 0.5f, 70, 0, 100, 120}, manager, "Previous");
    ui::button(screen, "Next", ">", {1, 0.5f, -70, 0, 100, 120}, manager, "Next");

    Object& stats = screen.createChild("Properties");
    ui::place(stats, ui::kFullScreen);
    const json& buses = busList(store, kStoreFile);
    const json& maxima = content::member(store, "statMaxima", kStoreFile);
    manager.StoreElements.resize(kStoreBuses);
    for (std::size_t k = 0; k < kStoreBuses; ++k) {
        const std::string where = std::string(kStoreFile) + ": " + content::item("buses", k);
        _StoreElementProperties& entry = manager.StoreElements[k];
        entry._Name = content::text(buses[k], "name", where);
        entry._Price = content::number(buses[k], "price", where, content::kCoins);
        buildStatsPanel(stats, buses[k], maxima, where, k, entry);
    }

    Object& lock = ui::image(screen, "LockImage", "lock", {0.5f, 0.5f, 0, 130, 140, 60}, {0.9f, 0.3f, 0.2f, 0.9f}).object();
    ui::label(lock, "Caption", "LOCKED", {0.5f, 0.5f, 0, 0, 140, 40}, 26);
    manager.LockImage = Ref<Object>(lock);
    manager._PriceText = Ref<Text>(ui::label(screen, "_PriceText", "", {0.5f, 0, 0, 200, 300, 50}, 40));
    manager.NextButton = Ref<Object>(ui::button(screen, "NextButton", "Select", {0.5f, 0, 0, 100, 280, 90}, manager, "Buy").object());
    manager.BuyButton = Ref<Object>(ui::button(screen, "BuyButton", "Buy", {0.5f, 0, 0, 100, 280, 90}, manager, "Buy").object());
    buildDialogues(screen, manager);
    screen.setActive(false);
}

}  // namespace

Object* findInScene(Scene& scene, const std::string& name) {
    std::vector<Object*> open;
    for (const auto& root : scene.roots()) open.push_back(root.get());
    while (!open.empty()) {
        Object* o = open.back();
        open.pop_back();
        if (o->name() == name) return o;
        for (std::size_t i = 0; i < o->childCount(); ++i) open.push_back(o->child(i));
    }
    return nullptr;
}

void buildStore(Scene& menu) {
    const json store = assets::loadJson(kStoreFile);
    const json models = assets::loadJson(kModelsFile);
    auto& manager = menu.create("Store").add<StoreManager>();
    manager.buyBusToken = content::text(store, "attributionToken", kStoreFile);
    buildScreen(menu, store, manager);
    buildShowroom(menu, store, models, manager);
    buildCamera(menu, store);
}

void addBusPaint(GameManagerU& level) {
    const json models = assets::loadJson(kModelsFile);
    const json& list = busList(models, kModelsFile);
    std::vector<Color> colors;
    for (std::size_t k = 0; k < list.size(); ++k)
        colors.push_back(content::color(list[k], "color", std::string(kModelsFile) + ": " + content::item("buses", k)));
    for (const Ref<Object>& bus : level.BusesToEnable) {
        Object* body = bus ? bus->findChild("Body") : nullptr;
        if (!body) continue;
        auto& paint = bus->add<busselection>();
        paint.Colors = colors;
        paint.Body = Ref<Shape>(body->get<Shape>());
    }
}

}  // namespace busrun::scenes
