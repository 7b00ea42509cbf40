// How fast the headless game simulates a drive: the autopilot takes the bus
// of level 2 from its start marker to the first stop and on, with traffic.
// The figure that matters is simulated seconds per wall second.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "BenchGame.h"

namespace {

using busrun::bench::BenchGame;

constexpr double kDriveSeconds = 60;

void BM_AutopilotDrive(benchmark::State& state) {
    double simulated = 0, wall = 0;
    for (auto _ : state) {
        state.PauseTiming();
        BenchGame game({"play 2", "frames 2", "click levelDescriptionPanel/OK", "frames 1", "click engineButton",
                        "run 2.5", "autopilot on"});
        state.ResumeTiming();
        const auto begin = std::chrono::steady_clock::now();
        game.runner.execute("run " + std::to_string(kDriveSeconds));
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        simulated += kDriveSeconds;
    }
    state.counters["sim_s_per_wall_s"] = simulated / wall;
}
BENCHMARK(BM_AutopilotDrive)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
