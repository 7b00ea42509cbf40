// The level file format: assets/levels/levelNN.json holds the content of
// level NN (01 to 30) and is built under child NN - 1 of levelsdata, so it
// shows only while that layout is on. A level without a file has an empty
// layout. Ground positions are [x, z] in the town's frame (TownBuilder.h).
//
//   {
//     "route":       [[x, z], ...]   the points the bus drives through, in
//                                    order, from its start marker; at least 2
//     "speedLimits": [{"from": i, "kmh": k}, ...]   optional; route point i
//                                    on; in route order; 50 km/h where none
//     "stops":       [{"name": "Stop1", "at": i, "passengers": n,
//                      "tag": "newtrigger"}, ...]   at least one; in route
//                                    order; "tag" is optional (default
//                                    "stand", which fills the stop ring)
//     "finalStop":   {"name": "EndStand", "at": i, "passengers": n}
//                                    optional: levels that end at their last
//                                    passenger stop have none
//     "roadEvents":  [{"name": ..., "tag": ..., "at": i, "look": ...,
//                      "bed": true, "across": m, "height": m}, ...]
//                                    optional; "across" puts the volume m
//                                    metres right of the road's centre line
//                                    (beside the road), "height" raises or
//                                    sinks it (under a bridge); both 0 when
//                                    left out
//   }
//
// Road-event tags the bus reacts to: "speedLimit" (the 5 s notice),
// "speedcheck" (speed camera), "refuelpoint" (pump), "water" and "people1"
// (fail after 3 s, "people1" with a warning), "failedddd" (fail at once),
// "tollplaza" and "tollplaza2" (open the plaza's barrier, look "toll").
// Looks: "sign" (a round speed-limit sign showing the limit in force from
// its route point on; only for "speedLimit"), "roadworks" (a board on a
// post), "camera" (a camera on a post that shows the limit in force where
// it stands on a round plate) and "pump" (two pumps on an island under a
// canopy), sized and coloured by the town's furniture; "toll"
// (a booth and a barrier arm across the lane a little way on, which blocks
// the bus until the volume has opened it and then swings up; the arm's
// TollBarrier becomes the road events' TollPlaza or TollPlaza2 while its
// level is on), "water" (water over the road; with "bed": true also a bed
// under it that the level controller's own trigger meets, failing the level
// at once) and "person" (someone standing in the lane, tagged "people": the
// controller fails the level when the bus reaches them).
//
// What it builds, facing along the route where it stands:
//   LevelRoute   on the layout child
//   stops        trigger volumes with a pickupPoints, their route marker
//                ("Marker", on for the first stop only; the next stop's
//                marker is the one a stop shows when the bus leaves), a
//                shelter, the door the passengers walk to ("Door"), the
//                cut-away camera ("FadeCamera", off) and "StandPasengers",
//                whose child k is the waiting group of level k + 1 (figures
//                tagged "station1" that walk to the door when the stop lets
//                them; every group starts hidden, the stop shows its level's)
//   final stop   a trigger volume with an EndStand, named as the file says,
//                its marker (hidden), a shelter, its door point ("Door"),
//                its closing camera ("FadeCamera", off) and "pasngerdrop",
//                whose child k is the group that gets off in level k + 1
//                (hidden; a DropOffGroup walks its figures out of the bus's
//                door and away once it shows)
//   road events  trigger volumes across the road, tagged as the file says,
//                with their look beside or on the road

#include "scenes/LevelContentBuilder.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "level/Autopilot.h"
#include "level/DropOffGroup.h"
#include "level/EndStand.h"
#include "level/LevelRoute.h"
#include "level/Passengers.h"
#include "level/TollBarrier.h"
#include "platform/Animator.h"
#include "level/pickupPoints.h"
#include "platform/Camera.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/Object.h"
#include "platform/Tween.h"
#include "scenes/Assets.h"
#include "scenes/RoadGraph.h"
#include "scenes/SpeedSignFace.h"
#include "scenes/StreetFurniture.h"
#include "scenes/TownBuilder.h"
#include "state/GameNames.h"

