#pragma once
// What the menu's own screens and managers do, for the parts below the menu
// that must ask for it (the event play button, the live-ops service). The
// menu fills a hook in when its manager starts and empties it when it goes.
// An empty hook does nothing at all: none of them pretends the menu is there.

#include <functional>

namespace busrun {

struct MenuHooks {
    // The main menu's route into the level scene (its loading panel first).
    std::function<void()> loadGamePlay;

    static MenuHooks& get() {
        static MenuHooks installed;
        return installed;
    }

    template <class F, class... A>
    static void call(const F& hook, A&&... args) {
        if (hook) hook(std::forward<A>(args)...);
    }
};

}  // namespace busrun
