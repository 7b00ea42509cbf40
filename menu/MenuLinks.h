#pragma once
// How the store, the daily rewards and the bet mode reach components that
// other parts of the game put into the scene (the main menu, the coin
// display, the level controller): by class name, at the moment of the call.
// One that is absent, or lacks the operation, is skipped and the skip is
// logged, so a scene without it plays on.

#include <string>
#include <vector>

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

}  // namespace links
}  // namespace busrun