namespace busrun::scenes {

namespace {

using namespace content;

// The stops keep one passenger group per level 1 to 20; later levels show none.
constexpr int kPassengerGroups = 20;
constexpr float kMarkerShaft = 2;
constexpr float kMarkerHead = 1.2f;
constexpr float kBodyShare = 0.75f;  // of a passenger's height; the head is the rest
constexpr float kShortestSegment = 0.1f;  // metres between route points
// The bus stands with its front at the near end of a stop's volume, so its
// door is where the town's furniture puts a stop's door point, near that end.
// The waiting passengers line up and the shelter stands a little ahead of
// it, so each walks a few metres to the door.
constexpr float kWaitAhead = 2.5f;
// The cut-away camera of a stop: over the pavement behind the door, looking
// along the bus's side at it, so that the passengers on their way to it,
// out of it and away along the pavement stand apart in the picture.
constexpr Vec3 kCutAwayFromDoor{3, 4.5f, -9};
constexpr float kCutAwayLookHeight = 1;
constexpr int kCutAwayDepth = 2;
constexpr const char* kWaterLook = "water";
constexpr Color kWaterColor{0.15f, 0.35f, 0.7f, 1};
constexpr float kWaterBedDepth = 0.3f;  // under the road, clear of the wheels
constexpr const char* kPersonLook = "person";
constexpr Vec3 kPersonSize{0.6f, 1.7f, 0.4f};
constexpr float kEventSpare = 2;  // metres wider than the road
constexpr const char* kTollLook = "toll";
constexpr const char* kSpeedSignLook = "sign";
// The barrier stands this far on from the plaza's volume: at a careful
// driver's speed the bus is well short of it when it opens.
constexpr float kBarrierAhead = 12;
constexpr Vec3 kArmSize{0.25f, 0.25f, 0.25f};  // thickness; its length spans the lane
constexpr float kArmHeight = 1.1f;
constexpr int kArmStripes = 4;                   // white bands on the red arm
constexpr float kArmStripeShare = 0.1f;          // of the arm's length, each
constexpr Vec3 kArmStand{0.35f, 0.35f, 0.35f};   // the post the arm pivots on, x and z
constexpr Vec3 kBoothSize{2.5f, 2.8f, 3};
constexpr Color kTollColor{0.85f, 0.15f, 0.15f, 1};
constexpr Color kArmStripeColor{0.95f, 0.95f, 0.95f, 1};
constexpr const char* kPumpLook = "pump";
constexpr const char* kCameraLook = "camera";
// The limit plate on a speed camera's post, under the camera.
constexpr float kCameraPlateDiameter = 0.7f;
constexpr float kCameraPlateThickness = 0.04f;
constexpr float kCameraPlateShare = 0.55f;  // of the post's height
constexpr Vec3 kLens{0.25f, 0.05f, 0.25f};
constexpr Color kLensColor{0.3f, 0.45f, 0.6f, 1};

// More would not fit along a stop's kerb.
constexpr Range kPassengers{0, 40};
constexpr Range kSpeedLimitKmh{5, 200};

std::string levelFile(int level) {
    char name[32];
    std::snprintf(name, sizeof name, "levels/level%02d.json", level);
    return name;
}

// The sizes and looks that every level's stops and signs share.
struct Furniture {
    explicit Furniture(const json& town) {
        const std::string top = std::string(kTownFile) + ":";
        const std::string where = top + " furniture";
        const json& f = member(town, "furniture", top);
        const json& stop = member(f, "stop", where);
        stopVolume = vec3(stop, "volume", where + ".stop");
        shelter = vec3(stop, "shelter", where + ".stop");
        shelterColor = color(stop, "shelterColor", where + ".stop");
        waitingSpot = number(stop, "waitingSpot", where + ".stop");
        door = ground(stop, "doorOffset", where + ".stop");
        const json& marker = member(f, "marker", where);
        markerHeight = number(marker, "height", where + ".marker");
        markerColor = color(marker, "color", where + ".marker");
        const json& passenger = member(f, "passenger", where);
        passengerHeight = number(passenger, "height", where + ".passenger");
        passengerSpacing = number(passenger, "spacing", where + ".passenger");
        const json& colours = list(passenger, "colors", where + ".passenger");
        for (std::size_t k = 0; k < colours.size(); ++k)
            passengerColors.push_back(colorValue(colours[k], item(where + ".passenger.colors", k)));
        if (passengerColors.empty()) fail(where + ".passenger.colors", "needs at least one colour");
        eventVolume = vec3(member(f, "roadEvent", where), "volume", where + ".roadEvent");
        looks = &member(f, "looks", where);
        const json& road = member(town, "road", top);
        const json& pavement = member(town, "pavement", top);
        const float halfRoad = number(road, "width", top + " road") * 0.5f;
        const float kerbWidth = number(pavement, "width", top + " pavement");
        laneOffset = halfRoad * 0.5f;
        kerbOffset = halfRoad + kerbWidth * 0.5f;
        kerbBack = halfRoad + kerbWidth;
        pavementTop = number(road, "surfaceHeight", top + " road") + number(pavement, "height", top + " pavement");
    }

