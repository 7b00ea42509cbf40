// Each of the 30 story levels as built from its level file: where the bus
// starts, the stops and passengers, the route on the roads to the final
// stop, the pumps a full tank needs, the countdown a careful driver
// finishes with time to spare, toll barriers across the lane and the
// hazards beside it, the speed-limit signs and the cameras they announce; and over the campaign, every kind of road event comes
// several times, the late levels hold more of them, and every stop and
// road event has its street furniture.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameSession.h"
#include "level/LevelRoute.h"
#include "level/PassengerTrigger.h"
#include "level/TollBarrier.h"
#include "platform/Runtime.h"
#include "platform/Tween.h"
#include "platform/physics/Collider.h"
#include "scenes/Assets.h"
#include "scenes/RoadGraph.h"
#include "scenes/TownBuilder.h"

namespace busrun {
namespace {

using nlohmann::json;

constexpr int kLevelCount = 30;
constexpr int kFirstTimedLevel = 21;
constexpr int kLastWaitingGroup = 20;
constexpr std::array<float, 10> kCountdownSeconds{500, 480, 500, 510, 560, 565, 300, 480, 504, 450};
constexpr float kCarefulKmh = 25;
constexpr float kKmhPerMs = 3.6f;
constexpr float kEngineStartSeconds = 2.5f;
constexpr float kPassengerStopSeconds = 13;
constexpr float kFinalStopSeconds = 8;
constexpr float kDrainPerSecond = 0.0035173518f;
constexpr float kRefillPerSecond = 0.025f;
constexpr float kTankPerStretch = 0.8f;
constexpr float kSpare = 1.2f;       // the countdown over a careful drive
constexpr float kNeededShare = 0.5f; // of the countdown a careful drive takes at least
constexpr float kTollKmh = 20;
constexpr float kRoadMargin = 1;  // metres in from the road's sides
constexpr float kBusHalfWidth = 1.3f;
const std::set<std::string> kHazards{"water", "people1", "people", "failedddd"};

json levelFile(int level) {
    char name[32];
    std::snprintf(name, sizeof name, "levels/level%02d.json", level);
    return assets::loadJson(name);
}

Vec3 ground(const json& p) { return {p[0].get<float>(), 0, p[1].get<float>()}; }

std::vector<Vec3> routeOf(const json& doc) {
    std::vector<Vec3> out;
    for (const json& p : doc.at("route")) out.push_back(ground(p));
    return out;
}

float kmhOnSegment(const json& doc, int segment) {
    float kmh = 50;
    if (!doc.contains("speedLimits")) return kmh;
    for (const json& l : doc["speedLimits"])
        if (l.at("from").get<int>() <= segment) kmh = l.at("kmh").get<float>();
    return kmh;
}

// Seconds a careful driver takes on the route from point `from` to `to`.
float drivingSeconds(const json& doc, const std::vector<Vec3>& route, int from, int to) {
    float seconds = 0;
    for (int i = from; i < to; ++i) {
        const float kmh = std::min(kCarefulKmh, kmhOnSegment(doc, i));
        seconds += distance(route[static_cast<std::size_t>(i)], route[static_cast<std::size_t>(i) + 1]) / (kmh / kKmhPerMs);
    }
    return seconds;
}

std::vector<int> pumpsOf(const json& doc) {
    std::vector<int> out;
    for (const json& e : doc.value("roadEvents", json::array()))
        if (e.at("tag") == "refuelpoint") out.push_back(e.at("at").get<int>());
    return out;
}

class LevelLayout : public testing::TestWithParam<int> {};

TEST_P(LevelLayout, StopsAndPassengersFollowTheLevelRules) {
    const int level = GetParam();
    const json doc = levelFile(level);
    const json& stops = doc.at("stops");
    if (level == 1) {
        EXPECT_EQ(stops.size(), 1u) << "level 1 ends at its one passenger stop";
        EXPECT_FALSE(doc.contains("finalStop"));
    } else {
        EXPECT_GE(stops.size(), 1u);
        ASSERT_TRUE(doc.contains("finalStop"));
        EXPECT_GE(doc["finalStop"].at("at").get<int>(), static_cast<int>(doc["route"].size()) - 3) << "the final stop ends the route";
    }
    for (const json& s : stops) {
        if (level <= kLastWaitingGroup) {
            EXPECT_GT(s.at("passengers").get<int>(), 0) << s.at("name");
        }
    }
    if (level <= kLastWaitingGroup && doc.contains("finalStop")) {
        EXPECT_GT(doc["finalStop"].at("passengers").get<int>(), 0);
    }
    if (level == 19) {
        EXPECT_EQ(stops.at(0).value("tag", ""), "newtrigger");
    }
}

// The game puts the bus where the route starts, facing along it; the route
// keeps to the roads all the way to the final stop.
TEST_P(LevelLayout, RouteStartsAtTheBusAndKeepsToTheRoads) {
    const int level = GetParam();
    testkit::GameSession game;
    game.run("play " + std::to_string(level));
    game.frames(1);
    const auto* route = [&]() -> const LevelRoute* {
        for (Component* c : game.runtime().componentsOfClass(LevelRoute::kClassName))
            if (c->object().activeInHierarchy()) return dynamic_cast<const LevelRoute*>(c);
        return nullptr;
    }();
    ASSERT_NE(route, nullptr);
    const json bus = game.value("ground-position tag:Player");
    const Vec3 start{bus[0].get<float>(), 0, bus[1].get<float>()};
    const Vec3 first{route->points[0].x, 0, route->points[0].z};
    EXPECT_LT(distance(start, first), 1.0f);

    const auto graph = scenes::RoadGraph::read(assets::loadJson(scenes::kTownFile));
    const auto off = graph.firstOffRoad(routeOf(levelFile(level)), kRoadMargin);
    EXPECT_FALSE(off.has_value()) << "leaves the road at " << off->x << ", " << off->z;
    ASSERT_GE(route->stopCount(), level == 1 ? 1 : 2);
    if (level > 1) {
        EXPECT_EQ(route->stops.back()->name(), "EndStand");
    }
}

// From a full tank, no stretch between pumps burns more than is safe.
TEST_P(LevelLayout, PumpsWhereATankDoesNotLast) {
    const json doc = levelFile(GetParam());
    const auto route = routeOf(doc);
    std::vector<int> marks{0};
    for (int p : pumpsOf(doc)) marks.push_back(p);
    marks.push_back(static_cast<int>(route.size()) - 1);
    for (std::size_t k = 0; k + 1 < marks.size(); ++k)
        EXPECT_LE(drivingSeconds(doc, route, marks[k], marks[k + 1]) * kDrainPerSecond, kTankPerStretch) << "stretch " << k;
    const float whole = drivingSeconds(doc, route, 0, static_cast<int>(route.size()) - 1) * kDrainPerSecond;
    if (whole > kTankPerStretch) {
        EXPECT_FALSE(pumpsOf(doc).empty());
    }
}

TEST_P(LevelLayout, TimedLevelsLeaveTimeToSpareButNeedHalfTheClock) {
    const int level = GetParam();
    if (level < kFirstTimedLevel) GTEST_SKIP() << "no countdown";
    const json doc = levelFile(level);
    const auto route = routeOf(doc);
    float seconds = kEngineStartSeconds + kFinalStopSeconds;
    seconds += kPassengerStopSeconds * static_cast<float>(doc.at("stops").size());
    float burnt = 0;
    int from = 0;
    for (int pump : pumpsOf(doc)) {
        const float stretch = drivingSeconds(doc, route, from, pump);
        burnt += stretch * kDrainPerSecond;
        seconds += stretch + burnt / kRefillPerSecond;  // filling up what was burnt
        burnt = 0;
        from = pump;
    }
    seconds += drivingSeconds(doc, route, from, static_cast<int>(route.size()) - 1);
    const float countdown = kCountdownSeconds[static_cast<std::size_t>(level - kFirstTimedLevel)];
    EXPECT_LE(seconds * kSpare, countdown);
    EXPECT_GE(seconds, countdown * kNeededShare);
}

// Toll barriers stand across the lane after their volume, in a slow
// stretch; hazards lie beside or below the road where the route never goes.
TEST_P(LevelLayout, BarriersAcrossTheLaneAndHazardsBesideIt) {
    const int level = GetParam();
    testkit::GameSession game;
    game.run("play " + std::to_string(level));
    game.frames(1);
    const Object* layout = nullptr;
    const LevelRoute* route = nullptr;
    for (Component* c : game.runtime().componentsOfClass(LevelRoute::kClassName))
        if (c->object().activeInHierarchy()) route = dynamic_cast<const LevelRoute*>(c);
    ASSERT_NE(route, nullptr);
    layout = &route->object();
    const json doc = levelFile(level);
    for (std::size_t k = 0; k < layout->childCount(); ++k) {
        const Object& e = *layout->child(k);
        const Collider* box = e.get<Collider>();
        if (!box) continue;
        const bool hazard = kHazards.contains(e.tag());
        const bool toll = e.tag() == "tollplaza" || e.tag() == "tollplaza2";
        if (!hazard && !toll) continue;
        SCOPED_TRACE(e.name());
        if (toll) {
            const Object* barrier = e.findChild("Barrier");
            ASSERT_NE(barrier, nullptr);
            ASSERT_NE(barrier->get<TollBarrier>(), nullptr);
            EXPECT_FALSE(barrier->get<TollBarrier>()->open);
        }
        // Sampled every metre, the bus's sides never enter a hazard.
        bool crosses = false;
        for (std::size_t i = 0; i + 1 < route->points.size() && hazard; ++i) {
            const Vec3 a = route->points[i], b = route->points[i + 1];
            const float length = distance(a, b);
            for (float s = 0; s <= length; s += 1) {
                const Vec3 local = e.transform().rotation().inverse() * (a + (b - a) * (s / length) - e.transform().position());
                if (std::fabs(local.x) <= box->size.x * 0.5f + kBusHalfWidth && std::fabs(local.z) <= box->size.z * 0.5f + kBusHalfWidth)
                    crosses = true;
            }
        }
        EXPECT_FALSE(crosses) << "the route runs into a hazard";
    }
    for (const json& e : doc.value("roadEvents", json::array())) {
        if (e.at("tag") != "tollplaza" && e.at("tag") != "tollplaza2") continue;
        EXPECT_LE(kmhOnSegment(doc, e.at("at").get<int>()), kTollKmh) << "a plaza in a slow stretch";
    }
}

// The number a sign's face shows, read off the lit bars of its digits
// (a top, b upper right, c lower right, d bottom, e lower left, f upper
// left, g middle); -1 when a digit is no figure. The face is on the
// roadside holder named `plate`.
int numberOnSign(const Object& sign, const char* plate = "Plate") {
    static const std::map<std::string, int> kFigures{{"abcdef", 0}, {"bc", 1},     {"abdeg", 2}, {"abcdg", 3},
                                                     {"bcfg", 4},   {"acdfg", 5},  {"acdefg", 6}, {"abc", 7},
                                                     {"abcdefg", 8}, {"abcdfg", 9}};
    const Object* side = sign.findChild("Roadside");
    const Object* holder = side ? side->findChild(plate) : nullptr;
    const Object* face = holder ? holder->findChild("Face") : nullptr;
    const Object* digits = face ? face->findChild("Digits") : nullptr;
    if (!digits || digits->childCount() == 0) return -1;
    int number = 0;
    for (std::size_t k = 0; k < digits->childCount(); ++k) {
        const Object& digit = *digits->child(k);
        std::string bars;
        for (std::size_t i = 0; i < digit.childCount(); ++i) bars += digit.child(i)->name();
        std::sort(bars.begin(), bars.end());
        const auto figure = kFigures.find(bars);
        if (figure == kFigures.end()) return -1;
        number = number * 10 + figure->second;
    }
    return number;
}

// The route point where the limit in force at `segment` begins.
int stretchStart(const json& doc, int segment) {
    int from = 0;
    for (const json& l : doc.value("speedLimits", json::array()))
        if (l.at("from").get<int>() <= segment) from = l.at("from").get<int>();
    return from;
}

// A speed camera fines above its limit: the stretch it stands in has that
// limit, and a sign at the stretch's start shows it. Every sign shows the
// limit in force where it stands and announces a camera in its stretch.
TEST_P(LevelLayout, SignsShowTheLimitInForceAndCameraStretchesAreSignedWithWhatTheyFine) {
    const int level = GetParam();
    const json doc = levelFile(level);
    testkit::GameSession game;
    game.run("play " + std::to_string(level));
    game.frames(1);
    const LevelRoute* route = nullptr;
    for (Component* c : game.runtime().componentsOfClass(LevelRoute::kClassName))
        if (c->object().activeInHierarchy()) route = dynamic_cast<const LevelRoute*>(c);
    ASSERT_NE(route, nullptr);
    std::vector<int> signs, cameras;
    for (const json& e : doc.value("roadEvents", json::array())) {
        const int at = e.at("at").get<int>();
        SCOPED_TRACE(e.at("name").get<std::string>());
        if (e.at("look") == "sign") {
            EXPECT_EQ(e.at("tag"), "speedLimit") << "a sign with a number is a speed-limit sign";
        }
        if (e.at("tag") == "speedLimit") {
            const Object* sign = route->object().findChild(e.at("name").get<std::string>());
            ASSERT_NE(sign, nullptr);
            EXPECT_EQ(numberOnSign(*sign), static_cast<int>(kmhOnSegment(doc, at))) << "the limit in force at the sign";
            signs.push_back(at);
        }
        if (e.at("tag") == "speedcheck") {
            EXPECT_EQ(kmhOnSegment(doc, at), PassengerTrigger::kFineSpeedKmh) << "the limit where the camera fines";
            cameras.push_back(at);
        }
    }
    for (int camera : cameras) {
        const int from = stretchStart(doc, camera);
        EXPECT_TRUE(std::any_of(signs.begin(), signs.end(), [&](int s) { return s == from; }))
            << "a sign where the stretch of the camera at route point " << camera << " begins";
    }
    for (int sign : signs) {
        EXPECT_EQ(stretchStart(doc, sign), sign) << "the sign at route point " << sign << " begins its stretch";
        EXPECT_TRUE(std::any_of(cameras.begin(), cameras.end(), [&](int c) { return stretchStart(doc, c) == sign; }))
            << "the sign at route point " << sign << " announces a camera";
    }
}

// Whether `path` ("A/B/C") names objects below `o`, one child name a step.
bool has(const Object& o, const std::string& path) {
    const Object* at = &o;
    for (std::size_t from = 0; at && from <= path.size();) {
        const std::size_t slash = std::min(path.find('/', from), path.size());
        at = at->findChild(path.substr(from, slash - from));
        from = slash + 1;
    }
    return at != nullptr;
}

// The street furniture of every level: a shelter at every stop and final
// stop, the speed camera's plate with the limit it fines above, the pumps
// of every refuel point, and at every toll plaza a booth and a red and
// white arm on its post that swings up.
TEST(CampaignLayout, EveryStopPumpCameraAndPlazaHasItsFurniture) {
    testkit::GameSession game;
    game.run("play 1");
    game.frames(1);
    const std::map<std::string, std::vector<std::string>> kParts{
        {"refuelpoint", {"Roadside/Pumps/Island", "Roadside/Pumps/Canopy", "Roadside/Pumps/Pump1/Body",
                         "Roadside/Pumps/Pump1/Display", "Roadside/Pumps/Pump1/Nozzle", "Roadside/Pumps/Pump2/Hose"}},
        {"speedcheck", {"Roadside/Post", "Roadside/Plate/Lens", "Roadside/LimitPlate/Face/Rim"}},
        {"tollplaza", {"Booth/Cabin", "Booth/Window", "Booth/Roof", "Barrier/Stand", "Barrier/Arm/Pole", "Barrier/Arm/Stripe1"}},
        {"tollplaza2", {"Booth/Cabin", "Booth/Window", "Booth/Roof", "Barrier/Stand", "Barrier/Arm/Pole", "Barrier/Arm/Stripe1"}},
    };
    std::map<std::string, int> seen;
    int stops = 0;
    for (Component* c : game.runtime().componentsOfClass(LevelRoute::kClassName)) {
        const auto& route = static_cast<const LevelRoute&>(*c);
        for (const Ref<Object>& stop : route.stops) {
            ASSERT_TRUE(stop);
            SCOPED_TRACE(route.object().name() + "/" + stop->name());
            for (const char* part : {"Shelter/Roof", "Shelter/Back", "Shelter/Sides", "Shelter/Bench/Seat", "Shelter/Flag/Plate"})
                EXPECT_TRUE(has(*stop, part)) << part;
            ++stops;
        }
        const Object& layout = route.object();
        for (std::size_t k = 0; k < layout.childCount(); ++k) {
            const Object& e = *layout.child(k);
            const auto parts = kParts.find(e.tag());
            if (parts == kParts.end()) continue;
            SCOPED_TRACE(layout.name() + "/" + e.name());
            ++seen[e.tag()];
            for (const std::string& part : parts->second) EXPECT_TRUE(has(e, part)) << part;
            if (e.tag() == "speedcheck") {
                EXPECT_EQ(numberOnSign(e, "LimitPlate"), PassengerTrigger::kFineSpeedKmh);
            }
            if (has(e, "Barrier/Arm")) {
                EXPECT_NE(e.findChild("Barrier")->findChild("Arm")->get<Tween>(), nullptr) << "the arm swings";
            }
        }
    }
    EXPECT_GT(stops, kLevelCount * 2);
    for (const auto& [tag, parts] : kParts) EXPECT_GE(seen[tag], 3) << tag;
}

// Wherever a stop stands in the town, the passengers at the door are in
// its cut-away's picture, and those who get off in the final stop's
// closing view: the first and the last of every group of every level that
// has passengers.
TEST(CampaignLayout, EveryStopsCutAwayShowsItsPassengers) {
    constexpr double kAtTheDoor = 9.5;       // seconds after the bus came in: in the cut-away
    constexpr double kStopOver = 13.5;       // the bus let go again
    constexpr double kSteppedOut = 6;        // at the final stop: all out, the view on
    testkit::GameSession game;
    int seen = 0;
    for (int level = 1; level <= kLastWaitingGroup; ++level) {
        game.run("play " + std::to_string(level));
        game.frames(1);
        game.run("click levelDescriptionPanel/OK");
        game.run("click enginePanel/OK");
        const LevelRoute* route = LevelRoute::current(game.runtime());
        ASSERT_NE(route, nullptr) << level;
        const std::string layout = "levelsdata/#" + std::to_string(level - 1) + "/";
        for (const Ref<Object>& stop : route->stops) {
            ASSERT_TRUE(stop);
            const bool last = stop->findChild("pasngerdrop") != nullptr;
            const Object* groups = stop->findChild(last ? "pasngerdrop" : "StandPasengers");
            ASSERT_NE(groups, nullptr);
            const Object& group = *groups->child(static_cast<std::size_t>(level - 1));
            if (group.childCount() == 0) continue;
            const std::string at = layout + stop->name() + "/" + groups->name() + "/" + group.name() + "/";
            SCOPED_TRACE(at);
            game.run("teleport " + layout + stop->name());
            game.seconds(last ? kSteppedOut : kAtTheDoor);
            game.expect("visible " + at + group.child(0)->name() + " == true");
            game.expect("visible " + at + group.child(group.childCount() - 1)->name() + " == true");
            ++seen;
            if (!last) game.seconds(kStopOver - kAtTheDoor);
        }
    }
    EXPECT_GT(seen, kLastWaitingGroup * 3);
}

INSTANTIATE_TEST_SUITE_P(Campaign, LevelLayout, testing::Range(1, kLevelCount + 1),
                         [](const testing::TestParamInfo<int>& i) { return "Level" + std::to_string(i.param); });

TEST(CampaignLayout, EveryKindOfRoadEventComesSeveralTimesAndLateLevelsHoldMore) {
    std::map<std::string, std::set<int>> levelsWith;
    std::array<int, 3> perDecade{};
    for (int level = 1; level <= kLevelCount; ++level) {
        const json doc = levelFile(level);
        for (const json& e : doc.value("roadEvents", json::array())) {
            levelsWith[e.at("tag").get<std::string>()].insert(level);
            ++perDecade[static_cast<std::size_t>((level - 1) / 10)];
        }
    }
    for (const char* tag : {"speedLimit", "speedcheck", "tollplaza", "tollplaza2", "water", "people1", "people", "failedddd",
                            "refuelpoint"}) {
        EXPECT_GE(levelsWith[tag].size(), 3u) << tag;
    }
    EXPECT_LT(perDecade[0], perDecade[1]);
    EXPECT_LT(perDecade[1], perDecade[2]);
}

}  // namespace
}  // namespace busrun
