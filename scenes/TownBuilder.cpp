/*
 * Turns the town's JSON description into a tree of scene objects with shapes, colliders and
 * behaviours. The content helpers check each value as it is read and throw an error naming its
 * place in the file, so builders work with checked values. buildTown reads the road graph first,
 * because the roads and the pedestrian crossings take their positions and widths from it. It then
 * adds land, water, buildings, trees, traffic and crossings under one root. The builder classes do
 * their work while buildTown runs and are then dropped; what remains is the objects and components
 * they created.
 */
#include "scenes/TownBuilder.h"

#include <cmath>
#include <cstdint>
#include <sstream>
#include <map>
#include <optional>

#include "level/GiveWay.h"
#include "level/TrafficWay.h"
#include "level/WheelRotation.h"
#include "platform/Object.h"
#include "platform/PathFollower.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleLooks.h"
#include "scenes/Assets.h"
#include "scenes/RoadGraph.h"
#include "state/GameNames.h"

namespace busrun::scenes {

namespace content {

namespace {
}  // namespace

// Must throw every time: callers carry on after it as if the value were good. Crossings::crossing,
// for one, dereferences its road pointer right after the null check.
void fail(const std::string& what, const std::string& problem) { throw assets::ContentError(what + " " + problem); }

namespace {
// "file: entry.key", or "file: key" at the top of a file.
std::string joined(const std::string& where, const char* key) {
    // The trailing colon marks the top of a file. With "town:" and "road" this gives "town: road";
    // with "town: road" and "width" it gives "town: road.width".
    return where.ends_with(':') ? where + " " + key : where + "." + key;
}
}  // namespace

const json& member(const json& entry, const char* key, const std::string& where) {
    // The check has to come before the lookup, since indexing a const json object with a missing
    // key is undefined. The result refers into the entry, so the document must outlive it.
    if (!entry.is_object() || !entry.contains(key)) fail(where, std::string("needs '") + key + "'");
    return entry[key];
}

const json& list(const json& entry, const char* key, const std::string& where) {
    const json& l = member(entry, key, where);
    // An empty list passes; callers that need entries check for that themselves, as Traffic::paths
    // and the Crossings constructor do.
    if (!l.is_array()) fail(joined(where, key), "must be a list");
    return l;
}

namespace {
std::string shown(double v) {
    // Whole values go through to_string because a stream with its default six digits would show
    // 1000000 as 1e+06 in an error message.
    if (const std::optional<long long> whole = exactly<long long>(v)) return std::to_string(*whole);
    std::ostringstream out;
    out << v;
    return out.str();
}

std::string between(Range range) { return "from " + shown(range.least) + " to " + shown(range.most); }
}  // namespace

float numberValue(const json& v, const std::string& what, Range range) {
    if (!v.is_number()) fail(what, "must be a number");
    const double d = v.get<double>();
    // Written as a negated "inside" test so that NaN, which fails every comparison, is refused as
    // well. Both ends of the range are allowed.
    if (!(d >= range.least && d <= range.most)) fail(what, "must be " + between(range) + ", not " + shown(d));
    return static_cast<float>(d);
}

int wholeValue(const json& v, const std::string& what, Range range) {
    // A number written with a decimal point is refused even if its value is whole: 3 passes, 3.0
    // does not.
    if (!v.is_number_integer()) fail(what, "must be a whole number");
    // Read wide: a count beyond 32 bits must be refused, not wrapped.
    const double d = v.is_number_unsigned() ? static_cast<double>(v.get<std::uint64_t>()) : static_cast<double>(v.get<std::int64_t>());
    // 4294967297 would wrap to 1 in 32 bits; as a double it keeps its size and is caught here. The
    // message dumps the original JSON value rather than the converted one.
    if (!(d >= range.least && d <= range.most)) fail(what, "must be " + between(range) + ", not " + v.dump());
    // The cast relies on the check above, so the range a caller passes must itself lie within what
    // an int can hold.
    return static_cast<int>(d);
}

float number(const json& entry, const char* key, const std::string& where, Range range) {
    return numberValue(member(entry, key, where), joined(where, key), range);
}

int whole(const json& entry, const char* key, const std::string& where, Range range) {
    return wholeValue(member(entry, key, where), joined(where, key), range);
}

std::string text(const json& entry, const char* key, const std::string& where) {
    const json& v = member(entry, key, where);
    if (!v.is_string()) fail(joined(where, key), "must be a text");
    return v.get<std::string>();
}

const json& optional(const json& entry, const char* key) {
    // Static, so the reference returned for a missing key stays valid after the call. A default
    // json is null, which is what callers test for.
    static const json kAbsent;
    if (!entry.is_object()) return kAbsent;
    const auto it = entry.find(key);
    return it == entry.end() ? kAbsent : *it;
}

bool optionalFlag(const json& entry, const char* key, const std::string& where) {
    const json& v = optional(entry, key);
    // A missing key and an explicit null both count as false; any other value that is not a
    // boolean is an error.
    if (v.is_null()) return false;
    if (!v.is_boolean()) fail(joined(where, key), "must be true or false");
    return v.get<bool>();
}

namespace {
bool numbers(const json& v, std::size_t count, Range range = kMetres) {
    // The count must match exactly, so a position with an extra number is refused rather than cut
    // short. Callers can then index the elements without further checks.
    if (!v.is_array() || v.size() != count) return false;
    for (const json& e : v)
        if (!e.is_number() || !(e.get<double>() >= range.least && e.get<double>() <= range.most)) return false;
    return true;
}

std::string within(Range range) { return " with each number " + between(range); }
}  // namespace

Vec3 vec3(const json& entry, const char* key, const std::string& where) {
    const json& v = member(entry, key, where);
    if (!numbers(v, 3)) fail(joined(where, key), "must be [x, y, z]" + within(kMetres));
    // The float conversions rely on the check above having found three numbers in range.
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

Color color(const json& entry, const char* key, const std::string& where) {
    return colorValue(member(entry, key, where), joined(where, key));
}

Color colorValue(const json& value, const std::string& what) {
    if (!numbers(value, 3, kColourShare)) fail(what, "must be [r, g, b]" + within(kColourShare));
    // The file gives only red, green and blue; alpha is fixed at 1, so colours from the content
    // are opaque.
    return {value[0].get<float>(), value[1].get<float>(), value[2].get<float>(), 1};
}

Vec3 ground(const json& entry, const char* key, const std::string& where, float y) {
    return groundPoint(member(entry, key, where), joined(where, key), y);
}

Vec3 groundPoint(const json& value, const std::string& what, float y) {
    if (!numbers(value, 2)) fail(what, "must be [x, z]" + within(kMetres));
    // The second number in the file becomes z, not y: [3, 7] with y 0 gives {3, 0, 7}. Sizes of
    // flat pieces are read the same way.
    return {value[0].get<float>(), y, value[1].get<float>()};
}

std::string item(const std::string& where, std::size_t k) { return where + "[" + std::to_string(k) + "]"; }

Quat heading(float degrees) { return Quat::euler({0, degrees, 0}); }

// Angle from +z towards +x, the inverse of heading: {0, 0, 1} gives 0 and {1, 0, 0} gives 90.
// Height is ignored, and a zero vector gives 0.
float headingOf(Vec3 direction) { return std::atan2(direction.x, direction.z) * kRadToDeg; }

Shape& shape(Object& o, Shape::Kind kind, Vec3 size, Color c) {
    auto& s = o.add<Shape>();
    s.kind = kind;
    s.size = size;
    s.color = c;
    return s;
}

// The position is the part's centre in the parent's frame, so callers raise a part by half its
// height to stand it on something. It gets no collider; those that should block add solidBox
// themselves.
Object& part(Object& parent, const std::string& name, Shape::Kind kind, Vec3 size, Vec3 at, Color c) {
    Object& o = parent.createChild(name);
    o.transform().setLocalPosition(at);
    shape(o, kind, size, c);
    return o;
}

Collider& solidBox(Object& o, Vec3 size, Vec3 center) {
    auto& c = o.add<Collider>();
    c.kind = Collider::Kind::Box;
    c.size = size;
    c.center = center;
    return c;
}

Collider& volume(Object& o, Vec3 size) {
    // Raised by half its height so that the box stands on the object's origin: a size of 4 high
    // covers y 0 to 4 instead of -2 to 2.
    Collider& c = solidBox(o, size, {0, size.y * 0.5f, 0});
    c.isTrigger = true;
    return c;
}

}  // namespace content

namespace {

using namespace content;

// Ends with the colon that joined looks for, so keys at the top of the file are reported without a
// leading dot.
const std::string kWhere = std::string(kTownFile) + ":";
constexpr float kMarkingLift = 0.01f;  // markings sit just on the asphalt
constexpr float kMarkingThickness = 0.02f;
constexpr float kTrunkShare = 0.45f;   // of a tree's height
constexpr float kTrunkWidth = 0.4f;
constexpr float kCrownShare = 0.5f;
constexpr float kWheelInset = 0.8f;    // wheel centres from the car's ends
constexpr Color kBark{0.4f, 0.28f, 0.18f, 1};
constexpr Color kLeaves{0.2f, 0.5f, 0.2f, 1};
constexpr Color kCarGlass{0.2f, 0.27f, 0.34f, 1};
constexpr Color kCarHeadlight{1.0f, 0.97f, 0.85f, 1};
constexpr Color kCarBrakeLight{1.0f, 0.08f, 0.06f, 1};
constexpr float kCarRoof = 0.06f;       // m of painted roof over the cabin
constexpr float kCarLampDepth = 0.04f;
constexpr Color kTyre{0.08f, 0.08f, 0.08f, 1};

std::string in(const std::string& path) { return kWhere + " " + path; }

// The road surfaces, their markings, the pavements beside them and the
// railings and deck of bridges.
class RoadLayout {
public:
    // Reads every road look before build creates any surface, so bad values are reported early.
    // The graph is kept by reference and must outlive this object.
    RoadLayout(Object& town, const json& doc, const RoadGraph& graph)
        : graph_(graph), roads_(town.createChild(kRoadsName)), pavements_(town.createChild("Pavements")) {
        const json& road = member(doc, "road", kWhere);
        const json& marking = member(road, "marking", in("road"));
        const json& pavement = member(doc, "pavement", kWhere);
        asphalt_ = color(road, "asphalt", in("road"));
        markingColor_ = color(marking, "color", in("road.marking"));
        markingWidth_ = number(marking, "width", in("road.marking"));
        dash_ = number(marking, "dash", in("road.marking"), kRoadMetres);
        gap_ = number(marking, "gap", in("road.marking"), kRoadMetres);
        kerbWidth_ = number(pavement, "width", in("pavement"));
        kerbHeight_ = number(pavement, "height", in("pavement"));
        kerbColor_ = color(pavement, "color", in("pavement"));
        // The bridge looks are optional. Without them the railing height stays 0, and bridgeSides
        // takes that as the sign that they are missing.
        if (doc.contains("bridge")) {
            const json& bridge = member(doc, "bridge", kWhere);
            railing_ = {number(bridge, "railingWidth", in("bridge")), number(bridge, "railingHeight", in("bridge")), 0};
            deckDepth_ = number(bridge, "deckDepth", in("bridge"));
            bridgeColor_ = color(bridge, "color", in("bridge"));
        }
    }