    Vec3 stopVolume, shelter;
    Color shelterColor, markerColor;
    float waitingSpot = 0;  // metres right of the lane centre
    Vec3 door;              // x right of the lane centre, z ahead of the stop's centre (behind it: < 0),
                            // where the door of a bus held at the stop stands
    float markerHeight = 0, passengerHeight = 0, passengerSpacing = 0;
    std::vector<Color> passengerColors;
    Vec3 eventVolume;
    const json* looks = nullptr;
    // Metres right of the road's centre line: the lane's centre, the
    // pavement's centre and its back edge.
    float laneOffset = 0, kerbOffset = 0, kerbBack = 0;
    float pavementTop = 0;
};

// One level's content under its layout child.
class LevelBuilder {
public:
    LevelBuilder(Object& layout, int level, const json& doc, const Furniture& furniture, const Object& town,
                 const RoadGraph& roads)
        : layout_(layout), level_(level), where_(levelFile(level) + ":"), doc_(doc), look_(furniture), town_(town),
          roads_(roads), route_(layout.add<LevelRoute>()) {}

    void build() {
        routePoints();
        speedLimits();
        stops();
        finalStop();
        roadEvents();
    }

private:
    std::string in(const std::string& path) const { return where_ + " " + path; }

    void routePoints() {
        const json& points = list(doc_, "route", where_);
        if (points.size() < 2) fail(in("route"), "needs at least two points");
        for (std::size_t i = 0; i < points.size(); ++i) {
            const Vec3 p = groundPoint(points[i], item(in("route"), i));
            // A point on top of the one before gives what stands there no direction.
            if (!local_.empty() && distance(p, local_.back()) < kShortestSegment) fail(item(in("route"), i), "repeats the point before it");
            local_.push_back(p);
            route_.points.push_back(town_.transform().transformPoint(p));
        }
    }

    void speedLimits() {
        if (!doc_.contains("speedLimits")) return;
        const json& limits = list(doc_, "speedLimits", where_);
        for (std::size_t k = 0; k < limits.size(); ++k) {
            const std::string where = item(in("speedLimits"), k);
            const int from = routeIndex(limits[k], "from", where);
            if (!route_.limitFrom.empty() && from <= route_.limitFrom.back()) fail(where, "must start after the limit before it");
            route_.limitFrom.push_back(from);
            route_.limitKmh.push_back(number(limits[k], "kmh", where, kSpeedLimitKmh));
        }
    }

    void stops() {
        const json& entries = list(doc_, "stops", where_);
        if (entries.empty()) fail(in("stops"), "needs at least one stop");
        for (std::size_t k = 0; k < entries.size(); ++k) {
            const std::string where = item(in("stops"), k);
            Object& stop = stopVolume(entries[k], where);
            stop.setTag(entries[k].contains("tag") ? text(entries[k], "tag", where) : names::StopTag);
            Object& m = marker(stop);
            m.setActive(k == 0);
            Object& door = stop.createChild(names::DoorObject);
            door.transform().setLocalPosition(look_.door);
            Object& groups = passengerGroups(stop, "StandPasengers", whole(entries[k], "passengers", where, kPassengers), names::WaitingPassengersTag);
            walkTo(groups, door);
            auto& pickup = stop.add<pickupPoints>();
            pickup.StandPasengers = Ref<Object>(groups);
            pickup.currentpoint = Ref<Object>(m);
            pickup.fadecamera = Ref<Object>(cutAway(stop));
            if (!stops_.empty()) stops_.back()->nextpoint = Ref<Object>(m);
            stops_.push_back(&pickup);
        }
    }

