/*
 * Builds the menu's bus store from two JSON files, and adds the paint component to a level's
 * buses. buildStore loads both documents, creates the manager and passes it to the builders that
 * fill its references. The entries of manager.StoreElements tie the parts together: buildScreen
 * sizes the list and writes each bus's name, price and stats panel, then buildShowroom puts the
 * display model into the same entries, so the screen has to come first. Index k means the same bus
 * in both files and in that list. addBusPaint stands apart and works on a level instead.
 */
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
#include "platform/ui/Text.h"
#include "scenes/Assets.h"
#include "scenes/BusBuilder.h"
#include "scenes/BusStats.h"
#include "scenes/TownBuilder.h"
#include "scenes/ScreenLoader.h"
#include "state/GameNames.h"

namespace busrun::scenes {

namespace {

using nlohmann::json;
constexpr const char* kStoreFile = "store/buses.json";
constexpr const char* kModelsFile = "levels/gameplay.json";
constexpr std::size_t kStoreBuses = StoreManager::kLastBus + 1;
constexpr const char* kScreenFile = "store.json";

// What the stats panel shows: the stats the bus drives with, nothing else.
// Each names a text of the panel and its bar ("topSpeed", "topSpeedBar").
constexpr const char* kStats[] = {kTopSpeedStat, kPowerStat};

// Refuses a list that is not exactly kStoreBuses long. The loops over k below rely on this to
// index the list without a check of their own, and a bus added to only one of the two files is
// reported here.
const json& busList(const json& doc, const char* file) {
    const json& list = content::list(doc, "buses", file);
    if (list.size() != kStoreBuses)
        content::fail(file, "'buses' needs exactly " + std::to_string(kStoreBuses) + " entries");
    return list;
}

// Places one panel from the "busStats" template with its texts filled in, then sets its bars.
// entry._Name has to be set before the call, because the panel's name text is taken from it.
void placeStatsPanel(ScreenLoader& screens, Object& parent, const json& bus, const json& maxima, const std::string& where,
                     std::size_t k, _StoreElementProperties& entry) {
    const json& stats = content::member(bus, "stats", where);
    ScreenValues values{{"name", entry._Name}};
    // The text drops the fraction, so a stat of 87.6 reads 87, while the bar below uses the value
    // as the file has it.
    for (const char* key : kStats)
        values[key] = std::to_string(static_cast<int>(content::number(stats, key, where + ".stats")));
    Object& panel = screens.place("busStats", parent, "Properties" + std::to_string(k), values);
    for (const char* key : kStats) {
        const float value = content::number(stats, key, where + ".stats");
        const float most = content::number(maxima, key, std::string(kStoreFile) + ": statMaxima");
        // The bar is found by name, so a new key in kStats also needs a child with that key plus
        // "Bar" in the template. A missing child and a child without an Image end in the same
        // error.
        Object* bar = panel.findChild(std::string(key) + "Bar");
        Image* fill = bar ? bar->get<Image>() : nullptr;
        if (!fill) throw ScreenError(kScreenFile, "/templates/busStats", std::string("needs the image '") + key + "Bar'");
        // The fill is the stat's share of its maximum: 60 out of 80 gives 0.75. A maximum of 0 or
        // less gives an empty bar instead of a division by zero.
        fill->setFillAmount(most > 0 ? value / most : 0);
    }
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
        // All models stand on the same spot, so two active ones would overlap. Each starts hidden
        // on its own, besides the root being switched off below.
        model.setActive(false);
        manager.StoreElements[k]._Element = Ref<Object>(model);
    }
    root.setActive(false);
    manager.StoreObjects = Ref<Object>(root);
}

// The follower gets a y and z of its own from the file, apart from the position the object starts
// at, so moving the camera there may mean changing both.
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

void buildScreen(Scene& scene, const json& store, StoreManager& manager) {
    Object& canvas = scene.create("StoreCanvas");
    ScreenLoader screens(kScreenFile, canvas);
    Object& screen = screens.at("Busselection");
    manager.Busselection = Ref<Object>(screen);
    // The store screen comes and goes with a store panel of the menu's.
    if (Object* menuPanel = findInScene(scene, "StorePanel")) {
        // The search finds only what is already in the scene, so the menu's panel has to be built
        // before buildStore runs. Otherwise the screen takes the other branch and gets a Home of
        // its own.
        auto& link = canvas.add<StoreScreenLink>();
        link.menuPanel = Ref<Object>(menuPanel);
        link.storeScreen = Ref<Object>(screen);
    } else {
        screens.place("home", screen, "Home");
    }
    manager.TotalCash = Ref<Text>(screens.get<Text>("Busselection/TotalCash"));

    Object& stats = screens.at("Busselection/Properties");
    const json& buses = busList(store, kStoreFile);
    const json& maxima = content::member(store, "statMaxima", kStoreFile);
    // Sized once, before the loop takes a reference to an entry, since growing the list while that
    // reference is in use could leave it dangling.
    manager.StoreElements.resize(kStoreBuses);
    for (std::size_t k = 0; k < kStoreBuses; ++k) {
        const std::string where = std::string(kStoreFile) + ": " + content::item("buses", k);
        _StoreElementProperties& entry = manager.StoreElements[k];
        entry._Name = content::text(buses[k], "name", where);
        entry._Price = content::number(buses[k], "price", where, content::kCoins);
        placeStatsPanel(screens, stats, buses[k], maxima, where, k, entry);
    }

    manager.LockImage = Ref<Object>(screens.at("Busselection/LockImage"));
    manager._PriceText = Ref<Text>(screens.get<Text>("Busselection/_PriceText"));
    manager.NextButton = Ref<Object>(screens.at(names::ChooseBus));
    manager.BuyButton = Ref<Object>(screens.at("Busselection/BuyButton"));
    manager._DialoguePanel = Ref<Object>(screens.at("Busselection/_DialoguePanel"));
    manager.buytenkPanel = Ref<Object>(screens.at("Busselection/buytenkPanel"));

    ScreenOperations ops;
    ops.forward(manager, {"back", "LeaveStore", "BackToMenu", "AddCashWatchVideo", "Previous", "Next", "Buy"});
    ops.closing("CloseScreen");
    screens.bind(ops);
}

}  // namespace

// Walks the tree with a stack of its own instead of recursion. An object is tested before its
// children, and the last root or child is taken first, so of two siblings with the same name the
// later one is returned. The active flag is not looked at.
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
        // Empty references and buses without a "Body" are passed over, so they get no paint
        // component. The others each receive the whole colour list in file order, not just one
        // colour.
        Object* body = bus ? bus->findChild("Body") : nullptr;
        if (!body) continue;
        auto& paint = bus->add<busselection>();
        paint.Colors = colors;
        paint.Body = Ref<Shape>(body->get<Shape>());
    }
}

}  // namespace busrun::scenes
