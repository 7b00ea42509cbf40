#pragma once
// The seven-day reward calendar of the menu. It is offered the first time
// ever and then once 23.5 hours or more have passed since the last
// collection; collecting pays the day's prize (coins, or on days 3 and 7 a
// bus from the store) and moves on a day, round to day 1 after day 7.
// Missed days do not move the calendar.

#include <array>

#include "platform/Reflect.h"

namespace busrun {

class DailyRewardDayWindow;
class StoreManager;

class DailyRewardManager : public Behaviour<DailyRewardManager> {
public:
    static constexpr const char* kClassName = "DailyRewardManager";
    static constexpr int kDays = 7;
    // Coins per day; days 3 and 7 give a bus of these prices instead, or
    // kNoBusCoins when the store has none left to give.
    static constexpr std::array<int, kDays> kDayCoins{2000, 3000, 0, 5000, 7000, 10000, 0};
    static constexpr int kDay3Index = 2;
    static constexpr int kDay7Index = 6;
    static constexpr float kDay3BusPrice = 20000;
    static constexpr float kDay7BusPrice = 30000;
    static constexpr int kNoBusCoins = 10000;
    // More than this many rounded hours since the last collection.
    static constexpr int kHoursBetweenRewards = 23;

    int currentBonusIndex = 0;
    int todayBonusIndex = 0;
    bool inited = false;
    int hoursPassed = 0;
    Ref<StoreManager> storeManager;
    Ref<Object> dailyRewardMainPanel;
    Ref<Object> dailyRewardExtraCoinsPanel;
    Ref<DailyRewardDayWindow> dayWindow3;
    Ref<DailyRewardDayWindow> dayWindow7;

    // Whether the last check opened the calendar.
    bool IsTimeShowDaily() const { return isTimeShowDaily_; }

    void CollectDailyReward();
    void HideBonusPanel();
    void DayAward3();
    void DayAward7();

    void awake() override;
    void onEnable() override;

    static void describe(Describe<DailyRewardManager>& d);

private:
    void check();
    void openPanel();
    void payPrize(int dayIndex);
    // Gives (or, with giving off, only looks for) the first bus the player
    // does not own priced exactly price, else the first priced higher; with
    // none, coins, and the day's window shows them instead of a bus.
    void busPrize(float price, bool giving);
    int firstUnownedBus(float price, bool higher) const;
    void addCoins(int coins);
    // "BonusIndex" as a day of the calendar; day 1 for a value outside it.
    int savedBonusIndex() const;

    bool isTimeShowDaily_ = false;
};

}  // namespace busrun