    void build() {
        // Each junction gets a square pad, and segment shortens its road to match, so pads and
        // roads meet without overlapping along the road.
        const float pad = graph_.junctionSize();
        for (const Junction& j : graph_.junctions())
            surface(roads_.createChild("Junction_" + j.name), j.at + Vec3{0, graph_.surfaceHeight(), 0}, 0, {pad, 0, pad});
        for (const RoadSegment& s : graph_.segments()) segment(s);
    }

private:
    // The stretch between two junction pads.
    void segment(const RoadSegment& s) {
        const Vec3 a = graph_.junctions()[s.from].at;
        const Vec3 b = graph_.junctions()[s.to].at;
        // Half a pad is taken off at each end: with junctions 100 apart and pads of 12 the road is
        // 88 long and starts 6 from each junction, still centred midway between them.
        const float length = s.length - graph_.junctionSize();
        // A unit vector as long as the segment's length is the distance between its two junctions.
        // The kerb offsets below depend on that.
        const Vec3 along = (b - a) * (1.0f / s.length);
        const float yaw = headingOf(along);
        const Vec3 middle = (a + b) * 0.5f + Vec3{0, graph_.surfaceHeight(), 0};
        Object& road = roads_.createChild(s.name);
        surface(road, middle, yaw, {s.width, 0, length});
        centreLine(road, length);
        // Bridges leave here, so they get railings and a deck in place of kerbs.
        if (s.bridge) return bridgeSides(road, s, length);
        // Up crossed with the direction of travel points to its right: for a road along +z this is
        // +x.
        const Vec3 right = cross({0, 1, 0}, along);
        // Puts the kerb's inner edge on the road's edge: a road 8 wide with a kerb of 2 gives 5,
        // so the strip covers 4 to 6 from the middle.
        const float offset = (s.width + kerbWidth_) * 0.5f;
        kerb(s.name + "_Right", middle + right * offset, yaw, length);
        kerb(s.name + "_Left", middle - right * offset, yaw, length);
    }

