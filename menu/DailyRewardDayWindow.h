#pragma once
// One day of the daily reward calendar: lit and ticked once the calendar
// has reached it, dimmed behind its mask before.

#include <string>

#include "platform/Reflect.h"
#include "platform/ui/Image.h"

namespace busrun {

class DailyRewardManager;

class DailyRewardDayWindow : public Behaviour<DailyRewardDayWindow> {
public:
    static constexpr const char* kClassName = "DailyRewardDayWindow";

    int windowIndex = 0;
    Ref<Image> backgroundImage;
    std::string onSprite;
    std::string offSprite;
    Ref<Object> maskPanel;
    Ref<Object> checkIcon;
    // The bus picture of days 3 and 7, and the coins that stand in for it.
    Ref<Object> dayImage;
    Ref<Object> newDayImage;
    Ref<DailyRewardManager> dailyRewardManager;

    void onEnable() override;
    void ChangeIcon();

    static void describe(Describe<DailyRewardDayWindow>& d);
};

}  // namespace busrun
