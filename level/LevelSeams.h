#pragma once
// Where the level reaches services that the game does not have yet: the ad
// service, the remote switch for the start-of-drive advert, the
// cross-promotion popup, the live-ops event, analytics and attribution,
// outbound links. Each hook is empty until its service installs itself, and
// an empty hook does nothing at all: none of them pretends the service is
// there.

#include <functional>
#include <string>

namespace busrun {

struct LevelSeams {
    // Ad service.
    std::function<void()> hideBanner;
    std::function<void(const std::string& placement)> showInterstitial;
    std::function<void()> showGamePlayInterstitial;
    // Rewarded videos: the manager's own, and the facade's with a reward code.
    std::function<void()> showRewardedVideo;
    std::function<void(int code)> showFacadeRewardedVideo;
    // Remote value: show an interstitial when the drive starts.
    std::function<bool()> interstitialInDriveActive;
    // Cross-promotion popup after a level; closing it continues the route.
    // Answers whether a popup came up: without one the level goes on by itself.
    std::function<bool()> showCrossPromotion;
    // Bet mode: its failure screen.
    std::function<void()> openBetFailedScreen;
    // Road events: the warning panel of the level's road-event component.
    std::function<void()> hideRoadEventWarning;
    // Live-ops event: the running campaign's title, its completion popup,
    // and the collection of the event item.
    std::function<std::string()> eventTitle;
    std::function<void(const std::string& title)> showEventCompletion;
    std::function<void()> collectEvent;
    // Analytics design event and attribution event (token, transaction id).
    std::function<void(const std::string& name)> designEvent;
    std::function<void(const std::string& token, const std::string& transactionId)> attributionEvent;
    // Opens a web or store link.
    std::function<void(const std::string& url)> openLink;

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
