#include "scenes/TownBuilder.h"

#include <cmath>
#include <map>

#include "level/WheelRotation.h"
#include "level/trigger.h"
#include "platform/Object.h"
#include "platform/PathFollower.h"
#include "platform/physics/Rigidbody.h"
#include "scenes/Assets.h"

namespace busrun::scenes {

namespace content {

namespace {
constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;
}  // namespace

void fail(const std::string& what, const std::string& problem) { throw assets::ContentError(what + " " + problem); }

namespace {
// "file: entry.key", or "file: key" at the top of a file.
std::string joined(const std::string& where, const char* key) {
    return where.ends_with(':') ? where + " " + key : where + "." + key;
}
}  // namespace

const json& member(const json& entry, const char* key, const std::string& where) {
    if (!entry.is_object() || !entry.contains(key)) fail(where, std::string("needs '") + key + "'");
    return entry[key];
}

const json& list(const json& entry, const char* key, const std::string& where) {
    const json& l = member(entry, key, where);
    if (!l.is_array()) fail(joined(where, key), "must be a list");
    return l;
}

float number(const json& entry, const char* key, const std::string& where) {
    const json& v = member(entry, key, where);
    if (!v.is_number()) fail(joined(where, key), "must be a number");
    return v.get<float>();
}

int whole(const json& entry, const char* key, const std::string& where) {
    const json& v = member(entry, key, where);
    if (!v.is_number_integer()) fail(joined(where, key), "must be a whole number");
    return v.get<int>();
}

std::string text(const json& entry, const char* key, const std::string& where) {
    const json& v = member(entry, key, where);
    if (!v.is_string()) fail(joined(where, key), "must be a text");
    return v.get<std::string>();
}

namespace {
bool numbers(const json& v, std::size_t count) {
    if (!v.is_array() || v.size() != count) return false;
    for (const json& e : v)
        if (!e.is_number()) return false;
    return true;
}
}  // namespace

Vec3 vec3(const json& entry, const char* key, const std::string& where) {
    const json& v = member(entry, key, where);
    if (!numbers(v, 3)) fail(joined(where, key), "must be [x, y, z]");
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

Color color(const json& entry, const char* key, const std::string& where) {
    return colorValue(member(entry, key, where), joined(where, key));
}

Color colorValue(const json& value, const std::string& what) {
    if (!numbers(value, 3)) fail(what, "must be [r, g, b]");
    return {value[0].get<float>(), value[1].get<float>(), value[2].get<float>(), 1};
}

Vec3 ground(const json& entry, const char* key, const std::string& where, float y) {
    return groundPoint(member(entry, key, where), joined(where, key), y);
}

Vec3 groundPoint(const json& value, const std::string& what, float y) {
    if (!numbers(value, 2)) fail(what, "must be [x, z]");
    return {value[0].get<float>(), y, value[1].get<float>()};
}

std::string item(const std::string& where, std::size_t k) { return where + "[" + std::to_string(k) + "]"; }

Quat heading(float degrees) { return Quat::euler({0, degrees, 0}); }

float headingOf(Vec3 direction) { return std::atan2(direction.x, direction.z) * kRadToDeg; }

Shape& shape(Object& o, Shape::Kind kind, Vec3 size, Color c) {
    auto& s = o.add<Shape>();
    s.kind = kind;
    s.size = size;
    s.color = c;
    return s;
}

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
    Collider& c = solidBox(o, size, {0, size.y * 0.5f, 0});
    c.isTrigger = true;
    return c;
}

}  // namespace content

namespace {

using namespace content;

const std::string kWhere = std::string(kTownFile) + ":";
constexpr float kMarkingLift = 0.01f;  // markings sit just on the asphalt
constexpr float kMarkingThickness = 0.02f;
constexpr float kTrunkShare = 0.45f;   // of a tree's height
constexpr float kTrunkWidth = 0.4f;
constexpr float kCrownShare = 0.5f;
constexpr float kWheelInset = 0.8f;    // wheel centres from the car's ends
constexpr Color kBark{0.4f, 0.28f, 0.18f, 1};
constexpr Color kLeaves{0.2f, 0.5f, 0.2f, 1};
constexpr Color kCarGlass{0.55f, 0.7f, 0.85f, 1};
constexpr Color kTyre{0.08f, 0.08f, 0.08f, 1};

std::string in(const std::string& path) { return kWhere + " " + path; }

// The road surfaces, their markings and the pavements beside them.
class RoadLayout {
public:
    RoadLayout(Object& town, const json& doc)
        : roads_(town.createChild(kRoadsName)), pavements_(town.createChild("Pavements")) {
        const json& road = member(doc, "road", kWhere);
        const json& marking = member(road, "marking", in("road"));
        const json& pavement = member(doc, "pavement", kWhere);
        width_ = number(road, "width", in("road"));
        pad_ = number(road, "junctionSize", in("road"));
        top_ = number(road, "surfaceHeight", in("road"));
        asphalt_ = color(road, "asphalt", in("road"));
        markingColor_ = color(marking, "color", in("road.marking"));
        markingWidth_ = number(marking, "width", in("road.marking"));
        dash_ = number(marking, "dash", in("road.marking"));
        gap_ = number(marking, "gap", in("road.marking"));
        kerbWidth_ = number(pavement, "width", in("pavement"));
        kerbHeight_ = number(pavement, "height", in("pavement"));
        kerbColor_ = color(pavement, "color", in("pavement"));
    }

