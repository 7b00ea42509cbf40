#pragma once

#include "modes/GameMode.h"
#include "scenes/ScreenOperations.h"

namespace busrun {

class GameModeController;
class GameModeManager;
class Scene;

namespace scenes {
// The game-mode manager with its stakes from assets/bet_stakes.json.
GameModeManager& addGameModeManager(Scene& scene);
// A screen button's operation that chooses the mode through controller.
ScreenOperations::Handler selectsMode(GameModeController& controller, GameMode mode);
}  // namespace scenes
}  // namespace busrun
