#include "app/launch/WindowLauncher.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <string>

#include "app/GameOptions.h"
#include "app/ScenarioRunner.h"
#include "frontend/GameWindow.h"
#include "platform/Runtime.h"
#include "scenes/SceneCatalog.h"
#include "scenes/ScreenLoader.h"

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
        runner.setScriptFolder(std::filesystem::path(script).parent_path());
        return runner.run(in);
    };
}

// F5: the current scene is built again, so its screens are read anew from
// assets/screens/. An edited file that does not read (or names an operation
// or value its builder does not give) is reported and the scene stays.
void reloadScreens(Runtime& runtime) {
    try {
        scenes::ScreenLoader::checkAll();
    } catch (const std::exception& e) {
        std::cerr << "busrun: " << e.what() << " (the screens stay as they were)\n";
        return;
    }
    std::cerr << "busrun: reading the screens again\n";
    runtime.reloadScene();
}

// A build that looks for leaks takes the window down piece by piece, so
// that the leak check at exit sees all of it.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kWindowTakenDown = true;
#else
constexpr bool kWindowTakenDown = false;
#endif

// Ends the process once the game has ended. What is left then is the
// window, its graphics context and the sound output, which the system takes
// back whole when the process goes, far sooner than the graphics driver
// and the sound library take them apart piece by piece.
[[noreturn]] void endProcess(int status) {
    std::cout.flush();
    std::cerr.flush();
    std::clog.flush();
    std::fflush(nullptr);
    std::_Exit(status);
}

}  // namespace

int runWindow(const GameOptions& options) {
    auto gameRuntime = std::make_unique<Runtime>();
    Runtime& runtime = *gameRuntime;
    WindowOptions window;
    window.setUp = [&runtime, &options] { setUpGame(runtime, options); };
    window.dataDir = options.dataDir ? *options.dataDir : defaultDataDir();
    window.screenshotsAt = options.screenshotsAt;
    window.quitAfter = options.quitAfter;
    window.stats = options.stats;
    window.shadows = options.shadows;
    // A screen size asked for is the window's size too.
    if (options.screenWidth && options.screenHeight) {
        window.width = *options.screenWidth;
        window.height = *options.screenHeight;
    }
    window.boot = [&runtime] { runtime.loadSceneNow(*runtime.sceneInfo(scenes::kStartupIndex)); };
    window.reloadScreens = [&runtime] { reloadScreens(runtime); };
    if (options.script) window.script = windowScript(runtime, *options.script);
    try {
        GameWindow game(runtime, window);
        const int status = game.run();
        // The game ends as it always does (its scenes taken down, its
        // services stopped, its settings saved); the window is not drawn
        // again, and is left to the system.
        gameRuntime.reset();
        if (kWindowTakenDown) return status;
        endProcess(status);
    } catch (const NoWindow& e) {
        std::cerr << "busrun: " << e.what() << '\n';
        return 3;
    }
}

}  // namespace busrun
