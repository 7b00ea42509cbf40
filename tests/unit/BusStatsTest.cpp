// The store's buses drive as their stats say: each is held at its listed
// top speed, and the stronger its engine the faster it pulls away. Every
// bus is built as the level builds it and driven on a long flat road.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FlatGround.h"
#include "platform/Runtime.h"
#include "platform/vehicle/VehicleController.h"
#include "scenes/Assets.h"
#include "scenes/BusBuilder.h"
#include "scenes/BusStats.h"

namespace busrun {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kRoadMetres = 10000;
constexpr double kSettleSeconds = 2;
constexpr double kEngineSeconds = 2.1;
constexpr double kFullThrottleSeconds = 90;  // long enough for the fastest bus to reach its top speed
constexpr float kBelowTopKmh = 3;            // how far short of its top speed a bus may settle
constexpr float kAboveTopKmh = 0.5f;         // what it may ever show above it
constexpr float kPullAwayKmh = 50;           // every bus reaches this

struct Drive {
    float fastestKmh = 0;
    float finalKmh = 0;
    double secondsToPullAway = -1;
};

class BusDrive : public ::testing::Test {
protected:
    Runtime runtime;
    Scene* scene = nullptr;
    const nlohmann::json models = assets::loadJson("levels/gameplay.json");
    const std::vector<scenes::BusStats> stats = scenes::loadBusStats();

    void SetUp() override { scene = &testing::loadFlatGround(runtime, "Road", kRoadMetres, kFrame); }

    void run(double seconds) {
        for (long i = 0; i < std::lround(seconds * 60); ++i) runtime.frame(kFrame);
    }

    // Bus k of the level, from a standstill at full throttle.
    Drive fullThrottle(std::size_t k) {
        Object& root = scene->create("Buses");
        Object& bus = scenes::buildBus(root, models.at("buses").at(k), "bus " + std::to_string(k), stats[k]);
        bus.transform().setPosition({0, 0.05f, -4000});
        bus.setActive(true);
        auto* vehicle = bus.get<VehicleController>();
        run(kSettleSeconds);
        vehicle->startEngine();
        run(kEngineSeconds);
        vehicle->input = {.throttle = 1};
        Drive d;
        for (long i = 0; i < std::lround(kFullThrottleSeconds * 60); ++i) {
            runtime.frame(kFrame);
            d.fastestKmh = std::max(d.fastestKmh, vehicle->speedKmh());
            if (d.secondsToPullAway < 0 && vehicle->speedKmh() >= kPullAwayKmh) d.secondsToPullAway = i * kFrame;
        }
        d.finalKmh = vehicle->speedKmh();
        runtime.destroy(root);
        runtime.frame(kFrame);
        return d;
    }
};

TEST_F(BusDrive, TheStoreListsAStatsEntryForEveryBusOfTheLevel) {
    EXPECT_EQ(stats.size(), models.at("buses").size());
}

// The slowest and the fastest bus of the store: each ends at its own top
// speed, never above it.
TEST_F(BusDrive, FullThrottleEndsAtTheListedTopSpeedAndNeverAbove) {
    const auto by = [](const scenes::BusStats& a, const scenes::BusStats& b) { return a.topSpeedKmh < b.topSpeedKmh; };
    const auto slowest = static_cast<std::size_t>(std::min_element(stats.begin(), stats.end(), by) - stats.begin());
    const auto fastest = static_cast<std::size_t>(std::max_element(stats.begin(), stats.end(), by) - stats.begin());
    ASSERT_LT(stats[slowest].topSpeedKmh + 20, stats[fastest].topSpeedKmh) << "two buses that differ";
    for (std::size_t k : {slowest, fastest}) {
        SCOPED_TRACE("bus " + std::to_string(k));
        const Drive d = fullThrottle(k);
        RecordProperty("bus" + std::to_string(k) + "Kmh", std::to_string(d.finalKmh));
        EXPECT_GT(d.finalKmh, stats[k].topSpeedKmh - kBelowTopKmh);
        EXPECT_LT(d.fastestKmh, stats[k].topSpeedKmh + kAboveTopKmh);
    }
}

// Every bus reaches its top speed, and of two buses the one with the more
// powerful engine reaches 50 km/h first.
TEST_F(BusDrive, EveryBusReachesItsTopSpeedAndMorePowerPullsAwayFaster) {
    std::vector<Drive> drives;
    for (std::size_t k = 0; k < stats.size(); ++k) {
        drives.push_back(fullThrottle(k));
        EXPECT_GT(drives.back().finalKmh, stats[k].topSpeedKmh - kBelowTopKmh) << "bus " << k;
        EXPECT_LT(drives.back().fastestKmh, stats[k].topSpeedKmh + kAboveTopKmh) << "bus " << k;
        ASSERT_GT(drives.back().secondsToPullAway, 0) << "bus " << k;
    }
    for (std::size_t a = 0; a < stats.size(); ++a)
        for (std::size_t b = 0; b < stats.size(); ++b)
            if (stats[a].powerKw > stats[b].powerKw) {
                EXPECT_LT(drives[a].secondsToPullAway, drives[b].secondsToPullAway) << "bus " << a << " against bus " << b;
            }
}

}  // namespace
}  // namespace busrun
