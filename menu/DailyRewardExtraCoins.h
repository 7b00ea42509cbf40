#pragma once
// The offer after a daily reward: 1500 more coins for a rewarded video.
// It listens for the video while its panel is open; while the seasonal
// event runs, the event's start popup follows the coins.

#include "platform/Event.h"
#include "platform/Reflect.h"

namespace busrun {

class EventManager;

class DailyRewardExtraCoins : public Behaviour<DailyRewardExtraCoins> {
public:
    static constexpr const char* kClassName = "DailyRewardExtraCoins";
    static constexpr int kRewardNo = 10;
    static constexpr int kExtraCoins = 1500;

    // The event whose start popup follows the coins while the event runs.
    Ref<EventManager> m_EventManager;

    void OnButtonClick();

    void onEnable() override;
    void onDisable() override;

    static void describe(Describe<DailyRewardExtraCoins>& d);

private:
    void onVideoCompleted();
    Subscription subscription_;
};

}  // namespace busrun