    // Railings that keep the bus on the deck, and the deck itself beneath
    // the road surface, in the segment's own frame.
    void bridgeSides(Object& road, const RoadSegment& s, float length) {
        // Checked here rather than in the constructor, because a town without bridges may leave
        // the looks out.
        if (railing_.y <= 0) fail(in("streets"), s.street + " is a bridge, but the town has no 'bridge' looks");
        const float offset = (s.width + railing_.x) * 0.5f;
        const Vec3 rail{railing_.x, railing_.y, length};
        for (const auto& [name, side] : {std::pair{"RailingRight", 1.0f}, std::pair{"RailingLeft", -1.0f}}) {
            Object& r = part(road, name, Shape::Kind::Box, rail, {side * offset, railing_.y * 0.5f, 0}, bridgeColor_);
            // Same size as the visible box, so vehicles are stopped exactly where the railing is
            // drawn.
            solidBox(r, rail);
        }
        // Wide enough to lie under both railings. Its top ends kMarkingLift below the road,
        // because two faces at the same height would flicker where they overlap.
        part(road, "Deck", Shape::Kind::Box, {s.width + railing_.x * 2, deckDepth_, length},
             {0, -deckDepth_ * 0.5f - kMarkingLift, 0}, bridgeColor_);
    }

    void surface(Object& o, Vec3 centre, float yaw, Vec3 size) {
        o.transform().setLocalPosition(centre);
        o.transform().setLocalRotation(heading(yaw));
        // The collider and the plane share one size, so the drivable area matches the asphalt that
        // is seen. Change both together.
        auto& c = o.add<Collider>();
        c.kind = Collider::Kind::Ground;
        c.size = size;
        shape(o, Shape::Kind::Plane, size, asphalt_).surface = Shape::Surface::Asphalt;
    }

