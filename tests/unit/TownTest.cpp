// The town and the content of levels 1 to 3: every start stands on a road,
// the roads are clear, the level routes run on roads through their stops
// in order, the traffic keeps to its loops, waits at the junction
// stoppers only while the way is taken and never drives into itself, and
// the autopilot drives like a careful player.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ScenarioRunner.h"
#include "level/Autopilot.h"
#include "level/LevelRoute.h"
#include "level/TollBarrier.h"
#include "platform/PathFollower.h"
#include "platform/Runtime.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"
#include "scenes/Assets.h"
#include "scenes/LevelContentBuilder.h"
#include "scenes/TownBuilder.h"
#include "GameSession.h"

namespace busrun {
namespace {

using nlohmann::json;

constexpr int kPlacement = -1;      // the bus keeps the scene's placement
constexpr float kBusLength = 12;    // bus 0, the one these tests drive
constexpr float kSky = 100;         // rays that look for what stands on a spot start here
constexpr float kUnderBody = 0.3f;  // rays from a vehicle start this far above its origin, under its body
constexpr float kSpeedCameraFineKmh = 80;

// One game in-process, with the level scene of `level` loaded and started.
class TownGame : public testkit::GameSession {
public:
    explicit TownGame(int level) {
        run("play " + std::to_string(level) + " story bus=0");
        frames(1);
    }

    Object& object(const std::string& path) { return runner().resolve(path); }
    VehicleController& bus() { return *runtime().findWithTag("Player")->get<VehicleController>(); }
    Rigidbody& busBody() { return *runtime().findWithTag("Player")->get<Rigidbody>(); }
    Autopilot& autopilot() { return *object("World/Autopilot").get<Autopilot>(); }
    const LevelRoute& route(int level) { return *object("levelsdata/#" + std::to_string(level - 1)).get<LevelRoute>(); }

    // The road surface whose collider a ray straight down from `from` meets
    // first, or nullptr for anything else (or nothing).
    const Object* roadBelow(Vec3 spot, float from = kSky) {
        const auto hit = runtime().physics().raycast({spot.x, from, spot.z}, {spot.x, -kSky, spot.z});
        if (!hit || !hit->collider) return nullptr;
        const Object& o = hit->collider->object();
        return o.parent() && o.parent()->name() == scenes::kRoadsName ? &o : nullptr;
    }

    bool busOnRoad() {
        const Vec3 p = bus().transform().position();
        return roadBelow(p, p.y + kUnderBody) != nullptr;
    }

