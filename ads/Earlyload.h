#pragma once
// A loading panel: it hides leftover popups, asks for a banner and an
// interstitial a second after it shows, brings its ad icons up a moment
// later and switches itself off after 7 seconds. Its waits are in real
// time, so they run on while game time is paused.

#include <vector>

#include "platform/Reflect.h"

namespace busrun {

class Earlyload : public Behaviour<Earlyload> {
public:
    static constexpr const char* kClassName = "Earlyload";
    static constexpr double kAdsAfterSeconds = 1.0;
    static constexpr double kIconsAfterSeconds = 1.5;
    static constexpr double kOffAfterSeconds = 7.0;

    std::vector<Ref<Object>> popups;
    int sc = 0;
    std::vector<Ref<Object>> adicons;

    void onEnable() override;

    static void describe(Describe<Earlyload>& d);

private:
    Routine loadads();
    Routine off2();
    Routine off();
};

}  // namespace busrun