    // A dashed line down the middle, centred on the segment.
    void centreLine(Object& road, float length) {
        const float period = dash_ + gap_;
        // A stretch shorter than one dash stays bare. Past this point the dash is above 0, which
        // the division by the period needs.
        if (dash_ <= 0 || length < dash_) return;
        // Counts the dashes that fit whole. With length 88, dash 3 and gap 5 the period is 8, and
        // 85 / 8 gives 10, plus the first one makes 11.
        const int count = static_cast<int>((length - dash_) / period) + 1;
        // Centre of the first dash, half the total spread back from the middle. With 11 dashes and
        // a period of 8 it is -40, so the last sits at 40 and the row is even at both ends.
        const float first = -static_cast<float>(count - 1) * period * 0.5f;
        for (int i = 0; i < count; ++i)
            part(road, "Dash" + std::to_string(i), Shape::Kind::Box, {markingWidth_, kMarkingThickness, dash_},
                 {0, kMarkingLift, first + period * static_cast<float>(i)}, markingColor_)
                .get<Shape>()->surface = Shape::Surface::Marking;
    }

    void kerb(const std::string& name, Vec3 centre, float yaw, float length) {
        Object& strip = pavements_.createChild(name);
        // The centre comes in at road height, so lifting it by half the kerb's height rests the
        // strip's underside there and leaves its top a full kerb height above the road.
        strip.transform().setLocalPosition(centre + Vec3{0, kerbHeight_ * 0.5f, 0});
        strip.transform().setLocalRotation(heading(yaw));
        const Vec3 size{kerbWidth_, kerbHeight_, length};
        solidBox(strip, size);
        shape(strip, Shape::Kind::Box, size, kerbColor_).surface = Shape::Surface::Pavement;
    }