    void finalStop() {
        if (!doc_.contains("finalStop")) return;
        const json& entry = member(doc_, "finalStop", where_);
        Object& stop = stopVolume(entry, in("finalStop"));
        Object& m = marker(stop);
        m.setActive(false);
        if (!stops_.empty()) stops_.back()->nextpoint = Ref<Object>(m);
        Object& door = stop.createChild(names::DoorObject);
        door.transform().setLocalPosition(look_.door);
        auto& end = stop.add<EndStand>();
        Object& groups = passengerGroups(stop, "pasngerdrop", whole(entry, "passengers", in("finalStop"), kPassengers), nullptr);
        for (std::size_t g = 0; g < groups.childCount(); ++g) groups.child(g)->add<DropOffGroup>().door = Ref<Object>(door);
        end.pasngerdrop = Ref<Object>(groups);
        end.fadecamera = Ref<Object>(cutAway(stop));
    }

    // The waiting passengers stand still until the bus has pulled in.
    static void walkTo(Object& groups, Object& door) {
        for (std::size_t g = 0; g < groups.childCount(); ++g) {
            Object& group = *groups.child(g);
            for (std::size_t i = 0; i < group.childCount(); ++i) {
                auto& walker = group.child(i)->add<Passengers>();
                walker.des = Ref<Object>(door);
                walker.setEnabled(false);
            }
        }
    }

    Object& cutAway(Object& stop) const {
        Object& view = stop.createChild(names::FadeCameraObject);
        view.transform().setLocalPosition(look_.door + kCutAwayFromDoor);
        auto& camera = view.add<Camera>();
        camera.depth = kCutAwayDepth;
        view.transform().lookAt(stop.transform().transformPoint(look_.door + Vec3{0, kCutAwayLookHeight, 0}));
        view.setActive(false);
        return view;
    }

    // A stop's trigger volume on its route point, with its shelter on the
    // pavement, listed on the route in the order the bus meets it.
    Object& stopVolume(const json& entry, const std::string& where) {
        const int at = routeIndex(entry, "at", where);
        if (!route_.stopIndices.empty() && at <= route_.stopIndices.back()) fail(where, "must come after the stop before it");
        Object& stop = layout_.createChild(text(entry, "name", where));
        place(stop, at, 0);
        volume(stop, look_.stopVolume);
        shelter(stop);
        route_.stopIndices.push_back(at);
        route_.stops.emplace_back(&stop);
        return stop;
    }

    void shelter(Object& stop) {
        Object& s = buildShelter(stop, look_.shelter, look_.shelterColor);
        // Its back to the back of the pavement, open to the road.
        const float across = look_.kerbBack - look_.laneOffset - look_.shelter.x * 0.5f;
        s.transform().setLocalPosition({across, look_.pavementTop, look_.door.z + kWaitAhead});
    }

    // An arrow that floats over the stop and points down at it.
    Object& marker(Object& stop) {
        Object& m = stop.createChild("Marker");
        m.transform().setLocalPosition({0, look_.markerHeight, 0});
        part(m, "Shaft", Shape::Kind::Box, {kMarkerHead * 0.4f, kMarkerShaft, kMarkerHead * 0.4f},
             {0, kMarkerShaft * 0.5f + kMarkerHead * 0.5f, 0}, look_.markerColor);
        Object& head = part(m, "Head", Shape::Kind::Box, {kMarkerHead, kMarkerHead, kMarkerHead * 0.4f}, {}, look_.markerColor);
        head.transform().setLocalEuler({0, 0, 45});
        return m;
    }

    // One hidden group per level 1 to 20; only this level's has figures,
    // lined up along the kerb.
    Object& passengerGroups(Object& stop, const std::string& name, int count, const char* tag) {
        Object& groups = stop.createChild(name);
        for (int k = 0; k < kPassengerGroups; ++k) {
            Object& group = groups.createChild("Level" + std::to_string(k + 1));
            group.setActive(false);
            if (k + 1 != level_) continue;
            const float first = look_.door.z + kWaitAhead - static_cast<float>(count - 1) * look_.passengerSpacing * 0.5f;
            for (int i = 0; i < count; ++i)
                passenger(group, i, {look_.waitingSpot, look_.pavementTop, first + look_.passengerSpacing * static_cast<float>(i)},
                          tag);
        }
        return groups;
    }

