// Bus Run: the game's entry point.

#include <fstream>
#include <iostream>

#include "app/GameOptions.h"
#include "app/ScenarioRunner.h"
#include "frontend/GameWindow.h"
#include "platform/Runtime.h"

namespace {

int runHeadless(const busrun::GameOptions& options) {
    busrun::Runtime runtime;
    busrun::setUpGame(runtime, options);
    busrun::ScenarioRunner runner(runtime, std::cout, std::cerr);
    if (!options.script || *options.script == "-") return runner.run(std::cin);
    std::ifstream script(*options.script);
    if (!script) {
        std::cerr << "busrun: cannot open script " << *options.script << '\n';
        return busrun::ScenarioRunner::kScriptError;
    }
    const int status = runner.run(script);
    runtime.settings().save();
    return status;
}

int runWindow(const busrun::GameOptions& options) {
    busrun::Runtime runtime;
    busrun::setUpGame(runtime, options);
    busrun::WindowOptions window;
    window.dataDir = options.dataDir ? *options.dataDir : busrun::defaultDataDir();
    window.screenshotsAt = options.screenshotsAt;
    window.quitAfter = options.quitAfter;
    window.script = options.script;
    window.stats = options.stats;
    try {
        busrun::GameWindow game(runtime, window);
        return game.run();
    } catch (const busrun::NoWindow& e) {
        std::cerr << "busrun: " << e.what() << '\n';
        return 3;
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    const auto options = busrun::parseCommandLine(argc, argv, error);
    if (!options) {
        std::cerr << "busrun: " << error << '\n' << busrun::usage();
        return 2;
    }
    if (options->help) {
        std::cout << busrun::usage();
        return 0;
    }
    try {
        return options->headless ? runHeadless(*options) : runWindow(*options);
    } catch (const std::exception& e) {
        std::cerr << "busrun: " << e.what() << '\n';
        return 2;
    }
}
