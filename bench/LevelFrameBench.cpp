// The level scene at rest and its physics: one frame of an idle level (the
// bus waits at its start marker with the driving screen up) and one physics
// step of the real town with the bus, its traffic, stoppers and stops.

#include <benchmark/benchmark.h>

#include "BenchGame.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

using busrun::bench::BenchGame;

void BM_IdleLevelFrame(benchmark::State& state) {
    BenchGame game({"play 5", "frames 10", "click levelDescriptionPanel/OK", "frames 10"});
    for (auto _ : state) game.runtime.frame(busrun::ScenarioRunner::kFrameSeconds);
}
BENCHMARK(BM_IdleLevelFrame);

void BM_LevelPhysicsStep(benchmark::State& state) {
    BenchGame game({"play 2", "frames 10", "click levelDescriptionPanel/OK", "click engineButton", "run 3",
                    "drive throttle=0.5"});
    auto& physics = game.runtime.physics();
    for (auto _ : state) physics.step(game.runtime.time().fixedDeltaTime);
    state.counters["bodies"] = static_cast<double>(physics.bodyCount());
    state.counters["colliders"] = static_cast<double>(physics.colliderCount());
}
BENCHMARK(BM_LevelPhysicsStep);

}  // namespace
