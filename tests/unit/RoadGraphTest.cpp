// The road graph read from a town file: which ground is road, how long a
// drive is, whether the junctions all reach each other, and the faults of
// a town file it refuses.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "scenes/Assets.h"
#include "scenes/RoadGraph.h"

namespace busrun {
namespace {

using nlohmann::json;
using scenes::RoadGraph;

// An L of two streets, 10 m wide with 20 m pads, and a 14 m wide avenue:
//
//   C (0,100)
//   |
//   A (0,0) --- B (100,0) === D (200,0)
json smallTown() {
    // Low passes three junctions and so yields two segments, which with the Avenue makes three. A
    // 20 m pad reaches 10 m from its junction's centre.
    return json::parse(R"({
      "road": {"width": 10, "junctionSize": 20, "surfaceHeight": 0.1},
      "junctions": [{"name": "A", "at": [0, 0]}, {"name": "B", "at": [100, 0]},
                    {"name": "C", "at": [0, 100]}, {"name": "D", "at": [200, 0]}],
      "streets": [{"name": "Low", "through": ["C", "A", "B"]},
                  {"name": "Avenue", "through": ["B", "D"], "width": 14, "bridge": true}]
    })");
}

Vec3 at(float x, float z) { return {x, 0, z}; }

TEST(RoadGraph, ReadsJunctionsAndNamedSegmentsWithTheirLengths) {
    const RoadGraph g = RoadGraph::read(smallTown());
    ASSERT_EQ(g.junctions().size(), 4u);
    ASSERT_EQ(g.segments().size(), 3u);
    // A segment is named after its street and its two ends, in the order the street's list passes
    // them.
    EXPECT_EQ(g.segments()[0].name, "Low_CA");
    EXPECT_EQ(g.segments()[1].name, "Low_AB");
    // The ends are given backwards on purpose: the lookup works either way round, while the name
    // keeps the order of the file.
    const scenes::RoadSegment* avenue = g.segment("D", "B");
    ASSERT_NE(avenue, nullptr);
    EXPECT_EQ(avenue->name, "Avenue_BD");
    EXPECT_FLOAT_EQ(avenue->length, 100);
    EXPECT_FLOAT_EQ(avenue->width, 14);
    EXPECT_TRUE(avenue->bridge);
    EXPECT_FALSE(g.segment("A", "B")->bridge);
    EXPECT_EQ(g.segment("C", "B"), nullptr) << "no street joins them directly";
}

TEST(RoadGraph, TellsRoadFromVergeOnStripsAndPads) {
    const RoadGraph g = RoadGraph::read(smallTown());
    struct Case {
        const char* where;
        Vec3 spot;
        // Metres kept in from the road's sides. On a 10 m street a margin of 2 leaves 3 m either
        // side of the centre line, so 2.5 passes and 4 does not. On a pad a margin of 1 leaves 9
        // m, so (9.5, 3) passes only because the strip, then 4 m to each side, runs on into the
        // pad; (9.5, 8) is outside both.
        float margin;
        bool road;
    } const cases[] = {
        {"middle of a street", at(50, 0), 0, true},
        {"its right lane", at(50, -2.5f), 0, true},
        {"its very edge", at(50, 5), 0, true},
        {"just past its edge", at(50, 5.1f), 0, false},
        {"the lane, kept 2 m in", at(50, -2.5f), 2, true},
        {"near the edge, kept 2 m in", at(50, 4), 2, false},
        {"a pad's corner", at(9.5f, 9.5f), 0, true},
        {"beside the pad, along no street", at(15, 9), 0, false},
        {"the wider avenue's edge", at(150, 6.9f), 0, true},
        {"the verge between streets", at(50, 50), 0, false},
        {"where a strip meets its pad", at(10, 3), 0, true},
        {"inside a pad where its strip goes on, kept 1 m in", at(9.5f, 3), 1, true},
        {"inside a pad by its edge, kept 1 m in", at(9.5f, 8), 1, false},
    };
    for (const Case& c : cases) EXPECT_EQ(g.onRoad(c.spot, c.margin), c.road) << c.where;
    EXPECT_EQ(g.segmentAt(at(150, 0)), g.segment("B", "D"));
    EXPECT_EQ(g.segmentAt(at(0, 0)), nullptr) << "a pad belongs to no one segment";
}

TEST(RoadGraph, FollowsAPolylineAndFindsWhereItLeavesTheRoad) {
    const RoadGraph g = RoadGraph::read(smallTown());
    // Up the lane of Low from C, round the corner at A, east to D.
    const std::vector<Vec3> onRoads{at(-2.5f, 90), at(-2.5f, -2.5f), at(190, -2.5f)};
    EXPECT_TRUE(g.staysOnRoads(onRoads));
    // The length is the sum of the straight pieces: 90 down to -2.5 is 92.5 m, and -2.5 across to
    // 190 is 192.5 m.
    EXPECT_FLOAT_EQ(scenes::drivingLength(onRoads), 92.5f + 192.5f);
    // Cutting the corner from C's street to B's runs over the verge.
    const std::vector<Vec3> cut{at(-2.5f, 90), at(90, -2.5f)};
    const auto off = g.firstOffRoad(cut);
    ASSERT_TRUE(off.has_value());
    EXPECT_FALSE(g.onRoad(*off));
    // Moves one metre back towards the start, along the same straight line. The start is on the
    // road, so the distance divided by is not zero.
    EXPECT_TRUE(g.onRoad(*off + (at(-2.5f, 90) - *off) * (1.0f / distance(*off, at(-2.5f, 90)))))
        << "the sample a step before it is still on the road";
    // A polyline that starts off the road is refused at its first point.
    EXPECT_EQ(g.firstOffRoad({at(50, 50), at(50, 0)}), std::optional<Vec3>(at(50, 50)));
}

TEST(RoadGraph, KnowsWhetherEveryJunctionReachesEveryOther) {
    json doc = smallTown();
    EXPECT_TRUE(RoadGraph::read(doc).connected());
    // C to A, A to B and B to D are 100 m each.
    EXPECT_FLOAT_EQ(RoadGraph::read(doc).shortestDrive("C", "D"), 300);
    // E is a junction that no street passes through, so it can't be reached from the others.
    doc["junctions"].push_back({{"name", "E"}, {"at", {500, 500}}});
    const RoadGraph g = RoadGraph::read(doc);
    EXPECT_FALSE(g.connected());
    // A negative length stands for no drive at all, both for an unreachable junction and for a
    // name the graph doesn't know.
    EXPECT_LT(g.shortestDrive("A", "E"), 0);
    EXPECT_LT(g.shortestDrive("A", "Nowhere"), 0);
    const scenes::GroundBounds b = g.bounds();
    // The bounds take in whole pads, not just centres: 0 - 10 at one end and 500 + 10 at the
    // other. The cut-off junction E counts too.
    EXPECT_FLOAT_EQ(b.minX, -10);
    EXPECT_FLOAT_EQ(b.maxX, 510);
    EXPECT_FLOAT_EQ(b.minZ, -10);
    EXPECT_FLOAT_EQ(b.maxZ, 510);
}

TEST(RoadGraph, RefusesATownFileWithTheEntryNamed) {
    struct Case {
        const char* fault;
        std::function<void(json&)> breakIt;
        // Only a part of the error text has to match. The sizes are chosen against the 20 m pads:
        // junctions 15 m apart would have overlapping pads, and a 24 m street is wider than its
        // pad.
        const char* message;
    } const cases[] = {
        {"an unknown junction", [](json& d) { d["streets"][0]["through"][1] = "Q"; }, "town/town.json: streets[0].through names no junction: \"Q\""},
        {"junctions too close", [](json& d) { d["junctions"][1]["at"] = json::array({15, 0}); }, "streets[0] has junctions A and B too close for a road"},
        {"a repeated name", [](json& d) { d["junctions"][3]["name"] = "A"; }, "junctions[3] repeats the junction name A"},
        {"a street wider than its pads", [](json& d) { d["streets"][1]["width"] = 24; }, "streets[1].width must be above 0"},
        {"a street of one junction", [](json& d) { d["streets"][1]["through"] = json::array({"B"}); }, "streets[1].through needs at least two junctions"},
        {"a bridge flag that is no flag", [](json& d) { d["streets"][1]["bridge"] = "yes"; }, "streets[1].bridge must be true or false"},
        {"no road", [](json& d) { d.erase("road"); }, "town/town.json: needs 'road'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        // Each fault is made in a fresh copy, so one case can't hide or cause the error of the
        // next.
        json doc = smallTown();
        c.breakIt(doc);
        try {
            RoadGraph::read(doc);
            // Reached only if read() accepted the broken file.
            ADD_FAILURE() << "read";
        } catch (const assets::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace busrun
