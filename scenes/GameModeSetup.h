#pragma once

namespace busrun {

class GameModeManager;
class Scene;

namespace scenes {
// The game-mode manager with its stakes from assets/bet_stakes.json.
GameModeManager& addGameModeManager(Scene& scene);
}  // namespace scenes
}  // namespace busrun
