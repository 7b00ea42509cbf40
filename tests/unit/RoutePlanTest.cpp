// The plan of the 30 levels' routes (assets/levels/route_plan.json) against
// the town and the game: each route starts where its level puts the bus,
// keeps to the roads without turning back, passes its stops in order and
// ends at the final one; the campaign grows longer; fuel lasts from pump
// to pump; the timed levels can be finished in their countdowns by a
// careful driver with time to spare, but not in half of it; and the
// careful driver's speed the plan assumes is what the autopilot achieves.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameSession.h"
#include "level/Autopilot.h"
#include "level/LevelRoute.h"
#include "platform/vehicle/VehicleController.h"
#include "scenes/Assets.h"
#include "scenes/RoadGraph.h"
#include "scenes/TownBuilder.h"

namespace busrun {
namespace {

using nlohmann::json;
using scenes::RoadGraph;

constexpr int kLevelCount = 30;
constexpr int kFirstTimedLevel = 21;
// Seconds on the clock of levels 21 to 30.
constexpr std::array<float, 10> kCountdownSeconds{500, 480, 500, 510, 560, 565, 300, 480, 504, 450};
constexpr float kSpareShare = 0.2f;     // a careful drive leaves a fifth of the countdown
constexpr float kEngineStartSeconds = 2.5f;
constexpr float kPassengerStopSeconds = 13;  // the stop holds the bus while people board
constexpr float kFinalStopSeconds = 8;       // from arriving to the level's end
constexpr float kDrainPerSecond = 0.0035173518f;  // the faster of the story drains
constexpr float kRefillPerSecond = 0.025f;
constexpr float kTankSharePerStretch = 0.8f;  // a fifth of the tank left at each pump and at the end
constexpr float kBusHalfWidth = 1.0f;  // kept in from the road's sides, on the bends' chords too
constexpr float kSharpestTurnDegrees = 100;  // no turning back on a street
constexpr float kStopsApart = 40;
constexpr float kPastFinalStop = 25;  // the route runs on a little after the final stop
constexpr float kOnPoint = 0.01f;
constexpr float kBusHalfLength = 6;

Vec3 at(const json& pair) { return {pair[0].get<float>(), 0, pair[1].get<float>()}; }

std::vector<Vec3> points(const json& list) {
    std::vector<Vec3> out;
    for (const json& p : list) out.push_back(at(p));
    return out;
}

// Metres along the route to each of its points.
std::vector<float> marks(const std::vector<Vec3>& route) {
    std::vector<float> m{0};
    for (std::size_t i = 1; i < route.size(); ++i) m.push_back(m.back() + distance(route[i - 1], route[i]));
    return m;
}

// Metres along the route to the route point at `spot`, or -1.
float along(const std::vector<Vec3>& route, Vec3 spot) {
    const std::vector<float> m = marks(route);
    for (std::size_t i = 0; i < route.size(); ++i)
        if (distance(route[i], spot) < kOnPoint) return m[i];
    return -1;
}

class RoutePlan : public testing::Test {
protected:
    RoutePlan()
        : plan_(assets::loadJson("levels/route_plan.json")), town_(assets::loadJson(scenes::kTownFile)), graph_(RoadGraph::read(town_)) {}

    const json& level(int n) const { return plan_.at("levels").at(static_cast<std::size_t>(n - 1)); }
    float carefulMs() const { return plan_.at("carefulSpeedKmh").get<float>() / 3.6f; }

    // The seconds a careful driver takes: the drive, the stops, and topping
    // up at each pump what the stretch before it burnt.
    float estimatedSeconds(const json& l) const {
        const std::vector<Vec3> route = points(l.at("route"));
        float seconds = kEngineStartSeconds + l.at("length").get<float>() / carefulMs();
        seconds += kPassengerStopSeconds * static_cast<float>(l.at("stops").size() - 1) + kFinalStopSeconds;
        float from = 0;
        for (const json& pump : l.at("refuelPoints")) {
            const float here = along(route, at(pump));
            seconds += (here - from) / carefulMs() * kDrainPerSecond / kRefillPerSecond;
            from = here;
        }
        return seconds;
    }

