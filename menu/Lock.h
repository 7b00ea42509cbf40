#pragma once
// The timed lock over the bet-mode entry: a rewarded video opens it for a
// day. The overlay is only ever hidden by code; each menu visit starts with
// it shown and decides again from the saved time.

#include "platform/Event.h"
#include "platform/Reflect.h"

namespace busrun {

class Lock : public Behaviour<Lock> {
public:
    static constexpr const char* kClassName = "Lock";

    void UnlockLeverFor24h();
    void OnRewardedDone();

    void onEnable() override;
    void onDestroy() override;

    static void describe(Describe<Lock>& d);

private:
    void subscribe();

    Subscription rewardSubscription_;
};

}  // namespace busrun
