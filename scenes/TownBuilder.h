#pragma once
// The town the bus drives through, built from assets/town/town.json under
// the world root as "Town". Ground positions are [x, z] pairs in metres
// (+x east, +z north), headings are degrees clockwise from north, and
// everything stands in the town's own frame, which is the world root's.
//
// What the file holds:
//   road        width, junctionSize, surfaceHeight, asphalt colour, marking
//               (colour, width, dash and gap of the centre line)
//   pavement    width, height and colour of the kerbed strips beside roads
//   junctions   named points ("A1", ...), each a square pad of junctionSize
//   streets     a name, the junctions it runs through, and optionally its
//               width (else the road's) and "bridge": true; every stretch
//               between two junctions becomes a road segment (RoadGraph)
//   bridge      looks of bridge streets: railingWidth, railingHeight, the
//               deckDepth under the road and their color
//   land        color and pieces (name, at, size [x, z]): ground slabs
//               level with the scene's own ground, beyond it
//   water       color, bankColor, reach (how far above the surface its
//               volume goes) and bodies (name, at, size [x, z], surface
//               height, depth of the bed below it)
//   buildings   name, at, size [x, y, z], color
//   trees       at, height
//   traffic     car (body, cabin, wheelRadius, wheelWidth, rideHeight, and
//               the gap in metres a car keeps to the one ahead on its path),
//               paths (name, closed list of lane points), cars (name, path,
//               from: the waypoint it starts on, speed in m/s, color),
//               stoppers (name, at, heading, size: volumes that hold cars
//               while their way, at and size [x, y, z] of a box over the
//               junction and the lanes that cross it, is taken)
//   pedestrians walkers' height, speed and colors, and the zebra
//               crossings (name, at: a point on a road between junctions,
//               walkers) with their stripe size and stripeColor
//   furniture   the sizes and looks of stops, route markers, passengers and
//               road-event signs that the level content places
//
// Road surfaces (segments and pads) are the children of "Town/Roads"; a
// downward ray that hits one of their colliders is on the road.

#include <string>

#include <nlohmann/json.hpp>

#include "platform/Color.h"
#include "platform/Math.h"
#include "platform/Shape.h"
#include "platform/physics/Collider.h"

namespace busrun {

class Object;

namespace scenes {

inline constexpr const char* kTownFile = "town/town.json";
inline constexpr const char* kTownName = "Town";
inline constexpr const char* kRoadsName = "Roads";

Object& buildTown(Object& worldRoot, const nlohmann::json& town);

// Reading content files and making their simple parts; shared with the
// level content builder. Every `where` names the file and the entry, and
// a value that does not fit throws assets::ContentError with it.
namespace content {

using nlohmann::json;

// The bounds a number of a content file must keep; a number outside them
// is refused with the file and the field named.
struct Range {
    double least;
    double most;
};
// The town and everything in it lie within this many metres of its origin,
// and no part of it is larger: beyond that a number is a mistake (and a
// street that long would be laid with millions of road markings).
inline constexpr double kFarthestMetres = 5000;
inline constexpr Range kMetres{-kFarthestMetres, kFarthestMetres};
inline constexpr Range kColourShare{0, 1};
// Counts of things content places one by one (passengers, walkers).
inline constexpr Range kCount{0, 1000};
// Widths of roads and junctions, and the dashes and gaps of road markings.
inline constexpr Range kRoadMetres{0.5, 100};
// Metres a second of anything that moves by itself: cars and walkers.
inline constexpr Range kMovingSpeed{0, 70};
// Coins content asks or pays (prices, stakes, rewards); -1 marks a price
// that is not on sale.
inline constexpr Range kCoins{-1, 10'000'000};

[[noreturn]] void fail(const std::string& what, const std::string& problem);
// The value under key of an entry; `where` names the entry, e.g.
// "town/town.json: buildings[3]".
const json& member(const json& entry, const char* key, const std::string& where);
const json& list(const json& entry, const char* key, const std::string& where);
float number(const json& entry, const char* key, const std::string& where, Range range = kMetres);
int whole(const json& entry, const char* key, const std::string& where, Range range = kCount);
// The same for a value itself, e.g. an entry of a list; `what` names it.
float numberValue(const json& value, const std::string& what, Range range = kMetres);
int wholeValue(const json& value, const std::string& what, Range range = kCount);
std::string text(const json& entry, const char* key, const std::string& where);
// The value under key, or null where the entry is no object or has no such key.
const json& optional(const json& entry, const char* key);
// An optional true or false: absent is false.
bool optionalFlag(const json& entry, const char* key, const std::string& where);
Vec3 vec3(const json& entry, const char* key, const std::string& where);
Color color(const json& entry, const char* key, const std::string& where);
// [x, z] on the ground, at height y.
Vec3 ground(const json& entry, const char* key, const std::string& where, float y = 0);
Vec3 groundPoint(const json& value, const std::string& what, float y = 0);
Color colorValue(const json& value, const std::string& what);
// "where[k]", for the entries of a list.
std::string item(const std::string& where, std::size_t k);

// A heading of degrees clockwise from north as a rotation about the vertical.
Quat heading(float degrees);
// The heading of a direction on the ground.
float headingOf(Vec3 direction);

Shape& shape(Object& o, Shape::Kind kind, Vec3 size, Color c);
// A child object at local position `at` carrying a shape.
Object& part(Object& parent, const std::string& name, Shape::Kind kind, Vec3 size, Vec3 at, Color c);
Collider& solidBox(Object& o, Vec3 size, Vec3 center = {});
// A trigger box standing on its object's origin, `size` tall.
Collider& volume(Object& o, Vec3 size);

}  // namespace content
}  // namespace scenes
}  // namespace busrun