    json plan_;
    json town_;
    RoadGraph graph_;
};

TEST_F(RoutePlan, HoldsEveryLevelInOrder) {
    ASSERT_EQ(plan_.at("levels").size(), static_cast<std::size_t>(kLevelCount));
    for (int n = 1; n <= kLevelCount; ++n) EXPECT_EQ(level(n).at("level").get<int>(), n);
}

// Each level is played and the bus looked at where the level put it.
TEST_F(RoutePlan, EachRouteStartsWhereItsLevelPutsTheBusAndLeavesTheWayItFaces) {
    const json starts = assets::loadJson("levels/gameplay.json");
    for (int n = 1; n <= kLevelCount; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        const json& l = level(n);
        const std::vector<Vec3> route = points(l.at("route"));
        ASSERT_GE(route.size(), 2u);
        testkit::GameSession game;
        game.run("play " + std::to_string(n) + " story bus=0");
        game.frames(1);
        const Object& bus = *game.runtime().findWithTag("Player");
        const Vec3 p = bus.transform().position();
        EXPECT_LT(distance({p.x, 0, p.z}, route[0]), 0.5f);
        const Vec3 first = (route[1] - route[0]) * (1.0f / distance(route[0], route[1]));
        EXPECT_GT(dot(bus.transform().forward(), first), 0.99f);
        // The plan names the markers as the level table does.
        const json& from = l.at("positionFrom");
        const json& start = from.is_null() ? starts.at("busPlacement") : starts.at("startMarkers").at(from.get<std::size_t>());
        EXPECT_LT(distance({start["position"][0].get<float>(), 0, start["position"][2].get<float>()}, route[0]), 0.01f);
    }
}

TEST_F(RoutePlan, RoutesKeepToTheRoadsWithoutTurningBackAlongTheStreetsTheyName) {
    for (int n = 1; n <= kLevelCount; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        const json& l = level(n);
        const std::vector<Vec3> route = points(l.at("route"));
        const auto off = graph_.firstOffRoad(route, kBusHalfWidth);
        EXPECT_FALSE(off) << "leaves the road at " << off->x << ", " << off->z;
        EXPECT_NEAR(l.at("length").get<float>(), scenes::drivingLength(route), 0.5f);
        for (std::size_t i = 1; i + 1 < route.size(); ++i) {
            const Vec3 in = route[i] - route[i - 1], out = route[i + 1] - route[i];
            const float turn = std::acos(std::clamp(dot(in, out) / (in.length() * out.length()), -1.0f, 1.0f)) * 57.29578f;
            EXPECT_LT(turn, kSharpestTurnDegrees) << "at route point " << i;
        }
        // The streets driven, in order, sampled every metre.
        std::vector<std::string> streets;
        for (std::size_t i = 0; i + 1 < route.size(); ++i) {
            const float length = distance(route[i], route[i + 1]);
            for (float s = 0; s <= length; s += 1) {
                const scenes::RoadSegment* seg = graph_.segmentAt(route[i] + (route[i + 1] - route[i]) * (s / length));
                if (seg && (streets.empty() || streets.back() != seg->street)) streets.push_back(seg->street);
            }
        }
        EXPECT_EQ(json(streets), l.at("streets"));
    }
}

// A traffic car waits at a stopper while the bus is in its way through the
// junction: the bus never stands there for a while, at a stop or a pump.
TEST_F(RoutePlan, NoStopOrPumpStandsInATrafficStoppersWay) {
    for (const json& stopper : town_.at("traffic").at("stoppers")) {
        SCOPED_TRACE(stopper.at("name").get<std::string>());
        const json& way = stopper.at("way");
        const Vec3 centre = at(way.at("at"));
        const float halfX = way.at("size")[0].get<float>() * 0.5f + kBusHalfLength;
        const float halfZ = way.at("size")[2].get<float>() * 0.5f + kBusHalfLength;
        for (int n = 1; n <= kLevelCount; ++n)
            for (const char* kind : {"stops", "refuelPoints"})
                for (const Vec3 spot : points(level(n).at(kind)))
                    EXPECT_FALSE(std::fabs(spot.x - centre.x) < halfX && std::fabs(spot.z - centre.z) < halfZ)
                        << "level " << n << ": " << kind << " at " << spot.x << ", " << spot.z;
    }
}

TEST_F(RoutePlan, StopsAndPumpsStandOnTheRouteBetweenJunctionsAndTheLastStopEndsIt) {
    for (int n = 1; n <= kLevelCount; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        const json& l = level(n);
        const std::vector<Vec3> route = points(l.at("route"));
        const std::vector<Vec3> stops = points(l.at("stops"));
        ASSERT_FALSE(stops.empty());
        float before = -kStopsApart;
        for (const Vec3 stop : stops) {
            const float here = along(route, stop);
            ASSERT_GE(here, 0) << "stop " << stop.x << ", " << stop.z << " is no route point";
            EXPECT_GE(here - before, kStopsApart) << "stops out of order or bunched";
            const scenes::RoadSegment* road = graph_.segmentAt(stop);
            ASSERT_NE(road, nullptr) << "a stop in a junction";
            EXPECT_FALSE(road->bridge) << "a stop on a bridge";
            before = here;
        }
        EXPECT_LE(scenes::drivingLength(route) - before, kPastFinalStop);
        for (const Vec3 pump : points(l.at("refuelPoints"))) {
            EXPECT_GT(along(route, pump), 0) << "pump " << pump.x << ", " << pump.z;
            const scenes::RoadSegment* road = graph_.segmentAt(pump);
            ASSERT_NE(road, nullptr) << "a pump in a junction";
            EXPECT_FALSE(road->bridge) << "a pump on a bridge";
            for (const Vec3 stop : stops) EXPECT_GT(distance(pump, stop), kStopsApart * 0.5f) << "a pump at a stop";
        }
    }
}

TEST_F(RoutePlan, TheCampaignGrowsLonger) {
    std::array<float, 3> decades{};
    for (int n = 1; n <= kLevelCount; ++n) decades[static_cast<std::size_t>((n - 1) / 10)] += level(n).at("length").get<float>();
    EXPECT_LT(decades[0], decades[1]);
    EXPECT_LT(decades[1], decades[2]);
    for (int early = 1; early <= 5; ++early)
        for (int late = kFirstTimedLevel; late <= kLevelCount; ++late)
            EXPECT_LT(level(early).at("length").get<float>(), level(late).at("length").get<float>()) << early << " and " << late;
}

TEST_F(RoutePlan, FuelLastsFromPumpToPumpWithAFifthToSpare) {
    for (int n = 1; n <= kLevelCount; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        const json& l = level(n);
        const std::vector<Vec3> route = points(l.at("route"));
        std::vector<float> pumps{0};
        for (const json& pump : l.at("refuelPoints")) pumps.push_back(along(route, at(pump)));
        pumps.push_back(l.at("length").get<float>());
        for (std::size_t k = 1; k < pumps.size(); ++k)
            EXPECT_LE((pumps[k] - pumps[k - 1]) / carefulMs() * kDrainPerSecond, kTankSharePerStretch) << "stretch " << k;
    }
}

TEST_F(RoutePlan, TimedLevelsFitTheirCountdownsWithTimeToSpareButNotInHalfOfIt) {
    for (int n = kFirstTimedLevel; n <= kLevelCount; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        const float countdown = kCountdownSeconds[static_cast<std::size_t>(n - kFirstTimedLevel)];
        const float seconds = estimatedSeconds(level(n));
        RecordProperty("level" + std::to_string(n) + "Seconds", std::to_string(seconds));
        EXPECT_LE(seconds * (1 + kSpareShare), countdown);
        EXPECT_GE(seconds, countdown * 0.5f);
    }
}

// The autopilot drives levels 1 to 3 like a careful player; on the move,
// stops and bends included, it keeps at least the plan's speed, and not so
// much more that the timed levels would take less than half their time.
TEST_F(RoutePlan, CarefulSpeedIsWhatTheAutopilotKeepsOnTheMove) {
    constexpr float kStep = 0.1f;
    constexpr float kLimitSeconds = 300;
    constexpr float kMostAbovePlan = 1.3f;
    constexpr float kStandingStillMetres = 0.05f;
    float metres = 0, moving = 0;
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        testkit::GameSession game;
        game.run("play " + std::to_string(n) + " story bus=0");
        game.frames(1);
        Object& bus = *game.runtime().findWithTag("Player");
        bus.get<VehicleController>()->startEngine();
        game.seconds(kEngineStartSeconds);
        Autopilot& pilot = *game.runner().resolve("World/Autopilot").get<Autopilot>();
        pilot.On();
        Vec3 last = bus.transform().position();
        for (float t = 0; t < kLimitSeconds && pilot.state != "finished"; t += kStep) {
            game.seconds(kStep);
            const Vec3 p = bus.transform().position();
            const float step = distance({p.x, 0, p.z}, {last.x, 0, last.z});
            metres += step;
            last = p;
            // A stop holds the bus while its passengers board: that is no
            // time on the move.
            if (pilot.state == "waiting") pilot.Release();
            else if (step > kStandingStillMetres) moving += kStep;
        }
        EXPECT_EQ(pilot.state, "finished");
    }
    const float averageMs = metres / moving;
    RecordProperty("autopilotKmh", std::to_string(averageMs * 3.6f));
    EXPECT_GE(averageMs, carefulMs());
    EXPECT_LE(averageMs, carefulMs() * kMostAbovePlan);
}


// A planned route as a level would carry it, driven by the autopilot: the
// highway's bends into the narrower avenues, the bridge and the stops. The
// bus keeps to the roads and close to the route and stops at every stop.
class AutopilotOnPlan : public RoutePlan, public testing::WithParamInterface<int> {};

TEST_P(AutopilotOnPlan, DrivesItOnTheRoadsThroughEveryStop) {
    constexpr float kStep = 0.5f;
    constexpr float kOffRoute = 3;  // metres; the bends' chords are cut a little
    const int n = GetParam();
    const json& l = level(n);
    testkit::GameSession game;
    game.run("play " + std::to_string(n) + " story bus=0");
    game.frames(1);
    auto& route = game.runner().resolve("levelsdata/#" + std::to_string(n - 1)).add<LevelRoute>();
    for (const Vec3 p : points(l.at("route"))) route.points.push_back({p.x, graph_.surfaceHeight(), p.z});
    const std::vector<Vec3> planned = points(l.at("route"));
    for (const Vec3 stop : points(l.at("stops"))) {
        for (std::size_t i = 0; i < planned.size(); ++i)
            if (distance(planned[i], stop) < kOnPoint) route.stopIndices.push_back(static_cast<int>(i));
    }
    ASSERT_EQ(route.stopIndices.size(), l.at("stops").size());
    // The bus does not hold back the traffic yet, so a car crossing its
    // path may shove it; what is checked here is the route itself.
    game.runner().resolve("Town/Traffic/Cars").setActive(false);
    Object& bus = *game.runtime().findWithTag("Player");
    bus.get<VehicleController>()->startEngine();
    game.seconds(kEngineStartSeconds);
    Autopilot& pilot = *game.runner().resolve("World/Autopilot").get<Autopilot>();
    pilot.On();
    const float limit = l.at("length").get<float>() / carefulMs() * 2;
    int stopsReached = 0;
    float moving = 0;
    for (float t = 0; t < limit && pilot.state != "finished"; t += kStep) {
        game.seconds(kStep);
        const Vec3 p = bus.transform().position();
        ASSERT_TRUE(graph_.onRoad(p)) << "off the road at " << p.x << ", " << p.z << " after " << t << " s";
        float nearest = 1e9f;
        for (std::size_t i = 0; i + 1 < planned.size(); ++i) {
            const Vec3 a = planned[i], ab = planned[i + 1] - a;
            const float u = std::clamp(dot(Vec3{p.x, 0, p.z} - a, ab) / dot(ab, ab), 0.0f, 1.0f);
            nearest = std::min(nearest, distance(Vec3{p.x, 0, p.z}, a + ab * u));
        }
        ASSERT_LT(nearest, kOffRoute) << "off the route at " << p.x << ", " << p.z;
        if (pilot.state != "waiting") {
            moving += kStep;
            continue;
        }
        ++stopsReached;
        pilot.Release();
    }
    EXPECT_EQ(pilot.state, "finished");
    EXPECT_EQ(stopsReached, static_cast<int>(l.at("stops").size()));
    RecordProperty("movingKmh", std::to_string(l.at("length").get<float>() / moving * 3.6f));
}

// Level 15 leaves the highway by a right turn into an avenue and turns
// left onto the docks; level 20 drives the toll road and crosses the
// bridge both ways; the timed levels 25, 27 and 30 are the longest, the
// shortest and the last.
std::string levelName(const testing::TestParamInfo<int>& param) { return "Level" + std::to_string(param.param); }

INSTANTIATE_TEST_SUITE_P(RoutePlan, AutopilotOnPlan, testing::Values(15, 20, 25, 27, 30), levelName);

}  // namespace
}  // namespace busrun
