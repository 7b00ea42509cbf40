// The daily reward: the seven-day calendar and the extra-coins offer, from
// assets/screens/daily_reward.json.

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
#include "platform/ui/Text.h"
#include "scenes/ScreenLoader.h"

namespace busrun::scenes {

namespace {

constexpr const char* kScreenFile = "daily_reward.json";

StoreManager* storeOf(Scene& scene) {
    for (const auto& root : scene.roots())
        if (auto* store = root->get<StoreManager>()) return store;
    return nullptr;
}

// The coins of each day and of the offers, as the screen's texts name them.
ScreenValues coinValues() {
    ScreenValues values{{"noBusCoins", std::to_string(DailyRewardManager::kNoBusCoins)},
                        {"extraCoins", std::to_string(DailyRewardExtraCoins::kExtraCoins)}};
    for (int k = 0; k < DailyRewardManager::kDays; ++k)
        values["day" + std::to_string(k + 1) + "Coins"] = std::to_string(DailyRewardManager::kDayCoins[static_cast<std::size_t>(k)]);
    return values;
}

DailyRewardDayWindow& wireDayWindow(const ScreenLoader& screens, int k, DailyRewardManager& manager) {
    const std::string path = "dailyRewardMainPanel/Day" + std::to_string(k + 1);
    Object& window = screens.at(path);
    auto& day = window.add<DailyRewardDayWindow>();
    day.windowIndex = k;
    day.onSprite = "day_reached";
    day.offSprite = "day_ahead";
    day.backgroundImage = Ref<Image>(screens.get<Image>(path));
    day.dailyRewardManager = Ref<DailyRewardManager>(manager);
    day.dayImage = Ref<Object>(screens.at(path + "/dayImage"));
    // A bus day shows coins instead when the store has no bus left to give.
    if (k == DailyRewardManager::kDay3Index || k == DailyRewardManager::kDay7Index)
        day.newDayImage = Ref<Object>(screens.at(path + "/newDayImage"));
    day.checkIcon = Ref<Object>(screens.at(path + "/checkIcon"));
    day.maskPanel = Ref<Object>(screens.at(path + "/maskPanel"));
    return day;
}

void buildPanels(Object& canvas, DailyRewardManager& manager) {
    ScreenLoader screens(kScreenFile, canvas, coinValues());
    for (int k = 0; k < DailyRewardManager::kDays; ++k) {
        DailyRewardDayWindow& day = wireDayWindow(screens, k, manager);
        if (k == DailyRewardManager::kDay3Index) manager.dayWindow3 = Ref<DailyRewardDayWindow>(day);
        if (k == DailyRewardManager::kDay7Index) manager.dayWindow7 = Ref<DailyRewardDayWindow>(day);
    }
    manager.dailyRewardMainPanel = Ref<Object>(screens.at("dailyRewardMainPanel"));
    auto& extra = screens.at("dailyRewardExtraCoinsPanel").add<DailyRewardExtraCoins>();
    manager.dailyRewardExtraCoinsPanel = Ref<Object>(screens.at("dailyRewardExtraCoinsPanel"));

    ScreenOperations ops;
    ops.forward(manager, {"CollectDailyReward", "HideBonusPanel"});
    ops.forward(extra, {"OnButtonClick"});
    ops.closing("CloseScreen");
    screens.bind(ops);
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
    buildPanels(menu.create("DailyRewardCanvas"), manager);
}

}  // namespace busrun::scenes
