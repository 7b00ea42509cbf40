#pragma once
// How the menu's and the start-up's components reach what the scene may or
// may not hold: objects, the click sounds, the coin display, and operations
// of classes that may be absent (the bus store). An absent one is skipped.

#include <string>

#include "platform/Object.h"

namespace busrun {

class Runtime;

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

// Runs the public operation (no arguments) of the first live component of
// className; false when there is none or it has no such operation.
bool callOperation(Runtime& runtime, const std::string& className, const std::string& operation);

}  // namespace menu
}  // namespace busrun
