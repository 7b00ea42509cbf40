// The town on its own: building it from its file (roads, land, water,
// buildings, trees, traffic and crossings) into a loaded level scene, and
// reading its road graph, which route checks do without building anything.

#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include "BenchGame.h"
#include "platform/Object.h"
#include "platform/physics/PhysicsWorld.h"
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

// Where the towns of a level stand: side by side along x, each far enough
// from the last that their roads, buildings and traffic never overlap (the
// town's file spans some 1200 m east to west), or all in one place.
enum class Layout { SideBySide, Stacked };
constexpr float kTownSpacing = 1500;  // metres

void buildTowns(busrun::Object& into, const nlohmann::json& town, int count, Layout layout) {
    for (int i = 0; i < count; ++i) {
        busrun::Object& place = into.createChild("Town");
        if (layout == Layout::SideBySide) place.transform().setLocalPosition({kTownSpacing * static_cast<float>(i), 0, 0});
        busrun::scenes::buildTown(place, town);
    }
}

// Towns built into the level and all torn down again: the cost per town
// should not grow with the number of towns.
void townsBuiltAndTornDown(benchmark::State& state, Layout layout) {
    BenchGame game({"play 2", "frames 2"});
    const nlohmann::json town = busrun::assets::loadJson(busrun::scenes::kTownFile);
    busrun::Object& world = game.runner.resolve("World");
    const auto towns = static_cast<int>(state.range(0));
    for (auto _ : state) {
        busrun::Object& scratch = world.createChild("ScratchTowns");
        buildTowns(scratch, town, towns, layout);
        // The physics world takes the new shapes in at this frame's step.
        game.runtime.frame(busrun::ScenarioRunner::kFrameSeconds);
        game.runtime.destroy(scratch);
        game.runtime.frame(busrun::ScenarioRunner::kFrameSeconds);
    }
    state.counters["towns"] = towns;
}

void BM_TownsBuiltAndTornDown(benchmark::State& state) { townsBuiltAndTornDown(state, Layout::SideBySide); }
BENCHMARK(BM_TownsBuiltAndTornDown)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);

// The worst case: every town in the same place, so that each town's walls,
// traffic and volumes overlap those of all the others.
void BM_TownsStackedBuiltAndTornDown(benchmark::State& state) { townsBuiltAndTornDown(state, Layout::Stacked); }
BENCHMARK(BM_TownsStackedBuiltAndTornDown)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);

// The teardown alone: the towns are built and taken into the physics world
// untimed, then destroyed, and the frame that frees them is timed.
void townsTornDown(benchmark::State& state, Layout layout) {
    BenchGame game({"play 2", "frames 2"});
    const nlohmann::json town = busrun::assets::loadJson(busrun::scenes::kTownFile);
    busrun::Object& world = game.runner.resolve("World");
    const auto towns = static_cast<int>(state.range(0));
    std::size_t bodies = 0, colliders = 0;
    int pairs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        busrun::Object& scratch = world.createChild("ScratchTowns");
        buildTowns(scratch, town, towns, layout);
        game.runtime.frame(busrun::ScenarioRunner::kFrameSeconds);
        bodies = game.runtime.physics().bodyCount();
        colliders = game.runtime.physics().colliderCount();
        pairs = game.runtime.physics().dynamicsWorld().getPairCache()->getNumOverlappingPairs();
        state.ResumeTiming();
        game.runtime.destroy(scratch);
        game.runtime.frame(busrun::ScenarioRunner::kFrameSeconds);
    }
    state.counters["towns"] = towns;
    // What the world held as the teardown began.
    state.counters["bodies"] = static_cast<double>(bodies);
    state.counters["colliders"] = static_cast<double>(colliders);
    state.counters["pairs"] = pairs;
}

void BM_TownsTornDown(benchmark::State& state) { townsTornDown(state, Layout::SideBySide); }
BENCHMARK(BM_TownsTornDown)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);

void BM_TownsStackedTornDown(benchmark::State& state) { townsTornDown(state, Layout::Stacked); }
BENCHMARK(BM_TownsStackedTornDown)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);

void BM_RoadGraphRead(benchmark::State& state) {
    const nlohmann::json town = busrun::assets::loadJson(busrun::scenes::kTownFile);
    for (auto _ : state) benchmark::DoNotOptimize(busrun::scenes::RoadGraph::read(town));
}
BENCHMARK(BM_RoadGraphRead);

}  // namespace
