// Bus Run: the game's entry point.

#include <fstream>
#include <iostream>

#include "app/GameOptions.h"
#include "app/ScenarioRunner.h"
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
    if (!options->headless) {
        std::cerr << "busrun: the game window is not part of this build yet.\n"
                     "Try the headless demo:  busrun --headless --script assets/demo/drive-through.txt\n";
        return 2;
    }
    try {
        return runHeadless(*options);
    } catch (const std::exception& e) {
        std::cerr << "busrun: " << e.what() << '\n';
        return 2;
    }
}
