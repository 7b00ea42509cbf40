#include "scenes/DailyRewardBuilder.h"

#include <string>

#include "menu/DailyRewardDayWindow.h"
#include "menu/DailyRewardExtraCoins.h"
#include "menu/DailyRewardManager.h"
#include "menu/DailyRewardReset.h"
#include "menu/DailyRewardTimer.h"
#include "menu/StoreManager.h"
#include "platform/Object.h"
#include "platform/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Text.h"
#include "scenes/UiFactory.h"

namespace busrun::scenes {

namespace {

constexpr Color kWindowColor{0.16f, 0.3f, 0.55f, 1};
constexpr Color kMaskColor{0, 0, 0, 0.55f};
constexpr Color kCheckColor{0.2f, 0.75f, 0.3f, 1};
constexpr Color kGold{1, 0.8f, 0.2f, 1};
constexpr float kWindowWidth = 140;
constexpr float kWindowStep = 155;

StoreManager* storeOf(Scene& scene) {
    for (const auto& root : scene.roots())
        if (auto* store = root->get<StoreManager>()) return store;
    return nullptr;
}

std::string coins(int amount) { return std::to_string(amount) + " coins"; }

DailyRewardDayWindow& buildDayWindow(Object& panel, int k, DailyRewardManager& manager) {
    const float x = (static_cast<float>(k) - 3) * kWindowStep;
    Object& window = ui::panel(panel, "Day" + std::to_string(k + 1), {0.5f, 0.55f, x, 0, kWindowWidth, 220}, kWindowColor);
    auto& day = window.add<DailyRewardDayWindow>();
    day.windowIndex = k;
    day.onSprite = "day_reached";
    day.offSprite = "day_ahead";
    day.backgroundImage = Ref<Image>(window.get<Image>());
    day.dailyRewardManager = Ref<DailyRewardManager>(manager);
    ui::label(window, "Title", "Day " + std::to_string(k + 1), {0.5f, 1, 0, -25, 130, 36}, 28);

    const bool busDay = k == DailyRewardManager::kDay3Index || k == DailyRewardManager::kDay7Index;
    Object& prize = ui::image(window, "dayImage", busDay ? "bus" : "coins", {0.5f, 0.5f, 0, 0, 110, 80}, busDay ? Color{0.95f, 0.75f, 0.1f, 1} : kGold).object();
    ui::label(prize, "Prize", busDay ? "A bus" : coins(DailyRewardManager::kDayCoins[static_cast<std::size_t>(k)]),
              {0.5f, 0.5f, 0, 0, 130, 36}, 22).color = Color::black();
    day.dayImage = Ref<Object>(prize);
    if (busDay) {
        Object& instead = ui::image(window, "newDayImage", "coins", {0.5f, 0.5f, 0, 0, 110, 80}, kGold).object();
        ui::label(instead, "Prize", coins(DailyRewardManager::kNoBusCoins), {0.5f, 0.5f, 0, 0, 130, 36}, 22).color = Color::black();
        instead.setActive(false);
        day.newDayImage = Ref<Object>(instead);
    }
    Object& check = ui::image(window, "checkIcon", "check", {0.5f, 0, 0, 30, 44, 44}, kCheckColor).object();
    ui::label(check, "Tick", "OK", {0.5f, 0.5f, 0, 0, 44, 30}, 20);
    day.checkIcon = Ref<Object>(check);
    day.maskPanel = Ref<Object>(ui::image(window, "maskPanel", "panel", {0.5f, 0.5f, 0, 0, kWindowWidth, 220}, kMaskColor).object());
    return day;
}

void buildCalendar(Object& canvas, DailyRewardManager& manager) {
    Object& panel = ui::panel(canvas, "dailyRewardMainPanel", ui::kFullScreen, {0.02f, 0.03f, 0.06f, 0.94f});
    panel.add<Modal>();
    ui::label(panel, "Heading", "Daily Reward", {0.5f, 0.88f, 0, 0, 600, 70}, 52);
    for (int k = 0; k < DailyRewardManager::kDays; ++k) {
        DailyRewardDayWindow& day = buildDayWindow(panel, k, manager);
        if (k == DailyRewardManager::kDay3Index) manager.dayWindow3 = Ref<DailyRewardDayWindow>(day);
        if (k == DailyRewardManager::kDay7Index) manager.dayWindow7 = Ref<DailyRewardDayWindow>(day);
    }
    ui::button(panel, "Collect", "Collect", {0.5f, 0.18f, 0, 0, 300, 90}, manager, "CollectDailyReward");
    ui::button(panel, "Close", "X", {1, 1, -70, -60, 80, 80}, manager, "HideBonusPanel");
    panel.setActive(false);
    manager.dailyRewardMainPanel = Ref<Object>(panel);
}

void buildExtraCoins(Object& canvas, DailyRewardManager& manager) {
    Object& panel = ui::panel(canvas, "dailyRewardExtraCoinsPanel", {0.5f, 0.5f, 0, 0, 640, 320}, {0.05f, 0.1f, 0.2f, 0.95f});
    panel.add<Modal>();
    auto& extra = panel.add<DailyRewardExtraCoins>();
    ui::label(panel, "Heading", "Extra coins", {0.5f, 0.82f, 0, 0, 560, 60}, 44);
    ui::label(panel, "Offer", "Watch a video for " + coins(DailyRewardExtraCoins::kExtraCoins) + " more.",
              {0.5f, 0.58f, 0, 0, 600, 50}, 28);
    ui::button(panel, "Watch", "Watch video", {0.5f, 0.25f, -120, 0, 240, 80}, extra, "OnButtonClick");
    Ref<Object> panelRef(panel);
    Button& close = ui::button(panel, "Close", "No thanks", {0.5f, 0.25f, 140, 0, 240, 80}, manager, "HideBonusPanel");
    close.clearBindings();
    close.bind([panelRef] { if (panelRef) panelRef->setActive(false); });
    panel.setActive(false);
    manager.dailyRewardExtraCoinsPanel = panelRef;
}

}  // namespace

void buildDailyRewards(Scene& menu) {
    Object& holder = menu.create("DailyRewards");
    // The timer wakes first: the manager's first check needs the period.
    holder.add<DailyRewardTimer>();
    // The manager checks when it is enabled, which happens as the scene goes
    // live, before the panels exist for the player; they are built inactive.
    auto& manager = holder.add<DailyRewardManager>();
    holder.add<DailyRewardReset>();
    if (StoreManager* store = storeOf(menu)) manager.storeManager = Ref<StoreManager>(store);
    Object& canvas = menu.create("DailyRewardCanvas");
    buildCalendar(canvas, manager);
    buildExtraCoins(canvas, manager);
}

}  // namespace busrun::scenes
