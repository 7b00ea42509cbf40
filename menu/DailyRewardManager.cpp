/*
 * Decides on enable whether the daily reward is due, opens the calendar, and on collection pays
 * the prize and starts the next period. The calendar day and the offered flags live in the
 * settings, while the hours come from DailyRewardTimer's static start date, which has to be loaded
 * before the check runs. Prizes are either coins through the wallet or a store bus unlocked by
 * setting its playerLock key, with coins as the fallback.
 */
#include "menu/DailyRewardManager.h"

#include "menu/DailyRewardDayWindow.h"
#include "menu/DailyRewardTimer.h"
#include "menu/MenuCalls.h"
#include "menu/StoreManager.h"
#include "platform/Runtime.h"
#include "state/SavedKeys.h"
#include "state/Wallet.h"

namespace busrun {


void DailyRewardManager::awake() {
    // Keeps a second call from overwriting the indices with the saved day.
    if (inited) return;
    currentBonusIndex = todayBonusIndex = savedBonusIndex();
    inited = true;
}

void DailyRewardManager::onEnable() {
    if (inited) check();
}

int DailyRewardManager::savedBonusIndex() const {
    const int index = runtime().settings().getInt(keys::BonusIndex, 0);
    if (index >= 0 && index < kDays) return index;
    runtime().log().line("Saved daily reward day " + std::to_string(index) + " is not a day of the calendar; starting at day 1.");
    return 0;
}

void DailyRewardManager::check() {
    auto& s = runtime().settings();
    const int offered = s.getInt(keys::FirstTimeDailyReward, 0);
    const int everCollected = s.getInt(keys::FirstTimeDailyRewardEver, 0);
    hoursPassed = DailyRewardTimer::HoursPassed(runtime());
    runtime().log().line("Hours passed " + std::to_string(hoursPassed));
    // The hours are already rounded: 23 h 29 min gives 23 and is too early, 23 h 30 min gives 24
    // and passes.
    const bool dayPassed = hoursPassed > kHoursBetweenRewards;
    // The offered flag blocks a repeat until DailyRewardReset clears it; a player who has never
    // collected need not wait for the hours.
    isTimeShowDaily_ = offered != 1 && (everCollected == 0 || dayPassed);
    if (!isTimeShowDaily_) return;
    s.setInt(keys::FirstTimeDailyReward, 1);
    openPanel();
}

void DailyRewardManager::openPanel() {
    setActive(dailyRewardMainPanel, true);
    // With giving off nothing is paid; the calls only let the two bus days switch to their coin
    // picture when no bus is left.
    busPrize(kDay3BusPrice, false);
    busPrize(kDay7BusPrice, false);
}

void DailyRewardManager::CollectDailyReward() {
    runtime().settings().setInt(keys::FirstTimeDailyRewardEver, 1);
    payPrize(todayBonusIndex);
    menu::refreshCoins();
    // Index 2 moves on to 3; index 6 would become 7, past the last day, and wraps to 0.
    currentBonusIndex = todayBonusIndex + 1 > kDays - 1 ? 0 : todayBonusIndex + 1;
    DailyRewardTimer::StartNewPeriod(runtime());
    runtime().settings().setInt(keys::BonusIndex, currentBonusIndex);
    HideBonusPanel();
    setActive(dailyRewardExtraCoinsPanel, true);
}

void DailyRewardManager::payPrize(int dayIndex) {
    // The bus days return before the coin table, where their entries are 0.
    if (dayIndex == kDay3Index) return busPrize(kDay3BusPrice, true);
    if (dayIndex == kDay7Index) return busPrize(kDay7BusPrice, true);
    if (dayIndex >= 0 && dayIndex < kDays) addCoins(kDayCoins[static_cast<std::size_t>(dayIndex)]);
}

void DailyRewardManager::addCoins(int coins) {
    auto& s = runtime().settings();
    wallet::add(s, coins);
}

void DailyRewardManager::HideBonusPanel() { setActive(dailyRewardMainPanel, false); }

// Hides the panel only; neither the calendar day nor the period changes.
void DailyRewardManager::DayAward3() {
    busPrize(kDay3BusPrice, true);
    menu::refreshCoins();
}

void DailyRewardManager::DayAward7() {
    busPrize(kDay7BusPrice, true);
    menu::refreshCoins();
}

int DailyRewardManager::firstUnownedBus(float price, bool higher) const {
    const StoreManager* store = storeManager.get();
    if (!store) return -1;
    const auto& s = runtime().settings();
    // Entry 0 is skipped, so it is never given as a prize. The first match in store order wins,
    // which for the higher search need not be the cheapest bus.
    for (std::size_t i = 1; i < store->StoreElements.size(); ++i) {
        const float p = store->StoreElements[i]._Price;
        // Exact comparison works because whole prices such as 20000 and 30000 are represented
        // exactly in a float.
        const bool fits = higher ? p > price : p == price;
        if (fits && s.getInt(keys::playerLock(static_cast<int>(i))) == 0) return static_cast<int>(i);
    }
    return -1;
}

void DailyRewardManager::busPrize(float price, bool giving) {
    int bus = firstUnownedBus(price, false);
    // Dearer buses are considered only when no unowned one has the exact price. Without a store
    // both searches give -1, which leads to the coins.
    if (bus < 0) bus = firstUnownedBus(price, true);
    if (bus >= 0) {
        if (!giving) return;
        runtime().settings().setInt(keys::playerLock(bus), 1);
        if (StoreManager* store = storeManager.get()) store->ShowStoreElementForStart();
        return;
    }
    if (giving) addCoins(kNoBusCoins);
    // Any price other than that of day 3 selects the window of day 7.
    const Ref<DailyRewardDayWindow>& window = price == kDay3BusPrice ? dayWindow3 : dayWindow7;
    if (DailyRewardDayWindow* w = window.get()) w->ChangeIcon();
}

void DailyRewardManager::describe(Describe<DailyRewardManager>& d) {
    d.field("currentBonusIndex", &DailyRewardManager::currentBonusIndex)
     .field("todayBonusIndex", &DailyRewardManager::todayBonusIndex)
     .field("inited", &DailyRewardManager::inited)
     .field("hoursPassed", &DailyRewardManager::hoursPassed)
     .property("IsTimeShowDaily", &DailyRewardManager::IsTimeShowDaily)
     .field("storeManager", &DailyRewardManager::storeManager)
     .field("dailyRewardMainPanel", &DailyRewardManager::dailyRewardMainPanel)
     .field("dailyRewardExtraCoinsPanel", &DailyRewardManager::dailyRewardExtraCoinsPanel)
     .field("dayWindow3", &DailyRewardManager::dayWindow3)
     .field("dayWindow7", &DailyRewardManager::dayWindow7)
     .operation("CollectDailyReward", &DailyRewardManager::CollectDailyReward)
     .operation("HideBonusPanel", &DailyRewardManager::HideBonusPanel)
     .operation("DayAward3", &DailyRewardManager::DayAward3)
     .operation("DayAward7", &DailyRewardManager::DayAward7);
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(DailyRewardManager)
