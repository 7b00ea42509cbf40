#pragma once
// A panel that refreshes the banner when it shows, optionally with an
// interstitial, and hides the banner when it closes.

#include "platform/Reflect.h"

namespace busrun {

class BannerInterstitialCall : public Behaviour<BannerInterstitialCall> {
public:
    static constexpr const char* kClassName = "BannerInterstitialCall";
    static constexpr int kBannerCode = 6;

    bool isInterstitial = false;

    void onEnable() override;
    void onDisable() override;

    static void describe(Describe<BannerInterstitialCall>& d) {
        d.field("isInterstitial", &BannerInterstitialCall::isInterstitial);
    }
};

}  // namespace busrun