    const RoadGraph& graph_;
    Object& roads_;
    Object& pavements_;
    Color asphalt_, markingColor_, kerbColor_, bridgeColor_;
    float markingWidth_ = 0, dash_ = 0, gap_ = 0;
    float kerbWidth_ = 0, kerbHeight_ = 0;
    Vec3 railing_{};
    float deckDepth_ = 0;
};

// Ground beyond the level scene's own, as slabs level with it.
void land(Object& town, const json& doc) {
    // Pieces are not checked against each other or against the roads; the content has to place
    // them so that they fit.
    Object& group = town.createChild("Land");
    const Color grass = color(doc, "color", in("land"));
    const json& pieces = list(doc, "pieces", in("land"));
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        const std::string where = item(in("land.pieces"), k);
        const Vec3 size = ground(pieces[k], "size", where);
        Object& piece = group.createChild(text(pieces[k], "name", where));
        piece.transform().setLocalPosition(ground(pieces[k], "at", where));
        auto& c = piece.add<Collider>();
        c.kind = Collider::Kind::Ground;
        c.size = size;
        shape(piece, Shape::Kind::Plane, size, grass).surface = Shape::Surface::Grass;
    }
}

// Rivers and ponds: a flat surface over a bed, and a trigger volume that
// any vehicle that ends up in the water is inside. A body of water below
// the ground (a river in a gap of the land) shows its banks. The volume
// reaches `reach` above the surface, so a bridge deck over water lies
// clear of it where the surface is that far below the deck.
void water(Object& town, const json& doc) {
    Object& group = town.createChild("Water");
    const Color surfaceColor = color(doc, "color", in("water"));
    const Color bankColor = color(doc, "bankColor", in("water"));
    const float reach = number(doc, "reach", in("water"));
    const json& bodies = list(doc, "bodies", in("water"));
    for (std::size_t k = 0; k < bodies.size(); ++k) {
        const std::string where = item(in("water.bodies"), k);
        const Vec3 size = ground(bodies[k], "size", where);
        const float level = number(bodies[k], "surface", where);
        const float depth = number(bodies[k], "depth", where);
        // Checked before anything is created for this body, since the bed, the trigger and the
        // banks are all sized from these values.
        if (size.x <= 0 || size.z <= 0 || depth <= 0) fail(where, "needs a size and a depth above 0");
        Object& body = group.createChild(text(bodies[k], "name", where));
        body.transform().setLocalPosition(ground(bodies[k], "at", where, level));
        shape(body, Shape::Kind::Plane, size, surfaceColor).surface = Shape::Surface::Glass;
        // Covers from the bed to `reach` above the surface. With depth 3 and reach 1 the box is 4
        // high with its centre at -1, so it spans -3 to 1. It is a trigger, so vehicles pass into
        // it and come to rest on the bed.
        solidBox(body, {size.x, depth + reach, size.z}, {0, (reach - depth) * 0.5f, 0}).isTrigger = true;
        Object& bed = body.createChild("Bed");
        bed.transform().setLocalPosition({0, -depth, 0});
        auto& floor = bed.add<Collider>();
        floor.kind = Collider::Kind::Ground;
        floor.size = size;
        // A surface level with the ground or above it has no bank to show.
        if (level >= 0) continue;
        // The surface level is negative here, so subtracting it adds the drop. With depth 3 and
        // level -2 the wall is 5 high and its centre at -0.5, so it spans -3 to 2 around the
        // surface, which is from the bed up to ground height 0.
        const float wall = depth - level;  // from the bed up to the ground
        const float y = (wall * 0.5f) - depth;
        part(body, "BankWest", Shape::Kind::Box, {0.2f, wall, size.z}, {-size.x * 0.5f, y, 0}, bankColor);
        part(body, "BankEast", Shape::Kind::Box, {0.2f, wall, size.z}, {size.x * 0.5f, y, 0}, bankColor);
        part(body, "BankSouth", Shape::Kind::Box, {size.x, wall, 0.2f}, {0, y, -size.z * 0.5f}, bankColor);
        part(body, "BankNorth", Shape::Kind::Box, {size.x, wall, 0.2f}, {0, y, size.z * 0.5f}, bankColor);
    }
}

// Zebra crossings over a road, with people walking to and fro across them
// from one pavement to the other. They are for show: nothing collides
// with them.
class Crossings {
public:
    Crossings(Object& town, const json& doc, const RoadGraph& graph, float kerbWidth)
        : root_(town.createChild("Crossings")), graph_(graph), kerb_(kerbWidth) {
        const std::string where = in("pedestrians");
        height_ = number(doc, "height", where);
        speed_ = number(doc, "speed", where, kMovingSpeed);
        stripe_ = vec3(doc, "stripe", where);
        // The stripe length divides the road width in crossing, so zero must not get through, and
        // the lower limit also keeps the stripe count bounded: 80 on a road 8 wide.
        if (stripe_.z < kRoadMetres.least * 0.1) fail(where + ".stripe", "needs a stripe at least 0.05 m long");
        stripeColor_ = color(doc, "stripeColor", where);
        const json& colors = list(doc, "colors", where);
        for (std::size_t k = 0; k < colors.size(); ++k) colors_.push_back(colorValue(colors[k], item(where + ".colors", k)));
        // walker picks a colour by remainder of the list's size, so an empty list would divide by
        // zero. The colours must therefore be loaded before any crossing is built.
        if (colors_.empty()) fail(where + ".colors", "needs at least one colour");
        const json& entries = list(doc, "crossings", where);
        for (std::size_t k = 0; k < entries.size(); ++k) crossing(entries[k], item(where + ".crossings", k));
    }

private:
    void crossing(const json& entry, const std::string& where) {
        const Vec3 at = ground(entry, "at", where);
        // Gives the road under the point, whose direction and width shape the whole crossing.
        // Without one there is nothing to align to, so the point must lie on a stretch between
        // junctions.
        const RoadSegment* road = graph_.segmentAt(at);
        if (!road) fail(where + ".at", "is on no road between junctions");
        const int walkers = whole(entry, "walkers", where);
        Object& c = root_.createChild(text(entry, "name", where));
        c.transform().setLocalPosition(at + Vec3{0, graph_.surfaceHeight(), 0});
        // The walk runs across the road: local z from one kerb to the other.
        const Vec3 along = graph_.junctions()[road->to].at - graph_.junctions()[road->from].at;
        // Turns the crossing square to its road: one along +z gets a heading of 90, which makes
        // local +z point to the road's right-hand side. The walkers' points depend on this, so it
        // has to be set before they are made.
        c.transform().setLocalRotation(heading(headingOf(cross({0, 1, 0}, along))));
        const float half = road->width * 0.5f;
        // Each stripe takes twice its own length, itself and an equal space. A road 8 wide with
        // stripes of 0.5 gets 8, centred from -3.5 to 3.5.
        const int stripes = static_cast<int>(road->width / (stripe_.z * 2));
        for (int i = 0; i < stripes; ++i)
            part(c, "Stripe" + std::to_string(i), Shape::Kind::Box, stripe_,
                 {0, kMarkingLift, -half + stripe_.z * (2.0f * static_cast<float>(i) + 1.0f)}, stripeColor_)
                .get<Shape>()->surface = Shape::Surface::Marking;
        // Middle of the pavement, so walkers turn round on the kerb strip and not at the road's
        // edge. This needs the same pavement width that RoadLayout used.
        const float end = half + kerb_ * 0.5f;
        for (int i = 0; i < walkers; ++i) walker(c, i, end);
    }

