#pragma once
// The manager kept under the second ad network's name. It keeps the screen
// awake, makes the run's first banner request as it wakes and forwards
// banner calls to the mediation manager; it shows no ad of its own.

#include <string>

#include "platform/Event.h"
#include "platform/Reflect.h"

namespace busrun {

class Runtime;

class NerovaManager : public Behaviour<NerovaManager> {
public:
    static constexpr const char* kClassName = "NerovaManager";

    static inline Ref<NerovaManager> adManager;
    // The live manager, looked for in the loaded scenes when none has
    // registered; nullptr when there is none.
    static NerovaManager* sharedManager(Runtime& runtime);
    static void log(Runtime& runtime, const std::string& msg);

    bool IsInitialized() const { return isInitialized; }
    bool areAdsRemoved() const;
    void RemoveAds();
    void HideAllBannerAds();
    void ShowBannerAdINGAME(int adSize, int bannerPosition);
    void HideBannerAdIngame() {}
    void HideAllBannerAds2() {}

    void awake() override;
    void onDestroy() override;

    static void describe(Describe<NerovaManager>& d);

    bool isInitialized = false;

private:
    static void keepAlive(NerovaManager& manager);
    Subscription initialisedSubscription_;
};

}  // namespace busrun
