#pragma once
// The refuel button of the driving screen: a rewarded video adds fuel. The
// bet mode has no such button.

#include "platform/Event.h"
#include "platform/Reflect.h"

namespace busrun {

class GameManagerU;

class GasReward : public Behaviour<GasReward> {
public:
    static constexpr const char* kClassName = "GasReward";
    static constexpr int kRewardNo = 4;
    static constexpr float kFuel = 0.3f;

    Ref<GameManagerU> gameManagerU;

    void GiveMoreGas();
    // A rewarded video was granted: pays when it was this button's.
    void RewardDone();

    // The button can be seen and pressed (not in the bet mode).
    bool offered() const;

    void onEnable() override;
    void onDisable() override;

    static void describe(Describe<GasReward>& d);

private:
    Subscription subscription_;
};

}  // namespace busrun
