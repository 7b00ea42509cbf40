#pragma once
// The countdown of the timed levels 21 to 30: the level fails when it
// reaches zero, and stays failed until time is added: a time refill starts
// it again from the level's full time. A bet run has its own countdown and
// none of these.

#include <array>

#include "platform/Reflect.h"

namespace busrun {

class Text;

class levelTimer : public Behaviour<levelTimer> {
public:
    static constexpr const char* kClassName = "levelTimer";
    static constexpr int kFirstTimedLevel = 21;
    static constexpr int kLastTimedLevel = 30;
    // Seconds of each timed level, 21 to 30.
    static constexpr std::array<float, 10> kFullTime{500, 480, 500, 510, 560, 565, 300, 480, 504, 450};

    Ref<Text> text;
    float level21 = kFullTime[0], level22 = kFullTime[1], level23 = kFullTime[2], level24 = kFullTime[3],
          level25 = kFullTime[4], level26 = kFullTime[5], level27 = kFullTime[6], level28 = kFullTime[7],
          level29 = kFullTime[8], level30 = kFullTime[9];
    bool timeup = false;

    // Every level back to its full time; the countdown may fail the level
    // again when it runs out once more.
    void AddTimer();

    // The level being played has this countdown.
    bool counts() const;
    // Its countdown has run out.
    bool timedOut() const;

    void start() override;
    void update() override;

    static void describe(Describe<levelTimer>& d);

private:
    float* timeOf(int level);
    const float* timeOf(int level) const;
};

}  // namespace busrun
