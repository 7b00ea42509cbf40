#pragma once
// The popup of an empty tank in the story mode: a rewarded video puts a
// quarter tank in, declining fails the level.

#include "platform/Event.h"
#include "platform/Reflect.h"

namespace busrun {

class NeedMoreFuelPanel : public Behaviour<NeedMoreFuelPanel> {
public:
    static constexpr const char* kClassName = "NeedMoreFuelPanel";
    static constexpr int kRewardNo = 7;
    static constexpr float kFuel = 0.25f;

    void GiveMoreGas();
    void RewardDone();
    void CloseWindow();

    void onEnable() override;
    void onDisable() override;

    static void describe(Describe<NeedMoreFuelPanel>& d);

private:
    Subscription subscription_;
};

}  // namespace busrun
