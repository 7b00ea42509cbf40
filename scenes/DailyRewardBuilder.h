#pragma once
// The daily reward calendar of the menu: "DailyRewards" with the period
// timer, the calendar manager and the reset, the calendar panel
// "dailyRewardMainPanel" (seven day windows "Day1" ... "Day7", Collect,
// Close) and the extra-coins panel "dailyRewardExtraCoinsPanel". Both
// panels start hidden; the manager opens the calendar when it is due.
// Build it after the store, whose bus list the calendar's bus prizes use.

namespace busrun {

class Scene;

namespace scenes {

void buildDailyRewards(Scene& menu);

}  // namespace scenes
}  // namespace busrun
