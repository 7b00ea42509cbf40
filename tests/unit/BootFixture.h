#pragma once
// How a test starts what it tests: the game as the headless command line
// sets it up, or a scene of the test's own making in a bare runtime.

#include <functional>
#include <string>
#include <utility>

#include "app/GameOptions.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"

namespace busrun::testkit {

// The game with its scenes and services, its settings kept in memory; no
// scene is loaded yet.
inline void bootGame(Runtime& runtime) {
    GameOptions options;
    options.headless = true;
    options.settingsInMemory = true;
    setUpGame(runtime, options);
}

// Registers the scene that build() fills under name, and loads it now.
inline void loadScene(Runtime& runtime, const std::string& name, std::function<void(Scene&)> build, int index = 0) {
    runtime.registerScene({name, index, {}, std::move(build)});
    runtime.loadSceneNow(*runtime.sceneInfo(name));
}

}  // namespace busrun::testkit
