// The whole town as the levels use it: the road graph tells the truth about
// the roads that are built, every start stands on a road, every junction
// reaches every other, bridges carry the roads over the water and only
// bridges do, everything stands on ground within the town, and the people
// at the zebra crossings walk across the road.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameSession.h"
#include "platform/PathFollower.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "scenes/Assets.h"
#include "scenes/RoadGraph.h"
#include "scenes/TownBuilder.h"

namespace busrun {
namespace {

using nlohmann::json;
using scenes::RoadGraph;

constexpr float kSky = 100;
constexpr float kBusHalfLength = 6;
constexpr float kBusHalfWidth = 1.25f;

// The level scene of level 1 with the town built, and its road graph.
class Town : public testing::Test {
protected:
    Town() : doc_(assets::loadJson(scenes::kTownFile)), graph_(RoadGraph::read(doc_)) {
        game_.run("play 1 story bus=0");
        game_.frames(1);
    }

    Object& object(const std::string& path) { return game_.runner().resolve(path); }

    // What a ray straight down from the sky meets first.
    const Object* below(Vec3 spot) {
        const auto hit = game_.runtime().physics().raycast({spot.x, kSky, spot.z}, {spot.x, -kSky, spot.z});
        return hit && hit->collider ? &hit->collider->object() : nullptr;
    }

    bool roadBelow(Vec3 spot) {
        const Object* o = below(spot);
        return o && o->parent() && o->parent()->name() == scenes::kRoadsName;
    }

    // With everything that stands put away, land is the scene's ground or
    // a piece of the town's land; a river bed is not.
    bool landBelow(Vec3 spot) {
        const Object* o = below(spot);
        return o && (o->name() == "Ground" || (o->parent() && o->parent()->name() == "Land"));
    }

    void clearAllButTheGround() {
        for (const char* path : {"Buses", "Town/Roads", "Town/Pavements", "Town/Buildings", "Town/Trees", "Town/Traffic"})
            object(path).setActive(false);
    }