    void walker(Object& crossing, int i, float end) {
        // Even and odd walkers keep to opposite sides of the middle, a quarter of the stripe's x
        // size each way: with 3 that is -0.75 and 0.75, so the two directions do not walk through
        // each other.
        const float lane = (static_cast<float>(i % 2) - 0.5f) * stripe_.x * 0.5f;
        const float side = i % 2 == 0 ? -1.0f : 1.0f;  // every other one sets off from the far side
        // Both ends go through the crossing's transform, so they already include its position and
        // turn. The walker is then placed with setPosition rather than setLocalPosition to match.
        const Vec3 from = crossing.transform().transformPoint({lane, 0, side * end});
        const Vec3 to = crossing.transform().transformPoint({lane, 0, -side * end});
        Object& w = crossing.createChild("Walker" + std::to_string(i));
        w.transform().setPosition(from);
        // The counter runs on from one crossing to the next, so the colours keep rotating through
        // the list instead of starting again at each.
        const Color clothes = colors_[(next_++) % colors_.size()];
        const float body = height_ * kBodyShare;
        part(w, "Body", Shape::Kind::Cylinder, {kBodyWidth, body, kBodyWidth}, {0, body * 0.5f, 0}, clothes);
        const float head = height_ - body;
        part(w, "Head", Shape::Kind::Sphere, {head, head, head}, {0, body + head * 0.5f, 0}, kSkin);
        auto& follower = w.add<PathFollower>();
        follower.points = {from, to};
        follower.speed = speed_;
        follower.loop = true;
        // The walker already stands on point 0, so its first goal is point 1 on the far side.
        follower.currentWaypoint = 1;
    }

    static constexpr float kBodyShare = 0.85f;  // of a walker's height, the rest is the head
    static constexpr float kBodyWidth = 0.5f;
    static constexpr Color kSkin{0.85f, 0.68f, 0.55f, 1};

    Object& root_;
    const RoadGraph& graph_;
    float kerb_;
    float height_ = 0, speed_ = 0;
    Vec3 stripe_{};
    Color stripeColor_;
    std::vector<Color> colors_;
    // Shared by all crossings of the town; counts walkers made so far.
    std::size_t next_ = 0;
};

void buildings(Object& town, const json& entries) {
    Object& group = town.createChild("Buildings");
    for (std::size_t k = 0; k < entries.size(); ++k) {
        const std::string where = item(in("buildings"), k);
        const Vec3 size = vec3(entries[k], "size", where);
        Object& b = group.createChild(text(entries[k], "name", where));
        // The box is centred on its object, so half its height puts the base at y 0.
        b.transform().setLocalPosition(ground(entries[k], "at", where, size.y * 0.5f));
        solidBox(b, size);
        shape(b, Shape::Kind::Box, size, color(entries[k], "color", where)).surface = Shape::Surface::Facade;
    }
}

void trees(Object& town, const json& entries) {
    Object& group = town.createChild("Trees");
    for (std::size_t k = 0; k < entries.size(); ++k) {
        const std::string where = item(in("trees"), k);
        const float height = number(entries[k], "height", where);
        Object& tree = group.createChild("Tree" + std::to_string(k));
        tree.transform().setLocalPosition(ground(entries[k], "at", where));
        const float trunk = height * kTrunkShare;
        const float crown = height * kCrownShare;
        const Vec3 trunkSize{kTrunkWidth, trunk, kTrunkWidth};
        part(tree, "Trunk", Shape::Kind::Cylinder, trunkSize, {0, trunk * 0.5f, 0}, kBark);
        // The centre is half a crown below the full height, so the treetop ends exactly at the
        // height given in the file.
        part(tree, "Crown", Shape::Kind::Sphere, {crown, crown, crown}, {0, height - crown * 0.5f, 0}, kLeaves);
        // Only the trunk is solid; a vehicle can pass under or through the crown.
        solidBox(tree, trunkSize, {0, trunk * 0.5f, 0});
    }
}

// The traffic: looping lane paths, the cars on them and the volumes that
// hold cars back at a junction.
class Traffic {
public:
    // The order matters: cars look up their path by name in the map that paths fills. The car
    // entry is kept by reference, so the document must stay alive while this runs.
    Traffic(Object& town, const json& doc, float surfaceHeight)
        : root_(town.createChild("Traffic")), top_(surfaceHeight), car_(member(doc, "car", in("traffic"))) {
        paths(list(doc, "paths", in("traffic")));
        cars(list(doc, "cars", in("traffic")));
        stoppers(list(doc, "stoppers", in("traffic")));
    }

private:
    void paths(const json& entries) {
        Object& group = root_.createChild("Paths");
        for (std::size_t k = 0; k < entries.size(); ++k) {
            const std::string where = item(in("traffic.paths"), k);
            Object& path = group.createChild(text(entries[k], "name", where));
            const json& points = list(entries[k], "points", where);
            // With a single point a car's next waypoint would be the one it stands on, leaving it
            // no direction to face.
            if (points.size() < 2) fail(where, "needs at least two points");
            // Waypoints become children P0, P1 and so on in file order, and that order is the
            // route. Nothing else may be added under a path, because cars check and wrap their
            // index by its child count.
            for (std::size_t i = 0; i < points.size(); ++i)
                path.createChild("P" + std::to_string(i))
                    .transform()
                    .setLocalPosition(groundPoint(points[i], item(where + ".points", i), top_));
            // If two paths share a name, both objects exist but the map holds the later one, so
            // cars naming it join that one.
            paths_[path.name()] = &path;
        }
    }

