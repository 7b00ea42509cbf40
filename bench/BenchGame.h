#pragma once
// A game for a benchmark: headless, settings in memory, brought to the
// moment to measure by scenario commands.

#include <initializer_list>
#include <sstream>

#include "app/GameOptions.h"
#include "app/ScenarioRunner.h"
#include "platform/Runtime.h"

namespace busrun::bench {

struct BenchGame {
    Runtime runtime;
    std::ostringstream out, err;
    ScenarioRunner runner{runtime, out, err};

    explicit BenchGame(std::initializer_list<const char*> setUp) {
        GameOptions options;
        options.headless = true;
        options.settingsInMemory = true;
        setUpGame(runtime, options);
        for (const char* line : setUp) runner.execute(line);
    }
};

}  // namespace busrun::bench
