// One physics step of a bus driving round in a town: the bus on its raycast
// wheels, 30 kinematic traffic cars moved every step and 200 static
// buildings. Each iteration is one frame at the fixed step, so one step.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/Runtime.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"

namespace {

using namespace busrun;

// Serves as both the frame length and the fixed physics step. The two must stay equal: a frame
// twice as long as the step would hold two steps, and the figure would no longer be the cost of
// one.
constexpr float kStep = 1.0f / 60.0f;
constexpr int kTrafficCars = 30;
constexpr int kBuildingsPerSide = 10;  // a grid of 10 x 10 on each side of the town
constexpr float kTrafficSpeed = 12;     // m/s
constexpr float kLaneLength = 400;      // m, the cars wrap round

void addBox(Scene& s, Vec3 at, Vec3 size) {
    Object& o = s.create("Building");
    o.transform().setPosition(at);
    o.add<Collider>().size = size;
}

// Cars start 13 m apart along x and take the lanes z = 80, 84 and 88 in turn, so neighbours in one
// lane are 39 m apart. Car 29 starts at -200 + 377 = 177, still short of the wrap at 200.
Object& addCar(Scene& s, int i) {
    Object& o = s.create("Car");
    const auto n = static_cast<float>(i);
    const auto lane = static_cast<float>(i % 3);
    o.transform().setPosition({-kLaneLength / 2 + 13.0f * n, 0.8f, 80.0f + 4.0f * lane});
    o.add<Rigidbody>().setKinematic(true);
    o.add<Collider>().size = {1.8f, 1.5f, 4.2f};
    return o;
}

VehicleController& addBus(Scene& s) {
    Object& o = s.create("Bus");
    o.transform().setPosition({0, 0.05f, 0});
    auto& rb = o.add<Rigidbody>();
    rb.mass = 12000;
    // The centre of mass lies well below the middle of the box (0.9 m against 1.65), which helps
    // the bus stay upright in its steady turn.
    rb.centerOfMass = {0, 0.9f, 0};
    auto& box = o.add<Collider>();
    box.size = {2.5f, 2.6f, 12};
    box.center = {0, 1.65f, 0};
    return o.add<VehicleController>();
}

struct Town {
    Runtime runtime;
    VehicleController* bus = nullptr;
    std::vector<Object*> cars;

    explicit Town(bool withTraffic) {
        // The callback fills in bus and cars, so the scene must be loaded before either is used.
        // It holds withTraffic by reference and may therefore run only while this constructor
        // does.
        runtime.registerScene({"Town", 0, {}, [&](Scene& s) {
            auto& ground = s.create("Ground").add<Collider>();
            ground.kind = Collider::Kind::Ground;
            ground.size = {1000, 0, 1000};
            bus = &addBus(s);
            if (!withTraffic) return;
            for (int side : {-1, 1})
                for (int i = 0; i < kBuildingsPerSide * kBuildingsPerSide; ++i)
                    addBox(s, {-150.0f + 30.0f * static_cast<float>(i % kBuildingsPerSide), 6,
                               static_cast<float>(side) * (150.0f + 25.0f * static_cast<float>(i / kBuildingsPerSide))},
                           {12, 12, 12});
            for (int i = 0; i < kTrafficCars; ++i) cars.push_back(&addCar(s, i));
        }});
        runtime.loadSceneNow(*runtime.sceneInfo("Town"));
        runtime.time().fixedDeltaTime = kStep;
        bus->startEngine();
        for (int i = 0; i < 150; ++i) runtime.frame(kStep);  // settled, engine running
        bus->input = {.throttle = 0.4f, .steer = 1};          // round and round
        // Five more simulated seconds, now with the traffic moving, so that timing starts with the
        // bus already turning.
        for (int i = 0; i < 300; ++i) step();
    }

    void step() {
        for (Object* car : cars) {
            Vec3 p = car->transform().position();
            p.x += kTrafficSpeed * kStep;
            // Taking off the lane length, rather than going back to the start, keeps the overshoot
            // and so the gaps between cars: at 0.2 m a step, 200.1 becomes -199.9.
            if (p.x > kLaneLength / 2) p.x -= kLaneLength;
            car->transform().setPosition(p);
        }
        runtime.frame(kStep);
    }
};

// Ground and bus only: the difference from the run in town is what traffic and buildings add.
void BM_VehicleStepAlone(benchmark::State& state) {
    Town town(false);
    for (auto _ : state) town.step();
    state.counters["kmh"] = town.bus->speedKmh();
}
BENCHMARK(BM_VehicleStepAlone);

void BM_VehicleStepInTown(benchmark::State& state) {
    Town town(true);
    for (auto _ : state) town.step();
    state.counters["kmh"] = town.bus->speedKmh();
    state.counters["bodies"] = static_cast<double>(town.runtime.physics().bodyCount());
    state.counters["colliders"] = static_cast<double>(town.runtime.physics().colliderCount());
}
BENCHMARK(BM_VehicleStepInTown);

}  // namespace
