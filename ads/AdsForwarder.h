#pragma once
// The thin forwarding object between the ad facade and the mediation
// manager. It adds nothing to the calls it forwards; it holds the two links
// the facade opens for rating the game and for the maker's other games.
// Long-lived, and found on demand by whoever needs it.

#include <string>

#include "platform/Reflect.h"

namespace busrun {

class Runtime;

class AdsForwarder : public Behaviour<AdsForwarder> {
public:
    static constexpr const char* kClassName = "AdsForwarder";

    static inline Ref<AdsForwarder> instance;
    // The live forwarder; nullptr when the game has none.
    static AdsForwarder* find(Runtime& runtime);

    // Scene data.
    std::string rateUsLink;
    std::string moreAppsLink;

    void showBannerAd();
    void hideBannerAd();
    void showInterstitialAd();
    void showRewardedVideoAd();
    void openRateUsLink();
    void openMoreAppsLink();

    void awake() override;

    static void describe(Describe<AdsForwarder>& d);
};

}  // namespace busrun
