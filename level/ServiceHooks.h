#pragma once
// Services that install themselves for the level: the cross-promotion
// popup and the bet mode's failure screen. The level calls a hook without knowing who
// answers it; a service that lives above the level (or beside it) fills its
// hook in when it starts and empties it when it goes. An empty hook does
// nothing at all: none of them pretends the service is there.
//
// A new service the level must reach: add a std::function here, call it
// through call() in the level, and assign it from the service's own start.

#include <functional>

namespace busrun {

struct ServiceHooks {
    // Cross-promotion popup after a level; closing it continues the route.
    // Answers whether a popup came up: without one the level goes on by itself.
    std::function<bool()> showCrossPromotion;
    // Bet mode: its failure screen.
    std::function<void()> openBetFailedScreen;

    static ServiceHooks& get() {
        static ServiceHooks installed;
        return installed;
    }

    template <class F, class... A>
    static void call(const F& hook, A&&... args) {
        if (hook) hook(std::forward<A>(args)...);
    }
};

}  // namespace busrun