    void passenger(Object& group, int i, Vec3 at, const char* tag) {
        Object& p = group.createChild("Passenger" + std::to_string(i + 1));
        if (tag) p.setTag(tag);
        p.transform().setLocalPosition(at);
        // Facing the road, where the bus pulls in.
        p.transform().setLocalRotation(heading(-90));
        const Color clothes = look_.passengerColors[static_cast<std::size_t>(i) % look_.passengerColors.size()];
        const float body = look_.passengerHeight * kBodyShare;
        const float head = look_.passengerHeight - body;
        part(p, "Body", Shape::Kind::Cylinder, {head * 1.2f, body, head}, {0, body * 0.5f, 0}, clothes);
        part(p, "Head", Shape::Kind::Sphere, {head, head, head}, {0, body + head * 0.5f, 0}, {0.9f, 0.75f, 0.6f, 1});
    }

    // A tagged volume across the whole road, with its look beside it.
    void roadEvents() {
        if (!doc_.contains("roadEvents")) return;
        const json& entries = list(doc_, "roadEvents", where_);
        for (std::size_t k = 0; k < entries.size(); ++k) {
            const std::string where = item(in("roadEvents"), k);
            Object& e = layout_.createChild(text(entries[k], "name", where));
            e.setTag(text(entries[k], "tag", where));
            const int at = routeIndex(entries[k], "at", where);
            const float across = entries[k].contains("across") ? number(entries[k], "across", where) : 0.0f;
            const float height = entries[k].contains("height") ? number(entries[k], "height", where) : 0.0f;
            place(e, at, across - laneFromCentre(at));
            if (height != 0) e.transform().setPosition(e.transform().position() + Vec3{0, height, 0});
            // Across the whole road, however wide.
            // Across the whole road, however wide, with room for a route that
            // drifts across its lane.
            volume(e, {std::max(look_.eventVolume.x, roadWidth(at)) + kEventSpare, look_.eventVolume.y, look_.eventVolume.z});
            if (e.compareTag(names::RefuelPointTag)) route_.pumpIndices.push_back(at);
            const std::string look = text(entries[k], "look", where);
            if (look == kWaterLook) water(e, optionalFlag(entries[k], "bed", where), height);
            else if (look == kPersonLook) person(e, across != 0);
            else if (look == kTollLook) tollPlaza(e, roadWidth(at) * 0.5f);
            else roadside(e, look, at, where);
        }
    }

    // Water over the whole road where the volume lies. A deep one has a bed
    // that the level controller's own trigger meets as soon as the bus is over it.
    // The bed stays just under the road's level, however low the water lies,
    // where the controller's trigger reaches.
    void water(Object& e, bool deep, float height) {
        part(e, "Water", Shape::Kind::Box, {look_.eventVolume.x, 0.05f, look_.eventVolume.z}, {0, 0.03f, 0}, kWaterColor);
        if (!deep) return;
        Object& bed = e.createChild("WaterBed");
        bed.setTag(names::WaterTag);
        bed.transform().setLocalPosition({0, -kWaterBedDepth - height, 0});
        bed.add<Rigidbody>().setKinematic(true);
        auto& c = bed.add<Collider>();
        c.kind = Collider::Kind::Ground;
        c.size = {look_.eventVolume.x, 0, look_.eventVolume.z};
    }

    // Someone standing in the lane, or beside the road at the volume's far
    // side: a bus that reaches them fails the level.
    void person(Object& e, bool beside) {
        Object& p = e.createChild("Person");
        p.setTag(names::PeopleTag);
        const Collider* reach = e.get<Collider>();
        const float farSide = reach ? reach->size.x * 0.5f - kPersonSize.x : look_.laneOffset;
        p.transform().setLocalPosition({beside ? farSide : look_.laneOffset, 0, 0});
        p.add<Rigidbody>().setKinematic(true);
        solidBox(p, kPersonSize, {0, kPersonSize.y * 0.5f, 0});
        part(p, "Body", Shape::Kind::Cylinder, {kPersonSize.x, kPersonSize.y, kPersonSize.z}, {0, kPersonSize.y * 0.5f, 0},
             look_.passengerColors.front());
    }

