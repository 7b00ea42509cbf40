#include "app/launch/WindowLauncher.h"

#include <fstream>
#include <functional>
#include <iostream>
#include <string>

#include "app/GameOptions.h"
#include "app/ScenarioRunner.h"
#include "frontend/GameWindow.h"
#include "platform/Runtime.h"
#include "scenes/SceneCatalog.h"

namespace busrun {

namespace {

// The scenario played in the window: each frame is shown after it ran, and
// its "screenshot" command takes the window's picture.
ScriptedRun windowScript(Runtime& runtime, const std::string& script) {
    return [&runtime, script](const std::function<void(double)>& afterFrame,
                              const std::function<void(const std::string&)>& shoot) {
        ScenarioRunner runner(runtime, std::cout, std::cerr);
        runner.setFrameHook([&afterFrame] { afterFrame(ScenarioRunner::kFrameSeconds); });
        runner.setScreenshotHook(shoot);
        if (script == "-") return runner.run(std::cin);
        std::ifstream in(script);
        if (!in) {
            std::cerr << "busrun: cannot open script " << script << '\n';
            return ScenarioRunner::kScriptError;
        }
        return runner.run(in);
    };
}

}  // namespace

int runWindow(const GameOptions& options) {
    Runtime runtime;
    setUpGame(runtime, options);
    WindowOptions window;
    window.dataDir = options.dataDir ? *options.dataDir : defaultDataDir();
    window.screenshotsAt = options.screenshotsAt;
    window.quitAfter = options.quitAfter;
    window.stats = options.stats;
    window.boot = [&runtime] { runtime.loadSceneNow(*runtime.sceneInfo(scenes::kStartupIndex)); };
    if (options.script) window.script = windowScript(runtime, *options.script);
    try {
        GameWindow game(runtime, window);
        return game.run();
    } catch (const NoWindow& e) {
        std::cerr << "busrun: " << e.what() << '\n';
        return 3;
    }
}


}  // namespace busrun
