#pragma once
// How the store, the daily rewards and the bet mode reach components that
// other parts of the game put into the scene (the main menu, the coin
// display, the level controller): by class name, at the moment of the call.
// One that is absent, or lacks the operation, is skipped and the skip is
// logged, so a scene without it plays on.

#include <string>
#include <vector>

#include "platform/Object.h"

namespace busrun {

class Runtime;

namespace links {

inline constexpr const char* kMenuManager = "MenuManager";
inline constexpr const char* kCoinDisplay = "MyEarning";
inline constexpr const char* kLevelController = "GameManagerU";

// Runs the public operation of the first live component of className with
// arguments written as script words; false when there was none to run.
bool call(Runtime& runtime, const std::string& className, const std::string& operation,
          const std::vector<std::string>& args = {});

// The click sounds, skipped when the sound manager is absent.
void playNextSound();
void playBackSound();

// Every coin display shows the wallet again.
void refreshCoins(Runtime& runtime);

// Shows or hides a scene object that may be missing.
inline void setActive(const Ref<Object>& o, bool active) {
    if (Object* obj = o.get()) obj->setActive(active);
}

}  // namespace links
}  // namespace busrun
