#pragma once
// The town's roads as a graph, read from the town file without building
// anything: named junctions (square pads of the road's junctionSize) joined
// by road segments, the stretches of a street between two of its junctions.
// Routes are planned and checked on it: whether a polyline on the ground
// keeps to the road surfaces, and how long it is to drive.
//
// Ground points are Vec3 with y ignored (x east, z north, metres).

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Math.h"

namespace busrun::scenes {

struct Junction {
    std::string name;
    Vec3 at;  // centre of its pad, y = 0
};

struct RoadSegment {
    std::string name;    // "<street>_<from><to>", as the road object is named
    std::string street;
    std::size_t from = 0, to = 0;  // junction indices
    float width = 0;
    bool bridge = false;
    float length = 0;  // junction centre to junction centre: what driving it takes
};

struct GroundBounds {
    float minX = 0, minZ = 0, maxX = 0, maxZ = 0;
    bool contains(Vec3 p) const { return p.x >= minX && p.x <= maxX && p.z >= minZ && p.z <= maxZ; }
};

class RoadGraph {
public:
    // From the town file's "road", "junctions" and "streets"; a value that
    // does not fit throws assets::ContentError naming the entry.
    static RoadGraph read(const nlohmann::json& town);

    const std::vector<Junction>& junctions() const { return junctions_; }
    const std::vector<RoadSegment>& segments() const { return segments_; }
    float junctionSize() const { return pad_; }
    float surfaceHeight() const { return top_; }

    const Junction* junction(const std::string& name) const;
    // The segment between two junctions, in either direction.
    const RoadSegment* segment(const std::string& a, const std::string& b) const;
    // The segment whose strip (not a pad) holds the point, if any.
    const RoadSegment* segmentAt(Vec3 ground) const;

    // On a junction pad or a segment's strip, at least `margin` metres in
    // from its sides.
    bool onRoad(Vec3 ground, float margin = 0) const;
    // The first point of the polyline, sampled every `step` metres, that
    // is not on a road; none when it keeps to the roads all the way.
    std::optional<Vec3> firstOffRoad(const std::vector<Vec3>& polyline, float margin = 0, float step = 1) const;
    bool staysOnRoads(const std::vector<Vec3>& polyline, float margin = 0, float step = 1) const {
        return !firstOffRoad(polyline, margin, step);
    }

    // Every junction reaches every other along the segments.
    bool connected() const;
    // The shortest drive between two junctions' centres along the
    // segments; negative when there is none.
    float shortestDrive(const std::string& from, const std::string& to) const;
    // What the road surfaces cover.
    GroundBounds bounds() const;

private:
    bool onPad(const Junction& j, Vec3 p, float margin) const;
    bool onStrip(const RoadSegment& s, Vec3 p, float margin) const;

    std::vector<Junction> junctions_;
    std::vector<RoadSegment> segments_;
    float pad_ = 0, top_ = 0;
};

// The length of a polyline on the ground.
float drivingLength(const std::vector<Vec3>& polyline);

}  // namespace busrun::scenes
