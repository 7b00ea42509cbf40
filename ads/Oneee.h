#pragma once
// A panel that keeps asking for the banner until one is there: once when it
// shows, again whenever the network reports a loaded banner, and once more
// when the mediation manager first has one.


#include "platform/Event.h"
#include "platform/Reflect.h"

namespace busrun {

class Oneee : public Behaviour<Oneee> {
public:
    static constexpr const char* kClassName = "Oneee";
    static constexpr int kBannerCode = 1;

    void onEnable() override;
    void start() override;
    void onDisable() override;

    static void describe(Describe<Oneee>&) {}

private:
    void showBanner();
    Routine waitForBanner();

    Subscription loadedSubscription_;
};

}  // namespace busrun
