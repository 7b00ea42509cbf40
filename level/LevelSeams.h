#pragma once
// Where the level reaches services that the game does not have yet: the
// cross-promotion popup, the live-ops event and the bet mode's failure
// screen. Each hook is empty until its service installs itself, and
// an empty hook does nothing at all: none of them pretends the service is
// there.

#include <functional>
#include <string>

namespace busrun {

struct LevelSeams {
    // Cross-promotion popup after a level; closing it continues the route.
    // Answers whether a popup came up: without one the level goes on by itself.
    std::function<bool()> showCrossPromotion;
    // Bet mode: its failure screen.
    std::function<void()> openBetFailedScreen;
    // Live-ops event: the running campaign's title, its completion popup,
    // and the collection of the event item.
    std::function<std::string()> eventTitle;
    std::function<void(const std::string& title)> showEventCompletion;
    std::function<void()> collectEvent;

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
