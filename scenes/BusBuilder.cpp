#include "scenes/BusBuilder.h"

#include <optional>

#include "level/Camera_Manager.h"
#include "level/trigger.h"
#include "level/BusSounds.h"
#include "platform/AudioSource.h"
#include "platform/Camera.h"
#include "platform/Object.h"
#include "platform/Shape.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleLooks.h"
#include "scenes/BusBody.h"
#include "scenes/Assets.h"
#include "scenes/TownBuilder.h"
#include "platform/Tags.h"
#include "state/GameNames.h"

namespace busrun::scenes {

namespace {

using nlohmann::json;

constexpr float kMass = 12000;                // kg
constexpr float kWidth = 2.5f;                // m
constexpr float kDeckHeight = 2.6f;           // m, body height of a single-decker
constexpr float kUpperDeck = 1.6f;            // m more for a double-decker
constexpr float kBodyBottom = 0.35f;          // m above the road
constexpr float kWheelHalfTrack = 1.05f;      // m from the centre line
constexpr float kWheelHeight = 0.5f;          // wheel centre at rest
constexpr float kOverhangFront = 2.7f;        // m from the nose to the front axle
constexpr float kOverhangRear = 3.4f;         // m from the tail to the rear axle
constexpr float kCentreOfMassHeight = 0.9f;   // low: a bus does not tip over
constexpr float kInCabFieldOfView = 70;       // degrees: the driver sees wide
constexpr float kHoodCameraRise = 0.5f;       // m above the roof
constexpr float kHoodCameraBack = 0.5f;       // m behind the nose
constexpr float kHoodCameraPitch = 8;         // degrees down to the road ahead
constexpr float kRearStopperLength = 4;       // m of road behind the tail where traffic waits
constexpr float kRearStopperClearance = 0.3f; // m between the tail and that stretch
constexpr float kDefaultLength = 12;          // m
constexpr content::Range kBusLength{6, 25};   // m: the rear axle stands kOverhangRear from the tail
constexpr content::Range kDecks{1, 2};

Color colourOf(const json& entry, const std::string& what) {
    return content::color(entry, "color", what);
}

std::vector<Vec3> wheelPlaces(float length) {
    const float front = length * 0.5f - kOverhangFront;
    const float rear = -(length * 0.5f - kOverhangRear);
    return {{-kWheelHalfTrack, kWheelHeight, front}, {kWheelHalfTrack, kWheelHeight, front},
            {-kWheelHalfTrack, kWheelHeight, rear}, {kWheelHalfTrack, kWheelHeight, rear}};
}

AudioSource& sound(Object& bus, const std::string& name, const std::string& clip, bool loop) {
    auto& s = bus.createChild(name).add<AudioSource>();
    s.clip = clip;
    s.loop = loop;
    return s;
}

BusParts addLooks(Object& bus, float length, float height, int decks, Color paint) {
    return buildBusBody(bus, {length, kWidth, height, kBodyBottom, decks, paint}, wheelPlaces(length));
}

// The lamps, doors and steering wheel follow what the bus does.
void addMovingLooks(Object& bus, const BusParts& parts) {
    auto& looks = bus.add<VehicleLooks>();
    const auto refs = [](const std::vector<Object*>& objects) {
        std::vector<Ref<Object>> out;
        for (Object* o : objects) out.emplace_back(o);
        return out;
    };
    looks.brakeLights = refs(parts.brakeLights);
    looks.reversingLights = refs(parts.reversingLights);
    looks.leftIndicators = refs(parts.leftIndicators);
    looks.rightIndicators = refs(parts.rightIndicators);
    looks.doorLeaves = refs(parts.doorLeaves);
    looks.steeringWheel = Ref<Object>(parts.steeringWheel);
}

std::string nameOf(const json& entry, const std::string& what) {
    if (!entry.contains("name") || !entry["name"].is_string()) throw assets::ContentError(what + ".name must be a text");
    return entry["name"].get<std::string>();
}

int decksOf(const json& entry, const std::string& what) {
    return entry.contains("decks") ? content::whole(entry, "decks", what, kDecks) : 1;
}

float lengthOf(const json& entry, const std::string& what) {
    return entry.contains("length") ? content::number(entry, "length", what, kBusLength) : kDefaultLength;
}

float heightOf(int decks) { return kDeckHeight + (decks > 1 ? kUpperDeck : 0); }

}  // namespace

Object& buildBusModel(Object& parent, const json& entry, const std::string& what, std::optional<Color> paint) {
    Object& bus = parent.createChild(nameOf(entry, what));
    const int decks = decksOf(entry, what);
    addLooks(bus, lengthOf(entry, what), heightOf(decks), decks, paint.value_or(colourOf(entry, what)));
    return bus;
}

Object& buildBus(Object& parent, const json& entry, const std::string& what, const BusStats& stats) {
    Object& bus = parent.createChild(nameOf(entry, what));
    bus.setTag(tags::Player);
    const float length = lengthOf(entry, what);
    const int decks = decksOf(entry, what);
    const float height = heightOf(decks);
    const Color paint = colourOf(entry, what);

    auto& body = bus.add<Rigidbody>();
    body.mass = kMass;
    body.centerOfMass = {0, kCentreOfMassHeight, 0};
    auto& hull = bus.add<Collider>();
    hull.size = {kWidth, height, length};
    hull.center = {0, kBodyBottom + height * 0.5f, 0};

    auto& vehicle = bus.add<VehicleController>();
    vehicle.wheelPositions = wheelPlaces(length);
    vehicle.topSpeedKmh = stats.topSpeedKmh;
    vehicle.enginePowerKw = stats.powerKw;
    vehicle.engineSound = Ref<AudioSource>(sound(bus, "EngineSound", clips::Engine, true));
    vehicle.engineStartSound = Ref<AudioSource>(sound(bus, "StarterSound", clips::EngineStart, false));
    vehicle.hornSound = Ref<AudioSource>(sound(bus, "HornSound", clips::Horn, false));
    auto& noises = bus.add<BusSounds>();
    noises.tyreSound = Ref<AudioSource>(sound(bus, "TyreSound", clips::Tyres, true));
    noises.windSound = Ref<AudioSource>(sound(bus, "WindSound", clips::Wind, true));
    noises.doorSound = Ref<AudioSource>(sound(bus, "DoorSound", clips::DoorHiss, false));
    noises.indicatorSound = Ref<AudioSource>(sound(bus, "IndicatorSound", clips::IndicatorTick, false));

    const BusParts parts = addLooks(bus, length, height, decks, paint);
    for (Object* wheel : parts.wheels) vehicle.wheelVisuals.emplace_back(wheel);
    addMovingLooks(bus, parts);

    // Traffic that comes up behind the bus waits in this volume until the
    // bus has moved on, instead of driving into it.
    Object& rear = bus.createChild("RearTrafficStopper");
    auto& rearVolume = rear.add<Collider>();
    rearVolume.isTrigger = true;
    rearVolume.size = {kWidth, height, kRearStopperLength};
    rearVolume.center = {0, kBodyBottom + height * 0.5f, -(length + kRearStopperLength) * 0.5f - kRearStopperClearance};
    rear.add<trigger>();

    // The views the camera button goes through after the main camera: the
    // driver's seat, then the front of the roof.
    Object& cab = bus.createChild("InCabCamera");
    cab.transform().setLocalPosition({-0.6f, kBodyBottom + 1.9f, length * 0.5f - 1.2f});
    auto& cabCamera = cab.add<Camera>();
    cabCamera.fieldOfView = kInCabFieldOfView;
    cabCamera.setEnabled(false);
    Object& hood = bus.createChild("HoodCamera");
    hood.transform().setLocalPosition({0, kBodyBottom + height + kHoodCameraRise, length * 0.5f - kHoodCameraBack});
    hood.transform().setLocalEuler({kHoodCameraPitch, 0, 0});
    auto& hoodCamera = hood.add<Camera>();
    hoodCamera.setEnabled(false);
    auto& cameras = bus.add<Camera_Manager>();
    cameras.player_Cameras = {Ref<Camera>(), Ref<Camera>(cabCamera), Ref<Camera>(hoodCamera)};

    bus.setActive(false);
    return bus;
}

}  // namespace busrun::scenes
