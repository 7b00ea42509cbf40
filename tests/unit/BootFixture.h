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

// One scene in a runtime of its own, and ways to run it.
struct Stage {
    static constexpr float kFrame = 1.0f / 60.0f;

    Runtime runtime;

    void load(std::function<void(Scene&)> build, const std::string& name = "GamePlay") {
        loadScene(runtime, name, std::move(build));
    }
    void frames(int n, float seconds = kFrame) {
        for (int i = 0; i < n; ++i) runtime.frame(seconds);
    }
    // Frames until the game clock has moved on by at least seconds.
    void runGame(double seconds) {
        const double until = runtime.time().time + seconds;
        while (runtime.time().time < until - 1e-9) runtime.frame(kFrame);
    }
    long logged(const std::string& line) {
        long n = 0;
        for (const auto& l : runtime.log().takeNew()) n += l == line;
        return n;
    }
};

}  // namespace busrun::testkit
