/*
 * Holds the start of the reward period in statics, so the hours can be counted without a timer
 * object at hand. Awake loads the date from the settings or begins a period, and collecting a
 * reward begins the next.
 */
#include "menu/DailyRewardTimer.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/Runtime.h"
#include "state/SavedKeys.h"
#include "state/SavedState.h"

namespace busrun {

void DailyRewardTimer::awake() {
    Runtime& rt = runtime();
    // A date that cannot be read back (another culture, foreign text)
    // counts as missing: the period starts again now.
    if (auto saved = saved::date(rt.settings(), keys::DateInitialized, rt.culture(), rt.log())) {
        startDate = *saved;
        return;
    }
    StartNewPeriod(rt);
}

void DailyRewardTimer::StartNewPeriod(Runtime& runtime) {
    startDate = runtime.clock().localNow();
    // Written in the same culture that awake reads with, so the text can be parsed back.
    runtime.settings().setString(keys::DateInitialized, runtime.culture().format(startDate));
}

int DailyRewardTimer::HoursPassed(Runtime& runtime) {
    today = runtime.clock().localNow();
    // Dividing as a double keeps the fraction for rounding: 84600 seconds give 23.5, hence 24,
    // where integer division would give 23.
    const double hours = static_cast<double>(today.secondsSinceEpoch - startDate.secondsSinceEpoch) / 3600.0;
    const long long whole = std::llround(hours);
    // Clamped before the cast, since a larger count would not fit an int.
    return static_cast<int>(std::clamp<long long>(whole, INT_MIN, INT_MAX));
}

std::string DailyRewardTimer::startDateText() const { return startDate.iso(); }
std::string DailyRewardTimer::todayText() const { return today.iso(); }

void DailyRewardTimer::describe(Describe<DailyRewardTimer>& d) {
    d.property("startDate", &DailyRewardTimer::startDateText).property("today", &DailyRewardTimer::todayText);
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(DailyRewardTimer)
