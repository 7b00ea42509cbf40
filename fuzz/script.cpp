// Scenario scripts read and run by the scenario runner in a fresh game.
// Commands that only make the game's time pass (run, frames, drive,
// autopilot) are held to a few frames so that one input stays quick, and
// the screenshot command writes nothing.

#include <sstream>

#include "app/GameOptions.h"
#include "app/ScenarioRunner.h"
#include "fuzz/FuzzSupport.h"
#include "platform/Runtime.h"

namespace {
// Lines starting so are cut down to the command alone.
bool slow(const std::string& line) {
    for (const char* command : {"run", "frames", "drive", "autopilot", "screenshot", "launch"})
        if (line.rfind(command, 0) == 0) return true;
    return false;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace busrun;
    std::istringstream in(fuzz::text(data, size));
    std::string script;
    for (std::string line; std::getline(in, line);) script += (slow(line) ? "frames 2" : line) + "\n";
    GameOptions options;
    options.headless = true;
    options.settingsInMemory = true;
    Runtime runtime;
    setUpGame(runtime, options);
    std::ostringstream out, err;
    ScenarioRunner runner(runtime, out, err);
    std::istringstream lines(script);
    runner.run(lines);
    return 0;
}
