// The town on its own: building it from its file (roads, land, water,
// buildings, trees, traffic and crossings) into a loaded level scene, and
// reading its road graph, which route checks do without building anything.

#include <benchmark/benchmark.h>

#include "BenchGame.h"
#include "platform/Object.h"
#include "scenes/Assets.h"
#include "scenes/RoadGraph.h"
#include "scenes/TownBuilder.h"

namespace {

using busrun::bench::BenchGame;

void BM_TownBuild(benchmark::State& state) {
    BenchGame game({"play 2", "frames 2"});
    const nlohmann::json town = busrun::assets::loadJson(busrun::scenes::kTownFile);
    busrun::Object& world = game.runner.resolve("World");
    std::size_t objects = 0;
    for (auto _ : state) {
        busrun::Object& scratch = world.createChild("ScratchTown");
        busrun::Object& built = busrun::scenes::buildTown(scratch, town);
        state.PauseTiming();
        objects = 0;
        std::vector<const busrun::Object*> todo{&built};
        while (!todo.empty()) {
            const busrun::Object* o = todo.back();
            todo.pop_back();
            ++objects;
            for (std::size_t k = 0; k < o->childCount(); ++k) todo.push_back(o->child(k));
        }
        game.runtime.destroy(scratch);
        game.runtime.frame(busrun::ScenarioRunner::kFrameSeconds);
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_TownBuild)->Unit(benchmark::kMillisecond);

// Towns built side by side into the level and all torn down again: the
// cost per town should not grow with the number of towns.
void BM_TownsBuiltAndTornDown(benchmark::State& state) {
    BenchGame game({"play 2", "frames 2"});
    const nlohmann::json town = busrun::assets::loadJson(busrun::scenes::kTownFile);
    busrun::Object& world = game.runner.resolve("World");
    const auto towns = static_cast<int>(state.range(0));
    for (auto _ : state) {
        busrun::Object& scratch = world.createChild("ScratchTowns");
        for (int i = 0; i < towns; ++i) busrun::scenes::buildTown(scratch.createChild("Town"), town);
        game.runtime.destroy(scratch);
        game.runtime.frame(busrun::ScenarioRunner::kFrameSeconds);
    }
    state.counters["towns"] = towns;
}
BENCHMARK(BM_TownsBuiltAndTornDown)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);

// The teardown alone: the towns are built and taken into the physics world
// untimed, then destroyed, and the frame that frees them is timed.
void BM_TownsTornDown(benchmark::State& state) {
    BenchGame game({"play 2", "frames 2"});
    const nlohmann::json town = busrun::assets::loadJson(busrun::scenes::kTownFile);
    busrun::Object& world = game.runner.resolve("World");
    const auto towns = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        busrun::Object& scratch = world.createChild("ScratchTowns");
        for (int i = 0; i < towns; ++i) busrun::scenes::buildTown(scratch.createChild("Town"), town);
        // The physics world takes the new shapes in at the next step.
        game.runtime.frame(busrun::ScenarioRunner::kFrameSeconds);
        state.ResumeTiming();
        game.runtime.destroy(scratch);
        game.runtime.frame(busrun::ScenarioRunner::kFrameSeconds);
    }
    state.counters["towns"] = towns;
}
BENCHMARK(BM_TownsTornDown)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);

void BM_RoadGraphRead(benchmark::State& state) {
    const nlohmann::json town = busrun::assets::loadJson(busrun::scenes::kTownFile);
    for (auto _ : state) benchmark::DoNotOptimize(busrun::scenes::RoadGraph::read(town));
}
BENCHMARK(BM_RoadGraphRead);

}  // namespace