    void cars(const json& entries) {
        Object& group = root_.createChild("Cars");
        for (std::size_t k = 0; k < entries.size(); ++k) {
            const std::string where = item(in("traffic.cars"), k);
            const std::string pathName = text(entries[k], "path", where);
            auto it = paths_.find(pathName);
            if (it == paths_.end()) fail(where + ".path", "names no path: " + pathName);
            const int from = whole(entries[k], "from", where);
            // The start is an index into the path's points counted from 0: a path with 4 points
            // accepts 0 to 3. The check guards the child lookup in carOnPath.
            if (from < 0 || from >= static_cast<int>(it->second->childCount()))
                fail(where + ".from", "is not a waypoint of " + pathName);
            Object& car = group.createChild(text(entries[k], "name", where));
            carOnPath(car, *it->second, static_cast<std::size_t>(from), number(entries[k], "speed", where, kMovingSpeed));
            carBody(car, color(entries[k], "color", where));
        }
    }

    void carOnPath(Object& car, Object& path, std::size_t from, float speed) {
        // Wraps at the end of the loop: on a path with 4 points, a car starting at 3 heads for 0.
        const std::size_t next = (from + 1) % path.childCount();
        // A waypoint's local position can be used as the car's own because Paths, Cars and each
        // path stay unmoved under Traffic. Moving one of those groups would shift the cars off
        // their lanes.
        const Vec3 here = path.child(from)->transform().localPosition();
        const Vec3 ahead = path.child(next)->transform().localPosition();
        car.transform().setLocalPosition(here);
        car.transform().setLocalRotation(heading(headingOf(ahead - here)));
        auto& follower = car.add<PathFollower>();
        follower.path = Ref<Object>(path);
        follower.speed = speed;
        // Adds the length of a car to the configured gap, since positions are car centres: a body
        // 4 long and a gap of 3 give 7, which leaves 3 between bumpers. All cars share one body
        // size.
        follower.gap = vec3(car_, "body", in("traffic.car")).z + number(car_, "gap", in("traffic.car"));
        follower.loop = true;
        follower.currentWaypoint = static_cast<int>(next);
    }

