#pragma once
// The coins of the complete screen: a story level pays its reward each time
// the screen comes up, and a rewarded video pays a bonus. The screen shows
// what it paid and the wallet.

#include "platform/Event.h"
#include "platform/Reflect.h"

namespace busrun {

class Text;

class SuccessPanel : public Behaviour<SuccessPanel> {
public:
    static constexpr const char* kClassName = "SuccessPanel";
    static constexpr int kRewardNo = 3;
    static constexpr int kLevelReward = 5000;
    static constexpr int kVideoBonus = 1000;

    Ref<Text> earningText;
    // The coins this screen has paid.
    Ref<Text> rewardText;

    void GetFreeCash();
    void OnRewardedDone();

    void onEnable() override;
    void onDisable() override;

    static void describe(Describe<SuccessPanel>& d);

private:
    void showCoins();

    Subscription subscription_;
    int paid_ = 0;
};

}  // namespace busrun
