#pragma once
// How the menu's and the start-up's components reach what the scene may or
// may not hold: objects, the click sounds and the coin display. An absent
// one is skipped.

#include "platform/Object.h"

namespace busrun {

namespace menu {

// Shows or hides an object of the scene; nothing when it is missing.
inline void setActive(const Ref<Object>& o, bool active) {
    if (Object* obj = o.get()) obj->setActive(active);
}

void playNextSound();
void playBackSound();
// Every coin display shows the wallet again (the level reward panel's coin
// display, where the scene has one).
void refreshCoins();

}  // namespace menu
}  // namespace busrun