    float surfaceHeight() const { return top_; }

    void junctions(const json& entries) {
        for (std::size_t k = 0; k < entries.size(); ++k) {
            const std::string where = item(in("junctions"), k);
            const std::string name = text(entries[k], "name", where);
            const Vec3 centre = ground(entries[k], "at", where, top_);
            junctions_[name] = centre;
            surface(roads_.createChild("Junction_" + name), centre, 0, {pad_, 0, pad_});
        }
    }

    void streets(const json& entries) {
        for (std::size_t k = 0; k < entries.size(); ++k) {
            const std::string where = item(in("streets"), k);
            const std::string name = text(entries[k], "name", where);
            const json& through = list(entries[k], "through", where);
            for (std::size_t i = 1; i < through.size(); ++i)
                segment(name, junctionName(through[i - 1], where), junctionName(through[i], where), where);
        }
    }

private:
    std::string junctionName(const json& value, const std::string& where) const {
        if (!value.is_string() || !junctions_.contains(value.get<std::string>()))
            fail(where + ".through", "names no junction: " + value.dump());
        return value.get<std::string>();
    }

    // The stretch between two junction pads.
    void segment(const std::string& street, const std::string& from, const std::string& to, const std::string& where) {
        const Vec3 a = junctions_.at(from);
        const Vec3 b = junctions_.at(to);
        const float between = distance(a, b);
        const float length = between - pad_;
        if (length <= 0) fail(where, "has junctions " + from + " and " + to + " too close for a road");
        const Vec3 along = (b - a) * (1.0f / between);
        const float yaw = headingOf(along);
        const Vec3 middle = (a + b) * 0.5f;
        const std::string name = street + "_" + from + to;
        Object& road = roads_.createChild(name);
        surface(road, middle, yaw, {width_, 0, length});
        centreLine(road, length);
        const Vec3 right = cross({0, 1, 0}, along);
        const float offset = (width_ + kerbWidth_) * 0.5f;
        kerb(name + "_Right", middle + right * offset, yaw, length);
        kerb(name + "_Left", middle - right * offset, yaw, length);
    }

    void surface(Object& o, Vec3 centre, float yaw, Vec3 size) {
        o.transform().setLocalPosition(centre);
        o.transform().setLocalRotation(heading(yaw));
        auto& c = o.add<Collider>();
        c.kind = Collider::Kind::Ground;
        c.size = size;
        shape(o, Shape::Kind::Plane, size, asphalt_);
    }

    // A dashed line down the middle, centred on the segment.
    void centreLine(Object& road, float length) {
        const float period = dash_ + gap_;
        if (dash_ <= 0 || length < dash_) return;
        const int count = static_cast<int>((length - dash_) / period) + 1;
        const float first = -static_cast<float>(count - 1) * period * 0.5f;
        for (int i = 0; i < count; ++i)
            part(road, "Dash" + std::to_string(i), Shape::Kind::Box, {markingWidth_, kMarkingThickness, dash_},
                 {0, kMarkingLift, first + period * static_cast<float>(i)}, markingColor_);
    }

    void kerb(const std::string& name, Vec3 centre, float yaw, float length) {
        Object& strip = pavements_.createChild(name);
        strip.transform().setLocalPosition(centre + Vec3{0, kerbHeight_ * 0.5f, 0});
        strip.transform().setLocalRotation(heading(yaw));
        const Vec3 size{kerbWidth_, kerbHeight_, length};
        solidBox(strip, size);
        shape(strip, Shape::Kind::Box, size, kerbColor_);
    }