    // A booth on the pavement and an arm over the lane ahead; the arm is
    // solid until the plaza's volume has opened it.
    void tollPlaza(Object& e, float halfRoad) {
        const float kerb = halfRoad + look_.kerbOffset - look_.laneOffset * 2;
        buildTollBooth(e, kBoothSize, kTollColor).transform().setLocalPosition({kerb, look_.pavementTop, kBarrierAhead});
        Object& barrier = e.createChild("Barrier");
        barrier.transform().setLocalPosition({halfRoad, kArmHeight, kBarrierAhead});
        barrier.add<Animator>().setEnabled(false);
        auto& gate = barrier.add<TollBarrier>();
        gate.second = e.compareTag(names::SecondTollPlazaTag);
        // The post at the kerb the arm pivots on.
        const float stand = kArmHeight - look_.pavementTop + kArmSize.y;
        part(barrier, "Stand", Shape::Kind::Box, {kArmStand.x, stand, kArmStand.z},
             {kArmStand.x * 0.5f, kArmSize.y * 0.5f - stand * 0.5f, kArmSize.z + kArmStand.z * 0.5f}, kArmStripeColor);
        // The arm pivots at the kerb and reaches across to the centre line,
        // red with white bands; it swings up as it opens.
        const float length = halfRoad;
        Object& arm = barrier.createChild("Arm");
        solidBox(arm, {length, kArmSize.y, kArmSize.z}, {-length * 0.5f, 0, 0});
        part(arm, "Pole", Shape::Kind::Box, {length, kArmSize.y, kArmSize.z}, {-length * 0.5f, 0, 0}, kTollColor);
        const Vec3 band{length * kArmStripeShare, kArmSize.y * 1.05f, kArmSize.z * 1.05f};
        for (int k = 0; k < kArmStripes; ++k)
            part(arm, "Stripe" + std::to_string(k + 1), Shape::Kind::Box, band,
                 {-length * (static_cast<float>(k) + 0.75f) / kArmStripes, 0, 0}, kArmStripeColor);
        arm.add<Tween>();
        gate.arm = Ref<Object>(arm);
    }

    // A post on the pavement with its plate on top. A speed-limit sign's
    // plate is round and shows the limit in force from its route point on.
    void roadside(Object& e, const std::string& name, int at, const std::string& where) {
        const std::string lookWhere = std::string(kTownFile) + ": furniture.looks." + name;
        if (!look_.looks->contains(name)) fail(where + ".look", "names no look in " + lookWhere + ": " + name);
        const json& l = (*look_.looks)[name];
        const Vec3 post = vec3(l, "post", lookWhere);
        const Vec3 plate = vec3(l, "plate", lookWhere);
        const Color c = color(l, "color", lookWhere);
        Object& side = e.createChild("Roadside");
        side.transform().setLocalPosition({look_.kerbOffset, look_.pavementTop, 0});
        if (name == kPumpLook) {
            buildPumps(side, post, plate, c);
            return;
        }
        part(side, "Post", Shape::Kind::Box, post, {0, post.y * 0.5f, 0}, c);
        const Vec3 plateAt{0, post.y + plate.y * 0.5f, 0};
        if (name == kCameraLook) {
            // The camera looks at the traffic that comes, and the post
            // shows the limit it fines above.
            Object& camera = part(side, "Plate", Shape::Kind::Box, plate, plateAt, c);
            part(camera, "Lens", Shape::Kind::Cylinder, kLens, {0, 0, -plate.z * 0.5f}, kLensColor).transform().setLocalEuler({90, 0, 0});
            Object& holder = side.createChild("LimitPlate");
            holder.transform().setLocalPosition({0, post.y * kCameraPlateShare, 0});
            speedFace(holder, at, kCameraPlateDiameter, kCameraPlateThickness);
            return;
        }
        if (name != kSpeedSignLook) {
            part(side, "Plate", Shape::Kind::Box, plate, plateAt, c);
            return;
        }
        if (!e.compareTag(names::SpeedLimitTag)) fail(where + ".tag", std::string("a sign is a speed-limit sign: tag it ") + names::SpeedLimitTag);
        Object& holder = side.createChild("Plate");
        holder.transform().setLocalPosition(plateAt);
        speedFace(holder, at, plate.x, plate.z);
    }

