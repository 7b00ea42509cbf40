#pragma once
// A panel that asks for an interstitial and refreshes the banner when it
// shows.

#include "platform/Reflect.h"

namespace busrun {

class Nextad : public Behaviour<Nextad> {
public:
    static constexpr const char* kClassName = "Nextad";
    static constexpr int kInterstitialCode = 3;
    static constexpr int kBannerCode = 6;

    void onEnable() override;

    static void describe(Describe<Nextad>&) {}
};

}  // namespace busrun
