#pragma once
// The ad facade: a call surface with integer scene codes that forwards to
// the mediation manager through the forwarding object. The codes are
// ignored by the banner and interstitial calls; for rewarded videos asked
// for here they name what the reward does (3 move on past a failed level,
// 100 the level's revive reward, 150 the menu's video coins), and a code is
// used once. Nothing that goes wrong in here reaches the caller: it is
// logged instead.

#include <functional>
#include <string>
#include <vector>

#include "platform/Reflect.h"

namespace busrun {

class AdsForwarder;

class ZentivoAds : public Behaviour<ZentivoAds> {
public:
    static constexpr const char* kClassName = "ZentivoAds";
    static constexpr int kMoveOnCode = 3;
    static constexpr int kReviveCode = 100;
    static constexpr int kMenuCoinsCode = 150;

    // The registered facade, else any facade that exists; nullptr if none.
    static ZentivoAds* Instance();

    // The player's consent as the start-up gate recorded it, handed to the
    // ad layer when it starts.
    bool userConsent = false;
    int sc = 0;

    void ShowSmartBanner(int Scene_Index);
    void HideBanner();
    void ShowInterstitial(int Scene_Index);
    void ShowNativeAd(Ref<Object> nativePanel, int Scene_Index);
    void ShowRewardedVideo(int Scene_Index);
    void LoadRewardedVideo(int Scene_Index);
    bool IsRewardedVideoAvailable(int Scene_Index);
    void RateUs();
    void MoreApps();
    void onRewardedVideoCompleted();
    void onRewardedVideoAdCompleted();
    // A video that paid nothing: its code goes with it, so the next video,
    // however it is asked for, never acts on it.
    void onRewardedVideoNotGranted() { sc = 0; }

    ZentivoAds();
    void awake() override;
    void start() override;

    static void describe(Describe<ZentivoAds>& d);

private:
    static inline Ref<ZentivoAds> registered_;
    static inline std::vector<Ref<ZentivoAds>> created_;

    bool adsRemoved() const;
    AdsForwarder* forwarder() const;
    // Runs an operation, logging instead of passing on anything it throws.
    void guarded(const char* operation, const std::function<void()>& body);
    void dispatch(int code);
    void log(const std::string& text) const;
};

}  // namespace busrun
