#pragma once
// App-open ads of the second network: the launch ad, shown as soon as it
// has loaded, and one each time the player brings the game back to the
// foreground after that. Independent of the mediation manager. Nothing is
// asked for before the player has given consent at the start-up gate.

#include <memory>
#include <string>

#include "platform/Event.h"
#include "platform/Reflect.h"
#include "platform/sdk/AppOpenNetwork.h"

namespace busrun {

class AppOpenAdManager : public Behaviour<AppOpenAdManager> {
public:
    static constexpr const char* kClassName = "AppOpenAdManager";

    static inline Ref<AppOpenAdManager> instance;
    static AppOpenAdManager* Instance() { return instance.get(); }

    // Scene data: the ad units of the launch ad and of returns from the
    // background.
    std::string AppOpenID;
    std::string AppBackgroundID;

    bool firstRunOnly = true;
    std::shared_ptr<AppOpenAd> ad;
    bool isShowingAd = false;

    bool AreAdsRemoved() const;
    bool IsAdAvailable() const { return ad != nullptr; }
    bool _isAdLoaded() const { return IsAdAvailable(); }

    void OnAppStateChanged(AppState state);
    void LoadAd(const std::string& adId);
    void ShowAdIfAvailable();
    void Debugger(const std::string& msg) const;

    void start() override;
    void onDestroy() override;

    static void describe(Describe<AppOpenAdManager>& d);

private:
    AppOpenNetwork& network() const;
    AppOpenAdRequest makeRequest() const;
    void onLoaded(const std::string& adId, AppOpenLoadResult result);
    void attachNotifications(AppOpenAd& shown);
    // Which configured unit an id is, for the log: the ids stay out of it.
    std::string unitName(const std::string& adId) const;

    Subscription stateSubscription_;
};

}  // namespace busrun