    Object& roads_;
    Object& pavements_;
    std::map<std::string, Vec3> junctions_;
    float width_ = 0, pad_ = 0, top_ = 0;
    Color asphalt_, markingColor_, kerbColor_;
    float markingWidth_ = 0, dash_ = 0, gap_ = 0;
    float kerbWidth_ = 0, kerbHeight_ = 0;
};

void buildings(Object& town, const json& entries) {
    Object& group = town.createChild("Buildings");
    for (std::size_t k = 0; k < entries.size(); ++k) {
        const std::string where = item(in("buildings"), k);
        const Vec3 size = vec3(entries[k], "size", where);
        Object& b = group.createChild(text(entries[k], "name", where));
        b.transform().setLocalPosition(ground(entries[k], "at", where, size.y * 0.5f));
        solidBox(b, size);
        shape(b, Shape::Kind::Box, size, color(entries[k], "color", where));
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
        part(tree, "Crown", Shape::Kind::Sphere, {crown, crown, crown}, {0, height - crown * 0.5f, 0}, kLeaves);
        solidBox(tree, trunkSize, {0, trunk * 0.5f, 0});
    }
}

// The traffic: looping lane paths, the cars on them and the volumes that
// hold cars back at a junction.
class Traffic {
public:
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
            if (points.size() < 2) fail(where, "needs at least two points");
            for (std::size_t i = 0; i < points.size(); ++i)
                path.createChild("P" + std::to_string(i))
                    .transform()
                    .setLocalPosition(groundPoint(points[i], item(where + ".points", i), top_));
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
            if (from < 0 || from >= static_cast<int>(it->second->childCount()))
                fail(where + ".from", "is not a waypoint of " + pathName);
            Object& car = group.createChild(text(entries[k], "name", where));
            carOnPath(car, *it->second, static_cast<std::size_t>(from), number(entries[k], "speed", where));
            carBody(car, color(entries[k], "color", where));
        }
    }

    void carOnPath(Object& car, Object& path, std::size_t from, float speed) {
        const std::size_t next = (from + 1) % path.childCount();
        const Vec3 here = path.child(from)->transform().localPosition();
        const Vec3 ahead = path.child(next)->transform().localPosition();
        car.transform().setLocalPosition(here);
        car.transform().setLocalRotation(heading(headingOf(ahead - here)));
        auto& follower = car.add<PathFollower>();
        follower.path = Ref<Object>(path);
        follower.speed = speed;
        follower.loop = true;
        follower.currentWaypoint = static_cast<int>(next);
    }

    // Tagged "car1" so that the traffic stoppers know it; its path follower
    // moves it, so its body is kinematic.
    void carBody(Object& car, Color paint) {
        const std::string where = in("traffic.car");
        const Vec3 body = vec3(car_, "body", where);
        const Vec3 cabin = vec3(car_, "cabin", where);
        const float radius = number(car_, "wheelRadius", where);
        const float tyre = number(car_, "wheelWidth", where);
        const float ride = number(car_, "rideHeight", where);
        car.setTag("car1");
        auto& rb = car.add<Rigidbody>();
        rb.useGravity = false;
        rb.setKinematic(true);
        const float height = body.y + cabin.y;
        solidBox(car, {body.x, height, body.z}, {0, ride + height * 0.5f, 0});
        part(car, "Body", Shape::Kind::Box, body, {0, ride + body.y * 0.5f, 0}, paint);
        part(car, "Cabin", Shape::Kind::Box, cabin, {0, ride + body.y + cabin.y * 0.5f, -0.2f}, kCarGlass);
        const float x = (body.x - tyre) * 0.5f;
        const float z = body.z * 0.5f - kWheelInset;
        const std::pair<const char*, Vec3> wheels[] = {
            {"WheelFL", {-x, radius, z}}, {"WheelFR", {x, radius, z}}, {"WheelRL", {-x, radius, -z}}, {"WheelRR", {x, radius, -z}}};
        for (const auto& [name, place] : wheels) {
            // The wheel spins about its own x axis, so the tyre lies on its side inside it.
            Object& wheel = car.createChild(name);
            wheel.transform().setLocalPosition(place);
            wheel.add<WheelRotation>();
            Object& tyreShape = part(wheel, "Tyre", Shape::Kind::Cylinder, {radius * 2, tyre, radius * 2}, {}, kTyre);
            tyreShape.transform().setLocalEuler({0, 0, 90});
        }
    }

    void stoppers(const json& entries) {
        Object& group = root_.createChild("Stoppers");
        for (std::size_t k = 0; k < entries.size(); ++k) {
            const std::string where = item(in("traffic.stoppers"), k);
            Object& s = group.createChild(text(entries[k], "name", where));
            s.transform().setLocalPosition(ground(entries[k], "at", where, top_));
            s.transform().setLocalRotation(heading(number(entries[k], "heading", where)));
            volume(s, vec3(entries[k], "size", where));
            s.add<trigger>();
        }
    }

    Object& root_;
    float top_;
    const json& car_;
    std::map<std::string, Object*> paths_;
};

}  // namespace

Object& buildTown(Object& worldRoot, const json& town) {
    Object& root = worldRoot.createChild(kTownName);
    RoadLayout roads(root, town);
    roads.junctions(list(town, "junctions", kWhere));
    roads.streets(list(town, "streets", kWhere));
    buildings(root, list(town, "buildings", kWhere));
    trees(root, list(town, "trees", kWhere));
    Traffic(root, member(town, "traffic", kWhere), roads.surfaceHeight());
    return root;
}

}  // namespace busrun::scenes
