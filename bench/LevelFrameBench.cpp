// One frame of an idle level scene: the bus waits at its start marker with
// the driving screen up and nothing to do.

#include <benchmark/benchmark.h>

#include <sstream>

#include "app/GameOptions.h"
#include "app/ScenarioRunner.h"
#include "platform/Runtime.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

void BM_IdleLevelFrame(benchmark::State& state) {
    busrun::Runtime runtime;
    busrun::GameOptions options;
    options.headless = true;
    options.settingsInMemory = true;
    busrun::setUpGame(runtime, options);
    // Settings stay in memory: the frame, not the disk, is measured.
    std::ostringstream out, err;
    busrun::ScenarioRunner runner(runtime, out, err);
    runner.execute("play 5");
    runner.execute("frames 10");
    runner.execute("click levelDescriptionPanel/OK");
    runner.execute("frames 10");
    for (auto _ : state) runtime.frame(busrun::ScenarioRunner::kFrameSeconds);
    state.counters["objects"] = static_cast<double>(runtime.activeScene()->roots().size());
}
BENCHMARK(BM_IdleLevelFrame);

}  // namespace

namespace {

// One physics step of the real level scene: the bus in the town with its
// traffic, stoppers and stops.
void BM_LevelPhysicsStep(benchmark::State& state) {
    busrun::Runtime runtime;
    busrun::GameOptions options;
    options.headless = true;
    options.settingsInMemory = true;
    busrun::setUpGame(runtime, options);
    std::ostringstream out, err;
    busrun::ScenarioRunner runner(runtime, out, err);
    for (const char* line : {"play 2", "frames 10", "click levelDescriptionPanel/OK", "click engineButton", "run 3",
                             "drive throttle=0.5"})
        runner.execute(line);
    for (auto _ : state) runtime.physics().step(runtime.time().fixedDeltaTime);
    state.counters["bodies"] = static_cast<double>(runtime.physics().bodyCount());
    state.counters["colliders"] = static_cast<double>(runtime.physics().colliderCount());
}
BENCHMARK(BM_LevelPhysicsStep);

}  // namespace