    // Only what stands still: the buses, the traffic and the people in the
    // road out of the rays' way.
    void clearMovingBodies() {
        object("Buses").setActive(false);
        object("Town/Traffic/Cars").setActive(false);
        for (Object* person : runtime().findAllWithTag("people")) person->setActive(false);
        // Closed toll barriers stand over the lane until the bus opens them.
        for (Component* c : runtime().componentsOfClass(TollBarrier::kClassName))
            if (Object* arm = static_cast<TollBarrier*>(c)->arm.get()) arm->setActive(false);
    }
};

Vec3 flat(Vec3 v) { return {v.x, 0, v.z}; }
float groundDistance(Vec3 a, Vec3 b) { return distance(flat(a), flat(b)); }
Vec3 forwardOf(Vec3 eulerDegrees) { return Quat::euler(eulerDegrees) * Vec3{0, 0, 1}; }

// Metres along the route to the point of the polyline nearest to `spot`,
// and how far off the route that spot is.
std::pair<float, float> placeOnRoute(const std::vector<Vec3>& route, Vec3 spot) {
    float best = 1e9f, along = 0, walked = 0;
    for (std::size_t i = 0; i + 1 < route.size(); ++i) {
        const Vec3 a = flat(route[i]), ab = flat(route[i + 1]) - a;
        const float length = ab.length();
        const float t = std::clamp(dot(flat(spot) - a, ab) / (length * length), 0.0f, 1.0f);
        const float gap = distance(flat(spot), a + ab * t);
        if (gap < best) {
            best = gap;
            along = walked + t * length;
        }
        walked += length;
    }
    return {along, best};
}

// The corners of a vehicle's solid box on the ground.
std::vector<Vec3> footprint(const Object& car) {
    const Collider& box = *car.get<Collider>();
    std::vector<Vec3> corners;
    for (const float x : {-0.5f, 0.5f})
        for (const float z : {-0.5f, 0.5f})
            corners.push_back(flat(car.transform().transformPoint(box.center + Vec3{box.size.x * x, 0, box.size.z * z})));
    return corners;
}

// Two boxes on the ground overlap unless the sides of one of them
// separate them.
bool overlap(const std::vector<Vec3>& a, const std::vector<Vec3>& b) {
    for (const auto* box : {&a, &b}) {
        const Vec3 sides[] = {(*box)[1] - (*box)[0], (*box)[2] - (*box)[0]};
        for (const Vec3 axis : sides) {
            float aLow = 1e9f, aHigh = -1e9f, bLow = 1e9f, bHigh = -1e9f;
            for (const Vec3 p : a) aLow = std::min(aLow, dot(p, axis)), aHigh = std::max(aHigh, dot(p, axis));
            for (const Vec3 p : b) bLow = std::min(bLow, dot(p, axis)), bHigh = std::max(bHigh, dot(p, axis));
            if (aHigh <= bLow || bHigh <= aLow) return false;
        }
    }
    return true;
}

// ---- the roads -------------------------------------------------------------------------

TEST(TownRoads, EveryStartStandsInTheRightLaneOfARoadFacingAlongIt) {
    TownGame game(1);
    game.clearMovingBodies();
    const json doc = assets::loadJson("levels/gameplay.json");
    std::vector<std::pair<std::string, json>> starts{{"busPlacement", doc.at("busPlacement")}};
    for (const json& m : doc.at("startMarkers")) starts.emplace_back(m.at("name").get<std::string>(), m);
    for (const auto& [name, start] : starts) {
        SCOPED_TRACE(name);
        const auto& p = start.at("position");
        const auto& r = start.at("rotation");
        const Vec3 at{p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
        const Vec3 facing = forwardOf({r[0].get<float>(), r[1].get<float>(), r[2].get<float>()});
        const Object* road = game.roadBelow(at);
        ASSERT_NE(road, nullptr) << "no road under the start";
        EXPECT_EQ(road->name().rfind("Junction_", 0), std::string::npos) << "a start in a junction faces no road";
        EXPECT_GT(std::fabs(dot(facing, road->transform().forward())), 0.999f) << "across " << road->name();
        // Traffic keeps to the right: the start is right of the centre line.
        const float right = dot(at - road->transform().position(), cross({0, 1, 0}, facing));
        EXPECT_GT(right, 0) << road->name();
        EXPECT_LT(right, road->get<Collider>()->size.x * 0.5f) << road->name();
        for (const float end : {-kBusLength * 0.5f, kBusLength * 0.5f})
            EXPECT_NE(game.roadBelow(at + facing * end), nullptr) << "the bus's end " << end << " m off the road";
    }
}

// Nothing stands on a road: from the sky, every spot of every road surface
// shows that surface, not a building, a tree, a kerb or a sign.
TEST(TownRoads, AreClearOfEverythingThatStands) {
    constexpr float kStep = 4;
    constexpr float kEdge = 0.3f;
    TownGame game(1);
    game.clearMovingBodies();
    const Object& roads = game.object("Town/Roads");
    ASSERT_GT(roads.childCount(), 0u);
    for (std::size_t k = 0; k < roads.childCount(); ++k) {
        const Object& road = *roads.child(k);
        SCOPED_TRACE(road.name());
        const Vec3 size = road.get<Collider>()->size;
        for (float z = -size.z * 0.5f + kEdge; z < size.z * 0.5f; z += kStep)
            for (const float x : {-size.x * 0.5f + kEdge, 0.0f, size.x * 0.5f - kEdge}) {
                const Vec3 spot = road.transform().transformPoint({x, 0, z});
                ASSERT_EQ(game.roadBelow(spot), &road) << "at " << spot.x << ", " << spot.z;
            }
    }
}

// ---- the levels -------------------------------------------------------------------------

struct LevelCase {
    int level;
    int start;                           // start marker, or kPlacement
    int passengerStops;
    bool finalStop;                      // ends at an "EndStand"
    std::vector<std::string> eventTags;  // road events, in route order
    const char* firstStopTag = "stand";  // a level may mark its first stop
};

const LevelCase kLevels[] = {
    {1, kPlacement, 1, false, {}},
    {2, 1, 2, true, {"refuelpoint"}},
    {3, 1, 2, true, {"speedLimit", "speedcheck", "speedcheck"}},
    // The hazards lie beside the road: LevelCampaignTest checks those.
    {19, 14, 7, true, {"speedLimit", "speedcheck", "refuelpoint", "tollplaza2", "speedLimit", "speedcheck", "tollplaza"},
     "newtrigger"},
    {24, 18, 6, true, {"speedLimit", "speedcheck", "speedLimit", "speedcheck", "speedLimit", "speedcheck", "refuelpoint"}},
};

class LevelContentTest : public testing::TestWithParam<LevelCase> {};

TEST_P(LevelContentTest, RouteStartsAtTheLevelsStartAndRunsOnRoads) {
    const LevelCase& c = GetParam();
    TownGame game(c.level);
    game.clearMovingBodies();
    const auto& points = game.route(c.level).points;
    ASSERT_GE(points.size(), 2u);
    const json doc = assets::loadJson("levels/gameplay.json");
    const json& start = c.start == kPlacement ? doc.at("busPlacement") : doc.at("startMarkers").at(c.start);
    const Vec3 at{start["position"][0].get<float>(), 0, start["position"][2].get<float>()};
    const Vec3 facing = forwardOf({0, start["rotation"][1].get<float>(), 0});
    EXPECT_LT(groundDistance(points.front(), at), 0.5f);
    const Vec3 first = flat(points[1] - points[0]);
    EXPECT_GT(dot(first * (1.0f / first.length()), facing), 0.99f) << "the route leaves the way the bus does not face";

    constexpr float kSample = 2;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const float length = groundDistance(points[i], points[i + 1]);
        for (float s = 0; s <= length; s += kSample) {
            const Vec3 spot = points[i] + (points[i + 1] - points[i]) * (s / length);
            ASSERT_NE(game.roadBelow(spot), nullptr) << "route segment " << i << " leaves the road at " << spot.x << ", " << spot.z;
        }
    }
}

TEST_P(LevelContentTest, RoutePassesThroughItsStopsInOrder) {
    const LevelCase& c = GetParam();
    TownGame game(c.level);
    const LevelRoute& route = game.route(c.level);
    const int stopCount = c.passengerStops + (c.finalStop ? 1 : 0);
    ASSERT_EQ(route.stopCount(), stopCount);
    ASSERT_EQ(route.stops.size(), route.stopIndices.size());
    Object& layout = game.object("levelsdata/#" + std::to_string(c.level - 1));
    EXPECT_EQ(layout.findChild("EndStand") != nullptr, c.finalStop);
    for (int k = 0; k < stopCount; ++k) {
        SCOPED_TRACE("stop " + std::to_string(k));
        const Object& stop = *route.stops[static_cast<std::size_t>(k)];
        const int index = route.stopIndices[static_cast<std::size_t>(k)];
        if (k > 0) {
            EXPECT_GT(index, route.stopIndices[static_cast<std::size_t>(k - 1)]);
        }
        EXPECT_EQ(stop.parent(), &layout) << "a stop shows in its own level only";
        EXPECT_LT(groundDistance(stop.transform().position(), route.points[static_cast<std::size_t>(index)]), 0.01f);
        ASSERT_NE(stop.get<Collider>(), nullptr);
        EXPECT_TRUE(stop.get<Collider>()->isTrigger);
        const bool last = k == stopCount - 1;
        if (c.finalStop && last) {
            EXPECT_EQ(stop.name(), "EndStand");
            EXPECT_NE(stop.tag(), "stand");
        } else {
            EXPECT_EQ(stop.tag(), k == 0 ? c.firstStopTag : "stand");
        }
        // Only the first stop's route marker is up when the level starts.
        ASSERT_NE(stop.findChild("Marker"), nullptr);
        EXPECT_EQ(stop.findChild("Marker")->activeSelf(), k == 0);
    }
}

// Each stop keeps a group per level; only this level's has people, tagged
// "station1" where they wait for the bus, and the stop shows them once the
// level runs. The drop-off groups stay hidden until the bus arrives.
TEST_P(LevelContentTest, StopsHoldThisLevelsPassengersHidden) {
    const LevelCase& c = GetParam();
    TownGame game(c.level);
    const LevelRoute& route = game.route(c.level);
    for (std::size_t k = 0; k < route.stops.size(); ++k) {
        const Object& stop = *route.stops[k];
        SCOPED_TRACE(stop.name());
        const bool dropOff = stop.name() == "EndStand";
        const Object* groups = stop.findChild(dropOff ? "pasngerdrop" : "StandPasengers");
        ASSERT_NE(groups, nullptr);
        ASSERT_EQ(groups->childCount(), 20u);
        for (std::size_t g = 0; g < groups->childCount(); ++g) {
            const Object& group = *groups->child(g);
            const bool mine = static_cast<int>(g) + 1 == c.level;
            EXPECT_EQ(group.activeSelf(), mine && !dropOff) << group.name();
            EXPECT_EQ(group.childCount() > 0, mine) << group.name();
            for (std::size_t p = 0; p < group.childCount(); ++p)
                EXPECT_EQ(group.child(p)->tag(), dropOff ? "Untagged" : "station1");
        }
    }
}

TEST_P(LevelContentTest, RoadEventsStandAcrossTheRouteInOrder) {
    const LevelCase& c = GetParam();
    TownGame game(c.level);
    game.clearMovingBodies();
    const LevelRoute& route = game.route(c.level);
    const Object& layout = game.object("levelsdata/#" + std::to_string(c.level - 1));
    float before = -1;
    std::map<std::string, int> seen;  // a tag that comes again is its next volume
    for (const std::string& tag : c.eventTags) {
        SCOPED_TRACE(tag);
        const Object* event = nullptr;
        for (std::size_t k = 0, n = 0; k < layout.childCount() && !event; ++k)
            if (layout.child(k)->tag() == tag && static_cast<int>(n++) == seen[tag]) event = layout.child(k);
        ++seen[tag];
        ASSERT_NE(event, nullptr);
        const Collider* volume = event->get<Collider>();
        ASSERT_NE(volume, nullptr);
        EXPECT_TRUE(volume->isTrigger);
        const Vec3 at = event->transform().position();
        const auto [along, off] = placeOnRoute(route.points, at);
        EXPECT_LT(off, volume->size.x * 0.5f) << "the route misses it";
        // Across the whole road: whichever lane the bus takes, it passes through.
        const Object* road = game.roadBelow(at);
        ASSERT_NE(road, nullptr);
        const float offCentre = std::fabs(dot(at - road->transform().position(), road->transform().right()));
        EXPECT_LE(offCentre + road->get<Collider>()->size.x * 0.5f, volume->size.x * 0.5f);
        EXPECT_GT(along, before) << "out of route order";
        before = along;
    }
    // Keeping to the suggested speed never costs a speed-camera fine.
    for (const float limit : route.limitKmh) EXPECT_LE(limit, kSpeedCameraFineKmh);
}

std::string levelName(const testing::TestParamInfo<LevelCase>& info) { return "Level" + std::to_string(info.param.level); }

INSTANTIATE_TEST_SUITE_P(TownLevels, LevelContentTest, testing::ValuesIn(kLevels), levelName);

// A broken level file is refused with the file and the entry named.
TEST(TownLevels, BrokenLevelFilesNameTheirFaults) {
    const json good = assets::loadJson("levels/level02.json");
    struct Case {
        const char* fault;
        std::function<void(json&)> breakIt;
        const char* message;
    } const cases[] = {
        {"a route of one point", [](json& d) { d["route"] = json::array({d["route"][0]}); }, "levels/level02.json: route needs at least two points"},
        {"a repeated point", [](json& d) { d["route"][3] = d["route"][2]; }, "route[3] repeats the point before it"},
        {"a point that is no point", [](json& d) { d["route"][1] = json::array({1, 2, 3}); }, "route[1] must be [x, z]"},
        {"a stop off the route", [](json& d) { d["stops"][0]["at"] = 99; }, "stops[0].at is not a point of the route"},
        {"stops out of order", [](json& d) { std::swap(d["stops"][0]["at"], d["stops"][1]["at"]); }, "stops[1] must come after the stop before it"},
        {"a final stop before the last stop", [](json& d) { d["finalStop"]["at"] = 1; }, "finalStop must come after the stop before it"},
        {"limits out of order", [](json& d) { d["speedLimits"] = json::parse(R"([{"from": 3, "kmh": 30}, {"from": 1, "kmh": 50}])"); },
         "speedLimits[1] must start after the limit before it"},
        {"a look the town lacks", [](json& d) { d["roadEvents"][0]["look"] = "fountain"; }, "roadEvents[0].look names no look"},
        {"no stops", [](json& d) { d["stops"] = json::array(); }, "stops needs at least one stop"},
    };
    TownGame game(2);
    const json town = assets::loadJson(scenes::kTownFile);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        json doc = good;
        c.breakIt(doc);
        Object& scratch = game.object("levelsdata").createChild("Scratch");
        try {
            scenes::buildLevelContent(scratch, 2, doc, town, game.object("Town"));
            ADD_FAILURE() << "built";
        } catch (const assets::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        game.runtime().destroy(scratch);
    }
}

// ---- the traffic ---------------------------------------------------------------------------

TEST(TownTraffic, CarsKeepToTheRoadsOnTheirLoops) {
    constexpr int kSeconds = 40;
    TownGame game(2);
    const Object& cars = game.object("Town/Traffic/Cars");
    ASSERT_GT(cars.childCount(), 0u);
    std::vector<Vec3> last(cars.childCount());
    std::vector<float> driven(cars.childCount(), 0);
    for (std::size_t k = 0; k < cars.childCount(); ++k) last[k] = cars.child(k)->transform().position();
    for (int t = 0; t < kSeconds; ++t) {
        game.seconds(1);
        for (std::size_t k = 0; k < cars.childCount(); ++k) {
            const Vec3 p = cars.child(k)->transform().position();
            ASSERT_NE(game.roadBelow(p, p.y + kUnderBody), nullptr) << cars.child(k)->name() << " off the road at " << t << " s";
            driven[k] += distance(p, last[k]);
            last[k] = p;
        }
    }
    for (std::size_t k = 0; k < cars.childCount(); ++k) {
        const Object& car = *cars.child(k);
        SCOPED_TRACE(car.name());
        EXPECT_EQ(car.tag(), "car1");
        ASSERT_NE(car.get<Rigidbody>(), nullptr);
        EXPECT_TRUE(car.get<Rigidbody>()->isKinematic());
        const auto* follower = car.get<PathFollower>();
        ASSERT_NE(follower, nullptr);
        EXPECT_TRUE(follower->loop);
        EXPECT_GE(follower->speed, 8.0f);
        EXPECT_LE(follower->speed, 12.0f);
        EXPECT_GT(driven[k], follower->speed * kSeconds * 0.5f) << "it drives on its loop";
    }
}

// ---- the autopilot ------------------------------------------------------------------------

constexpr float kEngineStartSeconds = 2.5f;
constexpr float kFirstStopSeconds = 40;  // from moving off to standing at the first stop

// The bus, started and on autopilot, on level `level`.
void startDriving(TownGame& game) {
    game.bus().startEngine();
    game.seconds(kEngineStartSeconds);
    ASSERT_TRUE(game.bus().engineRunning);
    game.autopilot().On();
}

// Drives until the autopilot waits at a stop; false when it never does.
bool driveToStop(TownGame& game, float limitSeconds, const std::function<void()>& eachSecond = {}) {
    for (float t = 0; t < limitSeconds; t += 1) {
        game.seconds(1);
        if (eachSecond) eachSecond();
        if (game.autopilot().state == "waiting") return true;
    }
    return false;
}

// The bus stands in the stop's volume: its footprint overlaps the box.
bool inside(const Object& stop, Vec3 bus) {
    const Vec3 size = stop.get<Collider>()->size;
    const Vec3 local = stop.transform().rotation().inverse() * (bus - stop.transform().position());
    return std::fabs(local.x) < size.x * 0.5f && std::fabs(local.z) < (size.z + kBusLength) * 0.5f;
}

TEST(TownAutopilot, DrivesLevelTwoToItsFirstStopAtTownSpeedOnTheRoads) {
    constexpr float kPlausibleLowKmh = 20;
    constexpr float kPlausibleHighKmh = 60;
    constexpr float kOverLimitKmh = 3;
    TownGame game(2);
    startDriving(game);
    const LevelRoute& route = game.route(2);
    float fastest = 0;
    int seconds = 0;
    const bool arrived = driveToStop(game, kFirstStopSeconds, [&] {
        ++seconds;
        fastest = std::max(fastest, game.bus().speedKmh());
        EXPECT_TRUE(game.busOnRoad()) << "off the road after " << seconds << " s";
    });
    ASSERT_TRUE(arrived) << "no stop within " << kFirstStopSeconds << " s";
    RecordProperty("secondsToFirstStop", seconds);
    RecordProperty("fastestKmh", std::to_string(fastest));
    EXPECT_GE(fastest, kPlausibleLowKmh);
    EXPECT_LE(fastest, kPlausibleHighKmh);
    EXPECT_LE(fastest, route.speedLimitKmh(0) + kOverLimitKmh);
    EXPECT_EQ(game.autopilot().nextStop, 0);
    EXPECT_LT(game.bus().speedKmh(), 0.5f);
    EXPECT_TRUE(inside(*route.stops.front(), game.bus().transform().position()));
    // It waits: nothing tells it to go on.
    const Vec3 standing = game.bus().transform().position();
    game.seconds(10);
    EXPECT_EQ(game.autopilot().state, "waiting");
    EXPECT_LT(distance(game.bus().transform().position(), standing), 0.1f);
}

// A car that comes up behind the bus in its lane queues behind it: the bus
// drives to its stop as it would on an empty road, and the car never runs
// into it, not while the bus drives nor while it stands at the stop.
TEST(TownAutopilot, DrivesOnWithACarQueuedBehindItThatNeverRunsIntoIt) {
    constexpr float kCarSpeed = 12;  // faster than the bus drives
    constexpr float kStartBehind = 12;  // metres from the bus's tail to the car's nose
    TownGame game(2);
    const Vec3 at = game.bus().transform().position();
    const Vec3 ahead = game.bus().transform().forward();
    Object& car = game.object("levelsdata").createChild("QueuedCar");
    car.setTag("car1");
    car.transform().setPosition(at - ahead * (kBusLength * 0.5f + kStartBehind + 2.1f));
    car.transform().setRotation(game.bus().transform().rotation());
    auto& body = car.add<Rigidbody>();
    body.useGravity = false;
    body.setKinematic(true);
    auto& box = car.add<Collider>();
    box.size = {1.8f, 1.5f, 4.2f};
    box.center = {0, 1, 0};
    auto& follower = car.add<PathFollower>();
    follower.points = {at + ahead * 300.0f};
    follower.speed = kCarSpeed;
    follower.loop = false;
    startDriving(game);
    int overlaps = 0;
    bool waitedAtTheStop = false;
    const auto check = [&] {
        overlaps += overlap(footprint(car), footprint(*game.runtime().findWithTag("Player")));
        waitedAtTheStop |= game.autopilot().state == "waiting" && follower.isPaused();
    };
    ASSERT_TRUE(driveToStop(game, kFirstStopSeconds, check)) << "no stop within " << kFirstStopSeconds << " s";
    for (int step = 0; step < 60 * 5; ++step) {
        game.seconds(1.0f / 60);
        check();
    }
    EXPECT_TRUE(waitedAtTheStop);
    game.autopilot().Release();
    for (int step = 0; step < 60 * 20; ++step) {
        game.seconds(1.0f / 60);
        check();
    }
    EXPECT_EQ(overlaps, 0);
    EXPECT_GT(distance(car.transform().position(), at), 150.0f) << "it drove on behind the bus";
}

// A whole level, each stop left as soon as it is reached: never above the
// limit of the stretch it is on, never more than half a lane off the
// route (it slows for bends), and through every stop of the route.
class AutopilotDrivesLevel : public testing::TestWithParam<int> {};

TEST_P(AutopilotDrivesLevel, ThroughEveryStopWithinEachStretchsLimitAndItsLane) {
    constexpr float kOverLimitKmh = 3;
    constexpr float kHalfLane = 2.5f;
    constexpr float kRouteSeconds = 150;
    constexpr float kStep = 0.5f;
    const int level = GetParam();
    TownGame game(level);
    startDriving(game);
    const LevelRoute& route = game.route(level);
    int stopsReached = 0;
    for (float t = 0; t < kRouteSeconds && game.autopilot().state != "finished"; t += kStep) {
        game.seconds(kStep);
        const Vec3 at = game.bus().transform().position();
        const int segment = game.autopilot().targetIndex - 1;
        ASSERT_LE(game.bus().speedKmh(), route.speedLimitKmh(segment) + kOverLimitKmh) << "segment " << segment << ", " << t << " s";
        ASSERT_LT(placeOnRoute(route.points, at).second, kHalfLane) << "off its lane at " << at.x << ", " << at.z;
        ASSERT_TRUE(game.busOnRoad()) << t << " s";
        if (game.autopilot().state != "waiting") continue;
        ++stopsReached;
        game.autopilot().Release();
    }
    EXPECT_EQ(game.autopilot().state, "finished");
    EXPECT_EQ(stopsReached, route.stopCount());
}

std::string levelNumber(const testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); }

INSTANTIATE_TEST_SUITE_P(TownAutopilot, AutopilotDrivesLevel, testing::Values(1, 2, 3), levelNumber);

// Switched on anywhere along the way, it drives on from there: start marker
// 12 stands on level 2's route between its first and second stops.
TEST(TownAutopilot, JoinsTheRouteWhereTheBusIsAndLeavesOutTheStopsBehindIt) {
    constexpr int kMarkerPastFirstStop = 12;
    TownGame game(2);
    const Object& marker = game.object("playerPositions/#" + std::to_string(kMarkerPastFirstStop));
    game.busBody().teleport(marker.transform().position(), marker.transform().rotation());
    startDriving(game);
    game.seconds(0.1f);
    EXPECT_EQ(game.autopilot().nextStop, 1);
    EXPECT_EQ(game.autopilot().targetIndex, 2);
    game.seconds(5);
    EXPECT_EQ(game.autopilot().state, "driving");
    EXPECT_GT(distance(game.bus().transform().position(), marker.transform().position()), 10.0f);
    EXPECT_TRUE(game.busOnRoad());
}

// A careful driver is down to a lower limit by the time it reaches its sign.
TEST(TownAutopilot, SlowsBeforeALowerLimitStarts) {
    constexpr float kLowKmh = 20;
    constexpr float kOverLimitKmh = 3;
    constexpr int kSignPoint = 1;  // level 1's route point 65 m after the start
    TownGame game(1);
    auto& route = *game.object("levelsdata/#0").get<LevelRoute>();
    route.limitFrom = {0, kSignPoint};
    route.limitKmh = {LevelRoute::kTownLimitKmh, kLowKmh};
    startDriving(game);
    while (game.autopilot().targetIndex <= kSignPoint && game.runtime().time().time < 60) game.seconds(1.0f / 60);
    EXPECT_EQ(game.autopilot().targetIndex, kSignPoint + 1);
    EXPECT_LE(game.bus().speedKmh(), kLowKmh + kOverLimitKmh);
    EXPECT_GT(game.bus().speedKmh(), kLowKmh - kOverLimitKmh) << "it crawls";
}

// The ways a stop lets the bus go: the stop holds it (kinematic) as it
// enters and releases it later, or the driver is told to go on.
struct LeaveCase {
    const char* name;
    int level;
    bool holdOnEntry;  // else Release()
    const char* stateAfter;
};

const LeaveCase kLeaves[] = {
    {"HeldAndReleasedByTheStop", 2, true, "driving"},
    {"ToldToGoOn", 2, false, "driving"},
    {"HeldAtTheLastStop", 1, true, "finished"},
};

class AutopilotLeavesStop : public testing::TestWithParam<LeaveCase> {};

TEST_P(AutopilotLeavesStop, OnlyWhenLetGo) {
    constexpr float kEntryMetres = 15;  // bus centre to stop centre as its nose meets the volume
    const LeaveCase& c = GetParam();
    TownGame game(c.level);
    startDriving(game);
    const Object& stop = *game.route(c.level).stops.front();
    if (c.holdOnEntry) {
        for (int step = 0; step < 60 * 40; ++step) {
            game.seconds(1.0f / 60);
            if (groundDistance(game.bus().transform().position(), stop.transform().position()) < kEntryMetres) break;
        }
        game.busBody().setKinematic(true);
        game.seconds(3);
    } else {
        ASSERT_TRUE(driveToStop(game, kFirstStopSeconds));
    }
    EXPECT_EQ(game.autopilot().state, "waiting");
    const Vec3 standing = game.bus().transform().position();
    game.seconds(3);
    EXPECT_EQ(game.autopilot().state, "waiting") << "it left before it was let go";
    if (c.holdOnEntry) game.busBody().setKinematic(false);
    else game.autopilot().Release();
    game.seconds(0.1f);
    EXPECT_EQ(game.autopilot().nextStop, 1);
    EXPECT_EQ(game.autopilot().state, c.stateAfter);
    // Told to go on, it still waits for the stop's own hold to end.
    for (int step = 0; step < 60 * 15 && game.busBody().isKinematic(); ++step) game.seconds(1.0f / 60);
    game.seconds(5);
    const float moved = distance(game.bus().transform().position(), standing);
    if (std::string(c.stateAfter) == "finished") EXPECT_LT(moved, 0.5f);
    else EXPECT_GT(moved, 10.0f);
}

std::string leaveName(const testing::TestParamInfo<LeaveCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(TownAutopilot, AutopilotLeavesStop, testing::ValuesIn(kLeaves), leaveName);

// The engine is the driver's: the autopilot starts it only when asked to,
// and an unfed engine moves nothing whatever the autopilot does.
TEST(TownAutopilot, LeavesTheEngineToTheDriver) {
    struct Case {
        const char* name;
        bool startEngine;
        bool startByHand;
        float fuel;
        bool moves;
    } const cases[] = {
        {"engine off", false, false, 1, false},
        {"asked to start it", true, false, 1, true},
        {"running but unfed", true, true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TownGame game(2);
        if (c.startByHand) {
            game.bus().startEngine();
            game.seconds(kEngineStartSeconds);
        }
        game.bus().fuelInput = c.fuel;
        game.autopilot().startEngine = c.startEngine;
        const Vec3 start = game.bus().transform().position();
        game.autopilot().On();
        game.seconds(10);
        EXPECT_EQ(game.bus().engineRunning, c.startEngine || c.startByHand);
        EXPECT_EQ(game.bus().fuelInput, c.fuel) << "the autopilot does not feed the engine";
        EXPECT_EQ(distance(game.bus().transform().position(), start) > 10, c.moves);
    }
}

TEST(TownAutopilot, SwitchedOffLetsGoOfThePedalsAndTheWheel) {
    TownGame game(3);
    startDriving(game);
    game.seconds(12);  // into the first bend, with wheel and pedals at work
    ASSERT_GT(game.bus().speedKmh(), 5.0f);
    game.autopilot().Off();
    EXPECT_FALSE(game.autopilot().isOn());
    EXPECT_EQ(game.bus().input, VehicleInput{});
}

// ---- the traffic over a long run ----------------------------------------------------------

// Five minutes of a level's town, with the bus standing at its start or
// driven round its route: every car that waits (at a stopper, behind
// another car or the bus) drives on again before long, no two cars ever
// stand in each other, not at the stoppers and not where their loops meet,
// and no car runs into the bus.
TEST(TownTraffic, OverFiveMinutesNoCarWaitsLongOrOverlapsAnotherCarOrTheBus) {
    constexpr float kRunSeconds = 300;
    constexpr float kLongestWaitSeconds = 30;
    constexpr float kStandingMetres = 0.001f;
    struct Case {
        const char* what;
        int level;
        bool drive;
    } const cases[] = {
        {"the bus stands at level 5's start", 5, false},
        {"the autopilot drives level 5", 5, true},
        // It stands at a pump in the docks cars' lane.
        {"the autopilot drives level 26", 26, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TownGame game(c.level);
        if (c.drive) startDriving(game);
        const Object& cars = game.object("Town/Traffic/Cars");
        const std::size_t n = cars.childCount();
        ASSERT_GT(n, 1u);
        std::vector<Vec3> last(n);
        std::vector<float> standing(n, 0), longest(n, 0);
        for (std::size_t k = 0; k < n; ++k) last[k] = cars.child(k)->transform().position();
        int overlaps = 0;
        for (float t = 0; t < kRunSeconds; t += ScenarioRunner::kFrameSeconds) {
            game.seconds(ScenarioRunner::kFrameSeconds);
            if (c.drive && game.autopilot().state == "waiting") game.autopilot().Release();
            std::vector<std::vector<Vec3>> boxes;
            for (std::size_t k = 0; k < n; ++k) {
                const Object& car = *cars.child(k);
                const Vec3 p = car.transform().position();
                standing[k] = distance(p, last[k]) < kStandingMetres ? standing[k] + ScenarioRunner::kFrameSeconds : 0;
                longest[k] = std::max(longest[k], standing[k]);
                last[k] = p;
                boxes.push_back(footprint(car));
            }
            for (std::size_t i = 0; i < n; ++i)
                for (std::size_t j = i + 1; j < n; ++j)
                    if (overlap(boxes[i], boxes[j]) && overlaps++ < 5)
                        ADD_FAILURE() << cars.child(i)->name() << " and " << cars.child(j)->name() << " overlap at " << t << " s";
            const std::vector<Vec3> bus = footprint(*game.runtime().findWithTag("Player"));
            for (std::size_t i = 0; i < n; ++i)
                if (overlap(boxes[i], bus) && overlaps++ < 5) ADD_FAILURE() << cars.child(i)->name() << " runs into the bus at " << t << " s";
        }
        EXPECT_EQ(overlaps, 0);
        for (std::size_t k = 0; k < n; ++k) {
            RecordProperty("level" + std::to_string(c.level) + (c.drive ? ".driven." : ".idle.") + cars.child(k)->name() + ".longestWait",
                           std::to_string(longest[k]));
            EXPECT_LT(longest[k], kLongestWaitSeconds) << cars.child(k)->name() << " waited";
        }
    }
}

}  // namespace
}  // namespace busrun