    // The face of a round limit sign, in the speed-limit sign's colours,
    // showing the limit in force at route point `at`.
    void speedFace(Object& holder, int at, float diameter, float thickness) {
        const std::string lookWhere = std::string(kTownFile) + ": furniture.looks." + kSpeedSignLook;
        if (!look_.looks->contains(kSpeedSignLook)) fail(lookWhere, "is missing: the limit signs' look");
        const json& l = (*look_.looks)[kSpeedSignLook];
        const SpeedSignLook face{diameter, thickness, color(l, "rim", lookWhere), color(l, "color", lookWhere),
                                 color(l, "digits", lookWhere)};
        buildSpeedSignFace(holder, static_cast<int>(std::lround(route_.speedLimitKmh(at))), face);
    }

    // How far right of its road's centre line route point `at` lies, and
    // that road's width; the town's usual road where the point is on none.
    float laneFromCentre(int at) const {
        const Vec3 p = local_[static_cast<std::size_t>(at)];
        const RoadSegment* road = roads_.segmentAt(p);
        if (!road) return look_.laneOffset;
        const Vec3 a = roads_.junctions()[road->from].at;
        return dot(p - a, rightAt(at));
    }

    float roadWidth(int at) const {
        const RoadSegment* road = roads_.segmentAt(local_[static_cast<std::size_t>(at)]);
        return road ? road->width : look_.laneOffset * 4;
    }

    Vec3 rightAt(int at) const {
        const std::size_t i = static_cast<std::size_t>(at);
        const Vec3 along = local_[std::min(i + 1, local_.size() - 1)] - local_[i == 0 ? 0 : i - 1];
        return cross({0, 1, 0}, along * (1.0f / along.length()));
    }

    int routeIndex(const json& entry, const char* key, const std::string& where) const {
        const int i = whole(entry, key, where);
        if (i < 0 || i >= static_cast<int>(local_.size())) fail(where + "." + key, "is not a point of the route");
        return i;
    }

    // On route point `at`, facing along the route there, `across` metres to
    // the right of it.
    void place(Object& o, int at, float across) {
        const std::size_t i = static_cast<std::size_t>(at);
        const std::size_t before = i == 0 ? 0 : i - 1;
        const std::size_t after = std::min(i + 1, local_.size() - 1);
        const Vec3 along = local_[after] - local_[before];
        o.transform().setPosition(town_.transform().transformPoint(local_[i] + rightAt(at) * across));
        o.transform().setRotation(town_.transform().rotation() * heading(headingOf(along)));
    }

    Object& layout_;
    int level_;
    std::string where_;
    const json& doc_;
    const Furniture& look_;
    const Object& town_;
    const RoadGraph& roads_;
    LevelRoute& route_;
    std::vector<Vec3> local_;  // the route in the town's frame
    std::vector<pickupPoints*> stops_;
};

}  // namespace

void buildLevelContent(Object& layout, int level, const json& doc, const json& town, const Object& townRoot) {
    const Furniture furniture(town);
    const RoadGraph roads = RoadGraph::read(town);
    LevelBuilder(layout, level, doc, furniture, townRoot, roads).build();
}

void buildTownAndLevels(Object& levelsdata) {
    Object& world = levelsdata.parent() ? *levelsdata.parent() : levelsdata;
    const json town = assets::loadJson(kTownFile);
    const Object& townRoot = buildTown(world, town);
    for (std::size_t k = 0; k < levelsdata.childCount(); ++k) {
        const int level = static_cast<int>(k) + 1;
        if (!std::filesystem::exists(assets::folder() / levelFile(level))) continue;
        buildLevelContent(*levelsdata.child(k), level, assets::loadJson(levelFile(level)), town, townRoot);
    }
    world.createChild("Autopilot").add<Autopilot>().setEnabled(false);
}

}  // namespace busrun::scenes
