#pragma once
// Where the level controller reaches services that the game does not have
// yet: the ad service, the remote switch for the start-of-drive advert, the
// cross-promotion popup and the road-event warning panel. Each hook is empty until its service installs itself, and an
// empty hook does nothing at all: none of them pretends the service is there.

#include <functional>
#include <string>

namespace busrun {

struct LevelSeams {
    // Ad service.
    std::function<void()> hideBanner;
    std::function<void(const std::string& placement)> showInterstitial;
    std::function<void()> showGamePlayInterstitial;
    // Remote value: show an interstitial when the drive starts.
    std::function<bool()> interstitialInDriveActive;
    // Cross-promotion popup after a level; closing it continues the route.
    std::function<void()> showCrossPromotion;
    // Road events: the warning panel of the level's road-event component.
    std::function<void()> hideRoadEventWarning;

    static LevelSeams& get() {
        static LevelSeams seams;
        return seams;
    }

    template <class F, class... A>
    static void call(const F& hook, A&&... args) {
        if (hook) hook(std::forward<A>(args)...);
    }
};

}  // namespace busrun
