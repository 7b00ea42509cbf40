// How the physics step grows with what a level holds: kinematic traffic
// cars driving about a resting bus, and static colliders the traffic never
// meets. Each step moves every car a little first, as the traffic does
// between two steps, so the world has moving bodies to sort out.

#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/Object.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace {

using namespace busrun;

constexpr float kStep = 0.02f;
constexpr float kCarSpeed = 10;       // metres per second
constexpr float kLaneSpacing = 8;     // metres between lanes
constexpr float kCarSpacing = 12;     // metres between cars in a lane
constexpr int kCarsPerLane = 20;
constexpr float kStaticSpacing = 6;   // metres between static boxes of the grid
constexpr int kStopVolumes = 20;      // trigger volumes along the lanes

struct Street {
    Runtime runtime;
    std::vector<Object*> cars;

    Street(int carCount, int staticCount) {
        runtime.registerScene({"Street", 0, {}, [&](Scene& s) { build(s, carCount, staticCount); }});
        runtime.loadSceneNow(*runtime.sceneInfo("Street"));
        runtime.physics().step(kStep);
    }

    void build(Scene& s, int carCount, int staticCount) {
        auto& ground = s.create("Ground").add<Collider>();
        ground.kind = Collider::Kind::Ground;
        ground.size = {4000, 0, 4000};
        // The bus, resting on the ground, with a few parts as a real one has.
        Object& bus = s.create("Bus");
        bus.transform().setPosition({0, 1.5f, -20});
        bus.add<Rigidbody>().mass = 12000;
        for (int k = 0; k < 3; ++k) {
            Object& part = bus.createChild("Part");
            part.transform().setLocalPosition({0, 0, -4.0f + 4.0f * static_cast<float>(k)});
            part.add<Collider>().size = {2.5f, 3, 4};
        }
        // Static boxes in a grid far off to one side.
        const int side = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(staticCount)))));
        for (int i = 0; i < staticCount; ++i) {
            Object& o = s.create("Static");
            o.transform().setPosition({-100 - kStaticSpacing * static_cast<float>(i % side), 2, kStaticSpacing * static_cast<float>(i / side)});
            o.add<Collider>().size = {3, 4, 3};
        }
        for (int i = 0; i < carCount; ++i) {
            Object& car = s.create("Car");
            car.transform().setPosition({kLaneSpacing * static_cast<float>(i / kCarsPerLane), 0.8f,
                                         kCarSpacing * static_cast<float>(i % kCarsPerLane)});
            car.add<Collider>().size = {1.8f, 1.5f, 4.2f};
            car.add<Rigidbody>().setKinematic(true);
            cars.push_back(&car);
        }
        for (int i = 0; i < kStopVolumes; ++i) {
            Object& o = s.create("Stop");
            o.transform().setPosition({kLaneSpacing * static_cast<float>(i % 4), 1, 50.0f * static_cast<float>(i / 4)});
            auto& c = o.add<Collider>();
            c.isTrigger = true;
            c.size = {4, 2, 6};
        }
    }

    // Every car a step's drive on along its lane, back to the lane's start
    // at its end.
    void driveCars() {
        const float laneLength = kCarSpacing * kCarsPerLane;
        for (Object* car : cars) {
            Vec3 at = car->transform().position();
            at.z += kCarSpeed * kStep;
            if (at.z > laneLength) at.z -= laneLength;
            car->transform().setPosition(at);
        }
    }

    void step() {
        driveCars();
        runtime.physics().step(kStep);
    }
};

void BM_PhysicsStepWithTraffic(benchmark::State& state) {
    Street street(static_cast<int>(state.range(0)), 0);
    for (auto _ : state) street.step();
    state.counters["cars"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_PhysicsStepWithTraffic)->Arg(0)->Arg(30)->Arg(100)->Arg(300)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStepWithStaticColliders(benchmark::State& state) {
    constexpr int kCars = 30;
    Street street(kCars, static_cast<int>(state.range(0)));
    for (auto _ : state) street.step();
    state.counters["static"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_PhysicsStepWithStaticColliders)->Arg(0)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
