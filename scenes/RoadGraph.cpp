/*
 * Turns the town file's junctions and streets into a graph and answers questions about position
 * and distance on it. Reading checks the values first, and the geometry relies on that: segment
 * lengths are above zero and end indices are valid. Point tests treat the roads as square pads
 * joined by straight strips, while connectivity and shortest drive use only the segments, which
 * can be driven both ways. Lookups are plain scans over all junctions or segments.
 */
#include "scenes/RoadGraph.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>

#include "scenes/TownBuilder.h"

namespace busrun::scenes {

namespace {

using namespace content;

const std::string kWhere = std::string(kTownFile) + ":";

std::string in(const std::string& path) { return kWhere + " " + path; }

Vec3 flat(Vec3 v) { return {v.x, 0, v.z}; }

}  // namespace

// Junctions are read in full before the streets, since streets refer to them by name and segments
// store their indices.
RoadGraph RoadGraph::read(const json& town) {
    RoadGraph g;
    const json& road = member(town, "road", kWhere);
    const float width = number(road, "width", in("road"), kRoadMetres);
    g.pad_ = number(road, "junctionSize", in("road"), kRoadMetres);
    g.top_ = number(road, "surfaceHeight", in("road"));
    if (width <= 0 || g.pad_ < width) fail(in("road"), "needs a width above 0 and junctions at least as wide");

    const json& junctions = list(town, "junctions", kWhere);
    for (std::size_t k = 0; k < junctions.size(); ++k) {
        const std::string where = item(in("junctions"), k);
        Junction j{text(junctions[k], "name", where), ground(junctions[k], "at", where)};
        // Checked before the junction is added, so the search sees only earlier ones. Unique names
        // keep each later lookup unambiguous.
        if (g.junction(j.name)) fail(where, "repeats the junction name " + j.name);
        g.junctions_.push_back(std::move(j));
    }

    const json& streets = list(town, "streets", kWhere);
    for (std::size_t k = 0; k < streets.size(); ++k) {
        const std::string where = item(in("streets"), k);
        const std::string name = text(streets[k], "name", where);
        const json& through = list(streets[k], "through", where);
        if (through.size() < 2) fail(where + ".through", "needs at least two junctions");
        const float streetWidth = streets[k].contains("width") ? number(streets[k], "width", where, kRoadMetres) : width;
        if (streetWidth <= 0 || streetWidth > g.pad_) fail(where + ".width", "must be above 0 and no wider than a junction");
        const bool bridge = optionalFlag(streets[k], "bridge", where);
        std::size_t previous = 0;
        for (std::size_t i = 0; i < through.size(); ++i) {
            const json& v = through[i];
            const Junction* j = v.is_string() ? g.junction(v.get<std::string>()) : nullptr;
            if (!j) fail(where + ".through", "names no junction: " + v.dump());
            // The pointer's offset in the vector is the junction's index. The vector no longer
            // grows here, and the stored indices stay valid when the graph is moved or copied.
            const std::size_t index = static_cast<std::size_t>(j - g.junctions_.data());
            if (i > 0) {
                const Junction& a = g.junctions_[previous];
                const float length = distance(a.at, j->at);
                // Lengths run from centre to centre, and half a pad lies at each end. With pads of
                // 20, centres 50 apart leave a strip of 30, and centres 20 apart are refused.
                // Naming the same junction twice in a row fails here too.
                if (length - g.pad_ <= 0) fail(where, "has junctions " + a.name + " and " + j->name + " too close for a road");
                // Each neighbouring pair makes one segment: a street Main through A, B and C gives
                // Main_AB and Main_BC.
                g.segments_.push_back({name + "_" + a.name + j->name, name, previous, index, streetWidth, bridge, length});
            }
            previous = index;
        }
    }
    return g;
}

const Junction* RoadGraph::junction(const std::string& name) const {
    for (const Junction& j : junctions_)
        if (j.name == name) return &j;
    return nullptr;
}

// If several streets join the same two junctions, the first in file order is returned.
const RoadSegment* RoadGraph::segment(const std::string& a, const std::string& b) const {
    for (const RoadSegment& s : segments_) {
        const std::string& from = junctions_[s.from].name;
        const std::string& to = junctions_[s.to].name;
        if ((from == a && to == b) || (from == b && to == a)) return &s;
    }
    return nullptr;
}

const RoadSegment* RoadGraph::segmentAt(Vec3 ground) const {
    for (const RoadSegment& s : segments_)
        if (onStrip(s, ground, 0)) return &s;
    return nullptr;
}

// The pad is a square along the x and z axes. A pad of 20 with a margin of 2 accepts points up to
// 8 from the centre on either axis.
bool RoadGraph::onPad(const Junction& j, Vec3 p, float margin) const {
    const float half = pad_ * 0.5f - margin;
    return std::fabs(p.x - j.at.x) <= half && std::fabs(p.z - j.at.z) <= half;
}

// The strip runs between the two pads. A point near a pad's edge where the
// strip goes on is well on the road, so the strip reaches `margin` into
// its pads.
bool RoadGraph::onStrip(const RoadSegment& s, Vec3 p, float margin) const {
    const Vec3 a = junctions_[s.from].at;
    // Dividing by the length, which read keeps above zero, makes this a unit vector, so the dot
    // product below is in metres.
    const Vec3 along = (junctions_[s.to].at - a) * (1.0f / s.length);
    const Vec3 offset = flat(p) - a;
    const float t = dot(offset, along);
    const float across = std::fabs(dot(offset, cross({0, 1, 0}, along)));
    // With pads of 20, a length of 100, a width of 10 and a margin of 2, t may run from 8 to 92
    // and across up to 3. The shrunken pad ends at 8 as well, so no gap opens between pad and
    // strip.
    return t >= pad_ * 0.5f - margin && t <= s.length - pad_ * 0.5f + margin && across <= s.width * 0.5f - margin;
}

bool RoadGraph::onRoad(Vec3 ground, float margin) const {
    for (const Junction& j : junctions_)
        if (onPad(j, ground, margin)) return true;
    for (const RoadSegment& s : segments_)
        if (onStrip(s, ground, margin)) return true;
    return false;
}

std::optional<Vec3> RoadGraph::firstOffRoad(const std::vector<Vec3>& polyline, float margin, float step) const {
    for (std::size_t i = 0; i < polyline.size(); ++i) {
        if (!onRoad(polyline[i], margin)) return flat(polyline[i]);
        if (i + 1 == polyline.size()) break;
        const Vec3 a = flat(polyline[i]);
        const Vec3 ab = flat(polyline[i + 1]) - a;
        const float length = ab.length();
        for (float s = step; s < length; s += step) {
            // Two equal points in a row give length 0, and the loop is then not entered, so this
            // never divides by zero.
            const Vec3 spot = a + ab * (s / length);
            if (!onRoad(spot, margin)) return spot;
        }
    }
    return std::nullopt;
}

// Walks the graph from junction 0 and checks that nothing was left out. Junctions are marked when
// queued, so each is queued once at most.
bool RoadGraph::connected() const {
    if (junctions_.empty()) return true;
    std::vector<bool> reached(junctions_.size(), false);
    std::vector<std::size_t> todo{0};
    reached[0] = true;
    while (!todo.empty()) {
        const std::size_t here = todo.back();
        todo.pop_back();
        for (const RoadSegment& s : segments_) {
            if (s.from != here && s.to != here) continue;
            const std::size_t there = s.from == here ? s.to : s.from;
            if (reached[there]) continue;
            reached[there] = true;
            todo.push_back(there);
        }
    }
    return std::all_of(reached.begin(), reached.end(), [](bool r) { return r; });
}

// Dijkstra's search over the segments. An unknown name gives -1, like an unreachable goal, and a
// junction to itself gives 0.
float RoadGraph::shortestDrive(const std::string& from, const std::string& to) const {
    const Junction* a = junction(from);
    const Junction* b = junction(to);
    if (!a || !b) return -1;
    constexpr float kFar = std::numeric_limits<float>::infinity();
    std::vector<float> best(junctions_.size(), kFar);
    using Entry = std::pair<float, std::size_t>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    const auto start = static_cast<std::size_t>(a - junctions_.data());
    const auto goal = static_cast<std::size_t>(b - junctions_.data());
    best[start] = 0;
    open.push({0, start});
    while (!open.empty()) {
        const auto [sofar, here] = open.top();
        open.pop();
        // Segment lengths are positive, so the first time the goal comes off the queue its
        // distance is final.
        if (here == goal) return sofar;
        // Improved distances are pushed again without removing the old entry. If a junction was
        // queued at 120 and then at 90, the 120 entry is dropped here.
        if (sofar > best[here]) continue;
        for (const RoadSegment& s : segments_) {
            if (s.from != here && s.to != here) continue;
            const std::size_t there = s.from == here ? s.to : s.from;
            if (sofar + s.length >= best[there]) continue;
            best[there] = sofar + s.length;
            open.push({best[there], there});
        }
    }
    return -1;
}

// Without junctions the limits stay inverted, so contains is false for any ordinary point.
GroundBounds RoadGraph::bounds() const {
    GroundBounds b{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                   std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
    const float half = pad_ * 0.5f;  // a street along an axis never reaches past the pads it joins
    for (const Junction& j : junctions_) {
        b.minX = std::min(b.minX, j.at.x - half);
        b.minZ = std::min(b.minZ, j.at.z - half);
        b.maxX = std::max(b.maxX, j.at.x + half);
        b.maxZ = std::max(b.maxZ, j.at.z + half);
    }
    return b;
}

// Heights are flattened out, and fewer than two points give 0.
float drivingLength(const std::vector<Vec3>& polyline) {
    float total = 0;
    for (std::size_t i = 1; i < polyline.size(); ++i) total += distance(flat(polyline[i - 1]), flat(polyline[i]));
    return total;
}

}  // namespace busrun::scenes
