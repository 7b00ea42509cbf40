#pragma once
// The game's scenes, by name and build index.

#include "state/GameNames.h"

namespace busrun {

class Runtime;
class Scene;

namespace scenes {

inline constexpr const char* kStartup = names::StartupScene;
inline constexpr const char* kMenu = names::MenuScene;
inline constexpr const char* kGamePlay = names::GamePlayScene;
inline constexpr int kStartupIndex = 0;
inline constexpr int kMenuIndex = 1;
inline constexpr int kGamePlayIndex = 2;

// Registers the three scenes with the runtime.
void registerAll(Runtime& runtime);

void buildStartup(Scene& scene);
void buildMenu(Scene& scene);
void buildGamePlay(Scene& scene);

// The long-lived services a start from the start-up scene leaves running,
// for runs that go straight to a level.
void createLongLivedServices(Runtime& runtime);

}  // namespace scenes
}  // namespace busrun
