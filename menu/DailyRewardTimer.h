#pragma once
// The daily reward's period: when the current one began (saved as
// "DateInitialized", local time in the device culture's date text) and how
// many hours have passed since.

#include "platform/Clock.h"
#include "platform/Reflect.h"

namespace busrun {

class DailyRewardTimer : public Behaviour<DailyRewardTimer> {
public:
    static constexpr const char* kClassName = "DailyRewardTimer";

    static inline DateTime startDate;
    // When the hours were last counted.
    static inline DateTime today;

    void awake() override;

    // Whole hours from the period start to now, rounded to the nearest hour
    // (halves away from zero); negative when the clock is set back.
    static int HoursPassed(Runtime& runtime);
    // A new period starts now.
    static void StartNewPeriod(Runtime& runtime);

    static void describe(Describe<DailyRewardTimer>& d);
    // The two dates as "YYYY-MM-DDTHH:MM:SS", for tools.
    std::string startDateText() const;
    std::string todayText() const;
};

}  // namespace busrun
