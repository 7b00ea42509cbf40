#pragma once
// The offer after a daily reward: 1500 more coins for a rewarded video.
// It listens for the video while its panel is open.

#include <functional>

#include "platform/Event.h"
#include "platform/Reflect.h"

namespace busrun {

// Where the extra coins reach the seasonal event, which the game does not
// have yet: whether its event runs now (started, end date not passed) and
// its start window. Empty until the event installs itself, and until then
// nothing is shown.
struct DailyRewardEventSeam {
    std::function<bool()> eventRunning;
    std::function<void()> showStartWindow;
    static DailyRewardEventSeam& get() {
        static DailyRewardEventSeam seam;
        return seam;
    }
};

class DailyRewardExtraCoins : public Behaviour<DailyRewardExtraCoins> {
public:
    static constexpr const char* kClassName = "DailyRewardExtraCoins";
    static constexpr int kRewardNo = 10;
    static constexpr int kExtraCoins = 1500;

    void OnButtonClick();

    void onEnable() override;
    void onDisable() override;

    static void describe(Describe<DailyRewardExtraCoins>& d) {
        d.operation("OnButtonClick", &DailyRewardExtraCoins::OnButtonClick);
    }

private:
    void onVideoCompleted();
    Subscription subscription_;
};

}  // namespace busrun