    // Tagged "car1" so that the traffic stoppers know it; its path follower
    // moves it, so its body is kinematic.
    void carBody(Object& car, Color paint) {
        // The object's origin is at road level between the wheels, and every part below is placed
        // upwards from it.
        const std::string where = in("traffic.car");
        const Vec3 body = vec3(car_, "body", where);
        const Vec3 cabin = vec3(car_, "cabin", where);
        const float radius = number(car_, "wheelRadius", where);
        const float tyre = number(car_, "wheelWidth", where);
        const float ride = number(car_, "rideHeight", where);
        car.setTag(names::TrafficCarTag);
        auto& rb = car.add<Rigidbody>();
        rb.useGravity = false;
        rb.setKinematic(true);
        const float height = body.y + cabin.y;
        // One box covers body and cabin. With ride height 0.3, body 0.7 and cabin 0.6 it is 1.3
        // high, centred at 0.95, and spans 0.3 to 1.6, leaving the space under the car open.
        solidBox(car, {body.x, height, body.z}, {0, ride + height * 0.5f, 0});
        part(car, "Body", Shape::Kind::Box, body, {0, ride + body.y * 0.5f, 0}, paint).get<Shape>()->surface =
            Shape::Surface::Paint;
        part(car, "Cabin", Shape::Kind::Box, cabin, {0, ride + body.y + cabin.y * 0.5f, -0.2f}, kCarGlass)
            .get<Shape>()->surface = Shape::Surface::Glass;
        part(car, "CarRoof", Shape::Kind::Box, {cabin.x + 0.04f, kCarRoof, cabin.z * 0.8f},
             {0, ride + body.y + cabin.y + kCarRoof * 0.5f, -0.2f}, paint)
            .get<Shape>()->surface = Shape::Surface::Paint;
        auto& looks = car.add<VehicleLooks>();
        const float lampY = ride + body.y * 0.6f;
        for (float side : {-1.0f, 1.0f}) {
            // Lamps are centred on the front and rear faces of the body, so half their depth
            // stands out and stays visible.
            const Vec3 lamp{body.x * 0.22f, body.y * 0.25f, kCarLampDepth};
            part(car, "Headlight", Shape::Kind::Box, lamp, {side * body.x * 0.32f, lampY, body.z * 0.5f}, kCarHeadlight)
                .get<Shape>()->surface = Shape::Surface::Lamp;
            Object& brake = part(car, "BrakeLight", Shape::Kind::Box, lamp, {side * body.x * 0.32f, lampY, -body.z * 0.5f},
                                 kCarBrakeLight);
            brake.get<Shape>()->surface = Shape::Surface::Lamp;
            // Only the brake lights are handed to VehicleLooks; the headlights are plain shapes.
            looks.brakeLights.emplace_back(&brake);
        }
        // Sets the tyre's outer face flush with the body's side: a body 1.8 wide and a tyre of 0.2
        // give 0.8, so the tyre reaches 0.9.
        const float x = (body.x - tyre) * 0.5f;
        const float z = body.z * 0.5f - kWheelInset;
        // Wheel centres sit one radius up, so the tyres touch the road at the car's origin. Front
        // is +z and left is -x.
        const std::pair<const char*, Vec3> wheels[] = {
            {"WheelFL", {-x, radius, z}}, {"WheelFR", {x, radius, z}}, {"WheelRL", {-x, radius, -z}}, {"WheelRR", {x, radius, -z}}};
        for (const auto& [name, place] : wheels) {
            // The wheel spins about its own x axis, so the tyre lies on its side inside it.
            Object& wheel = car.createChild(name);
            wheel.transform().setLocalPosition(place);
            wheel.add<WheelRotation>();
            Object& tyreShape = part(wheel, "Tyre", Shape::Kind::Cylinder, {radius * 2, tyre, radius * 2}, {}, kTyre);
            // The tilt sits on the child, not on the wheel, so the spin of the wheel and the
            // tyre's quarter turn do not mix.
            tyreShape.transform().setLocalEuler({0, 0, 90});
        }
    }

    // Each stopper holds the cars that reach it while its way (the junction
    // and the lanes that cross their path, a box in the town's frame) is
    // taken.
    void stoppers(const json& entries) {
        Object& group = root_.createChild("Stoppers");
        for (std::size_t k = 0; k < entries.size(); ++k) {
            const std::string where = item(in("traffic.stoppers"), k);
            Object& s = group.createChild(text(entries[k], "name", where));
            s.transform().setLocalPosition(ground(entries[k], "at", where, top_));
            s.transform().setLocalRotation(heading(number(entries[k], "heading", where)));
            volume(s, vec3(entries[k], "size", where));
            const json& wayEntry = member(entries[k], "way", where);
            Object& way = s.createChild("Way");
            // The way is a child of a turned stopper, but the file gives its place in the town's
            // frame, so it is set through the group's transform. The stopper must already be
            // placed, since moving it afterwards would carry the way along.
            way.transform().setPosition(group.transform().transformPoint(ground(wayEntry, "at", where + ".way", top_)));
            // Cancels the stopper's heading, so the way's size is measured along the town's axes.
            way.transform().setRotation(group.transform().rotation());
            volume(way, vec3(wayEntry, "size", where + ".way"));
            way.add<TrafficWay>();
            s.add<GiveWay>().way = Ref<Object>(way);
        }
    }

    Object& root_;
    float top_;
    const json& car_;
    std::map<std::string, Object*> paths_;
};

}  // namespace

// Land, water and pedestrians may be left out of the file. Buildings, trees and traffic must be
// there, though their lists may be empty. A content error thrown partway leaves the objects made
// so far under worldRoot.
Object& buildTown(Object& worldRoot, const json& town) {
    Object& root = worldRoot.createChild(kTownName);
    // The graph is local to this call, which is enough because the builders that hold a reference
    // to it finish before it goes.
    const RoadGraph graph = RoadGraph::read(town);
    RoadLayout(root, town, graph).build();
    if (town.contains("land")) land(root, member(town, "land", kWhere));
    if (town.contains("water")) water(root, member(town, "water", kWhere));
    buildings(root, list(town, "buildings", kWhere));
    trees(root, list(town, "trees", kWhere));
    Traffic(root, member(town, "traffic", kWhere), graph.surfaceHeight());
    if (town.contains("pedestrians"))
        Crossings(root, member(town, "pedestrians", kWhere), graph, number(member(town, "pavement", kWhere), "width", in("pavement")));
    return root;
}

}  // namespace busrun::scenes
