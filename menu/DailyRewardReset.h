#pragma once
// Lets the daily reward be offered again: where it stands decides how
// often an offer that was not collected comes back.

#include "platform/Reflect.h"

namespace busrun {

class DailyRewardReset : public Behaviour<DailyRewardReset> {
public:
    static constexpr const char* kClassName = "DailyRewardReset";

    void start() override;

    static void describe(Describe<DailyRewardReset>&) {}
};

}  // namespace busrun