    json doc_;
    RoadGraph graph_;
    testkit::GameSession game_;
};

Vec3 at(const json& pair) { return {pair[0].get<float>(), 0, pair[1].get<float>()}; }

// The rectangle a body of water covers on the ground.
struct Area {
    float minX, minZ, maxX, maxZ;
    bool holds(Vec3 p) const { return p.x > minX && p.x < maxX && p.z > minZ && p.z < maxZ; }
};

Area areaOf(const json& body) {
    const Vec3 c = at(body.at("at"));
    const Vec3 s = at(body.at("size"));
    return {c.x - s.x * 0.5f, c.z - s.z * 0.5f, c.x + s.x * 0.5f, c.z + s.z * 0.5f};
}

// Spots over a segment's strip and just beyond its sides, every few metres.
std::vector<std::pair<Vec3, bool>> probes(const RoadGraph& g, const scenes::RoadSegment& s) {
    constexpr float kStep = 5;
    constexpr float kInside = 0.3f;
    const Vec3 a = g.junctions()[s.from].at;
    const Vec3 along = (g.junctions()[s.to].at - a) * (1.0f / s.length);
    const Vec3 side = cross({0, 1, 0}, along);
    std::vector<std::pair<Vec3, bool>> spots;
    for (float t = g.junctionSize() * 0.5f + 1; t < s.length - g.junctionSize() * 0.5f - 1; t += kStep)
        for (const float sign : {-1.0f, 1.0f}) {
            spots.emplace_back(a + along * t + side * (sign * (s.width * 0.5f - kInside)), true);
            spots.emplace_back(a + along * t + side * (sign * (s.width * 0.5f + kInside)), false);
        }
    return spots;
}

TEST_F(Town, GraphNamesEveryBuiltRoadAndAgreesWithItWhereTheRoadEnds) {
    object("Buses").setActive(false);
    object("Town/Traffic").setActive(false);
    const Object& roads = object("Town/Roads");
    EXPECT_EQ(roads.childCount(), graph_.junctions().size() + graph_.segments().size());
    for (const scenes::RoadSegment& s : graph_.segments()) {
        SCOPED_TRACE(s.name);
        ASSERT_NE(roads.findChild(s.name), nullptr);
        for (const auto& [spot, road] : probes(graph_, s)) {
            ASSERT_EQ(graph_.onRoad(spot), road) << spot.x << ", " << spot.z;
            ASSERT_EQ(roadBelow(spot), road) << "built differently at " << spot.x << ", " << spot.z;
        }
    }
}

TEST_F(Town, EveryStartStandsOnARoadWithTheWholeBus) {
    const json starts = assets::loadJson("levels/gameplay.json");
    std::vector<json> all{starts.at("busPlacement")};
    for (const json& m : starts.at("startMarkers")) all.push_back(m);
    for (std::size_t k = 0; k < all.size(); ++k) {
        SCOPED_TRACE(k == 0 ? std::string("busPlacement") : "startMarkers[" + std::to_string(k - 1) + "]");
        const json& p = all[k].at("position");
        const Vec3 spot{p[0].get<float>(), 0, p[2].get<float>()};
        const Vec3 facing = Quat::euler({0, all[k].at("rotation")[1].get<float>(), 0}) * Vec3{0, 0, 1};
        EXPECT_TRUE(graph_.staysOnRoads({spot - facing * kBusHalfLength, spot + facing * kBusHalfLength}, kBusHalfWidth));
    }
}

TEST_F(Town, EveryJunctionReachesEveryOther) {
    EXPECT_TRUE(graph_.connected());
    // Across the river too, and the long way round is no shorter.
    EXPECT_GT(graph_.shortestDrive("A1", "T1"), 0);
    EXPECT_GE(graph_.shortestDrive("A1", "T1"), distance(graph_.junction("A1")->at, graph_.junction("T1")->at));
}

TEST_F(Town, BridgesCarryTheRoadOverTheWaterAndNoOtherRoadTouchesIt) {
    const json& bodies = doc_.at("water").at("bodies");
    const float reach = doc_.at("water").at("reach").get<float>();
    int bridges = 0;
    for (const scenes::RoadSegment& s : graph_.segments()) {
        SCOPED_TRACE(s.name);
        const Vec3 a = graph_.junctions()[s.from].at;
        const Vec3 b = graph_.junctions()[s.to].at;
        int wet = 0;
        for (const json& body : bodies) {
            const Area w = areaOf(body);
            int inside = 0, total = 0;
            for (const auto& [spot, road] : probes(graph_, s)) {
                ++total;
                inside += w.holds(spot) ? 1 : 0;
            }
            if (inside == 0) continue;
            ++wet;
            EXPECT_TRUE(s.bridge) << "runs into " << body.at("name");
            EXPECT_FALSE(w.holds(a) || w.holds(b)) << "a bridge ends on land, at its junctions";
            // The deck stays above the reach of the water's volume.
            EXPECT_LT(body.at("surface").get<float>() + reach, graph_.surfaceHeight()) << body.at("name");
            EXPECT_LT(inside, total) << "the whole bridge is over water";
        }
        if (!s.bridge) continue;
        ++bridges;
        EXPECT_EQ(wet, 1) << "a bridge crosses one water";
        // Off the middle of the deck, past its railing, lies the water's bed.
        const Vec3 middle = (a + b) * 0.5f;
        const Vec3 beyond = cross({0, 1, 0}, b - a) * (1.0f / s.length) * (s.width + 2);
        for (const Vec3 spot : {middle + beyond, middle - beyond}) {
            const Object* o = below(spot);
            ASSERT_NE(o, nullptr);
            EXPECT_EQ(o->name(), "Bed") << "no water under the bridge at " << spot.x << ", " << spot.z;
        }
    }
    EXPECT_GE(bridges, 1);
    for (const scenes::Junction& j : graph_.junctions())
        for (const json& body : bodies) {
            const Area w = areaOf(body);
            const float h = graph_.junctionSize() * 0.5f;
            EXPECT_FALSE(j.at.x + h > w.minX && j.at.x - h < w.maxX && j.at.z + h > w.minZ && j.at.z - h < w.maxZ)
                << "junction " << j.name << " in " << body.at("name");
        }
}

TEST_F(Town, RoadsBuildingsAndTreesStandOnLandWithinItsBounds) {
    clearAllButTheGround();
    const scenes::GroundBounds roads = graph_.bounds();
    const float h = graph_.junctionSize() * 0.5f - 0.1f;
    for (const scenes::Junction& j : graph_.junctions())
        for (const Vec3 corner : {Vec3{-h, 0, -h}, Vec3{h, 0, -h}, Vec3{-h, 0, h}, Vec3{h, 0, h}})
            EXPECT_TRUE(landBelow(j.at + corner)) << "junction " << j.name;
    for (const json& b : doc_.at("buildings")) {
        const Vec3 c = at(b.at("at"));
        const Vec3 half{b.at("size")[0].get<float>() * 0.5f, 0, b.at("size")[2].get<float>() * 0.5f};
        for (const Vec3 corner : {Vec3{-half.x, 0, -half.z}, Vec3{half.x, 0, -half.z}, Vec3{-half.x, 0, half.z}, half})
            EXPECT_TRUE(landBelow(c + corner)) << b.at("name");
    }
    for (const json& t : doc_.at("trees")) EXPECT_TRUE(landBelow(at(t.at("at")))) << t.at("at");
    // The land covers the corners of what the roads span.
    for (const Vec3 corner : {Vec3{roads.minX, 0, roads.minZ}, Vec3{roads.maxX, 0, roads.minZ}, Vec3{roads.minX, 0, roads.maxZ},
                              Vec3{roads.maxX, 0, roads.maxZ}})
        EXPECT_TRUE(landBelow(corner)) << corner.x << ", " << corner.z;
    // Nothing of the land lies past the roads by more than a plot.
    constexpr float kPlot = 60;
    for (const json& b : doc_.at("buildings")) {
        const Vec3 c = at(b.at("at"));
        EXPECT_TRUE((scenes::GroundBounds{roads.minX - kPlot, roads.minZ - kPlot, roads.maxX + kPlot, roads.maxZ + kPlot}).contains(c))
            << b.at("name");
    }
}

TEST_F(Town, WalkersCrossTheirRoadFromPavementToPavementAndBlockNothing) {
    constexpr float kSeconds = 6;  // less than one crossing
    const Object& crossings = object("Town/Crossings");
    ASSERT_GT(crossings.childCount(), 0u);
    const float kerb = doc_.at("pavement").at("width").get<float>();
    std::vector<std::pair<const Object*, Vec3>> walkers;
    for (std::size_t k = 0; k < crossings.childCount(); ++k) {
        const Object& c = *crossings.child(k);
        for (std::size_t i = 0; i < c.childCount(); ++i)
            if (c.child(i)->get<PathFollower>()) walkers.emplace_back(c.child(i), c.child(i)->transform().position());
    }
    ASSERT_FALSE(walkers.empty());
    game_.seconds(kSeconds);
    for (const auto& [w, start] : walkers) {
        SCOPED_TRACE(w->parent()->name() + "/" + w->name());
        const Object& c = *w->parent();
        const scenes::RoadSegment* road = graph_.segmentAt(c.transform().position());
        ASSERT_NE(road, nullptr);
        const std::vector<Vec3> path = w->get<PathFollower>()->waypoints();
        ASSERT_EQ(path.size(), 2u);
        // From one pavement to the other, straight across the road.
        for (const Vec3 end : path) {
            EXPECT_FALSE(graph_.onRoad(end));
            const Vec3 local = c.transform().rotation().inverse() * (end - c.transform().position());
            EXPECT_NEAR(std::fabs(local.z), road->width * 0.5f + kerb * 0.5f, 0.01f);
        }
        const Vec3 now = w->transform().position();
        EXPECT_NEAR(distance(start, now), w->get<PathFollower>()->speed * kSeconds, 0.5f) << "it walks on";
        EXPECT_EQ(w->get<Collider>(), nullptr);
    }
}

}  // namespace
}  // namespace busrun
