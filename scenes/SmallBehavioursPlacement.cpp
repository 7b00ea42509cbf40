#include "scenes/SmallBehavioursPlacement.h"

#include <functional>
#include <string>

#include "level/AnimControl.h"
#include "level/BackTrigger.h"
#include "level/CustomEventTriggers.h"
#include "level/GameManagerU.h"
#include "level/RestartButtonDisplayHandler.h"
#include "level/Rotate.h"
#include "level/Turnoff.h"
#include "level/csRotate.h"
#include "level/test.h"
#include "platform/AnimationPlayer.h"
#include "platform/Animator.h"
#include "platform/AnimatorVisibility.h"
#include "platform/Object.h"
#include "platform/Scene.h"
#include "platform/Shape.h"
#include "platform/physics/Collider.h"
#include "scenes/StoreBuilder.h"
#include "scenes/TownBuilder.h"
#include "state/GameNames.h"

namespace busrun::scenes {

namespace {

constexpr const char* kDoorName = names::DoorObject;
constexpr Vec3 kExtraCubeSize{4, 4, 4};
// The talking passenger waits this far ahead of the stop's door and walks
// about 2 metres of it.
constexpr float kTalkingAhead = 3;
constexpr Color kTalkingCoat{0.85f, 0.2f, 0.45f, 1};
// The bus door: on the kerb side near the front, a little above the body's
// bottom; its leaf shows while it is closed.
constexpr float kDoorBack = 1.6f;
constexpr Vec3 kDoorSize{0.06f, 2.0f, 1.1f};
constexpr float kDoorLift = 0.1f;
constexpr Color kDoorLeaf{0.80f, 0.82f, 0.85f, 1};
constexpr Color kDoorway{0.05f, 0.05f, 0.06f, 1};
// The volume behind the bus that holds the cars coming up behind it.
// The same stretch of road as the bus's rear stopper, so that the two
// volumes hold and let go of a car together.
constexpr float kBehindGap = 0.3f;
constexpr Vec3 kBehindSize{2.5f, 2.5f, 4};
// The showroom's turntable, in degrees per frame.
constexpr float kStandTurn = 0.5f;

void eachUnder(Object& root, const std::function<void(Object&)>& visit) {
    visit(root);
    for (std::size_t i = 0; i < root.childCount(); ++i) eachUnder(*root.child(i), visit);
}

// ---- level 19's talking passenger ----

// The first waiting passenger of a stop's own level, whose looks and place
// on the pavement the talking passenger takes.
Object* firstWaiting(Object& stop) {
    Object* groups = stop.findChild("StandPasengers");
    if (!groups) return nullptr;
    for (std::size_t g = 0; g < groups->childCount(); ++g)
        if (Object* group = groups->child(g); group && group->childCount() > 0) return group->child(0);
    return nullptr;
}

void copyPart(Object& from, Object& to, const char* name, Color color) {
    const Object* source = from.findChild(name);
    const Shape* look = source ? source->get<Shape>() : nullptr;
    if (!look) return;
    content::part(to, name, look->kind, look->size, source->transform().localPosition(), color);
}

void addTalkingPassenger(Object& stop) {
    Object* door = stop.findChild(kDoorName);
    Object* model = firstWaiting(stop);
    if (!door || !model) return;
    Object& woman = stop.createChild("TalkingPassenger");
    const Vec3 waits = model->transform().localPosition();
    woman.transform().setLocalPosition({waits.x, waits.y, door->transform().localPosition().z + kTalkingAhead});
    woman.transform().setLocalRotation(model->transform().localRotation());
    copyPart(*model, woman, "Body", kTalkingCoat);
    copyPart(*model, woman, "Head", {0.9f, 0.75f, 0.6f, 1});
    woman.add<AnimationPlayer>().clips = {"idle", "walk"};
    woman.add<test>().des = Ref<Object>(door);
}

// ---- the bus doors and the stops that open them ----

// The bus's body box, whose size and place the door and the volume behind
// the bus go by.
const Shape* hullOf(const Object& bus) {
    const Object* body = bus.findChild("Body");
    return body ? body->get<Shape>() : nullptr;
}

void addDoor(Object& bus) {
    const Shape* hull = hullOf(bus);
    if (!hull) return;
    const Vec3 centre = hull->object().transform().localPosition();
    Object& door = bus.createChild(kDoorName);
    door.transform().setLocalPosition({hull->size.x * 0.5f, centre.y - hull->size.y * 0.5f + kDoorLift + kDoorSize.y * 0.5f,
                                       hull->size.z * 0.5f - kDoorBack});
    content::part(door, "Doorway", Shape::Kind::Box, kDoorSize, {}, kDoorway);
    Object& leaf = content::part(door, "Leaf", Shape::Kind::Box, kDoorSize, {kDoorSize.x, 0, 0}, kDoorLeaf);
    // Closed until a stop opens it.
    door.add<Animator>().setBool(names::ReverseAnimFlag, true);
    auto& looks = door.add<AnimatorVisibility>();
    looks.target = Ref<Object>(leaf);
    looks.parameter = names::ReverseAnimFlag;
    door.add<AnimControl>();
}

// Behind the tail, as wide as the lane the bus is in.
void addBehindVolume(Object& bus) {
    const Shape* hull = hullOf(bus);
    if (!hull) return;
    Object& behind = bus.createChild("BackTrigger");
    behind.transform().setLocalPosition({0, 0, -(hull->size.z * 0.5f + kBehindGap + kBehindSize.z * 0.5f)});
    content::volume(behind, kBehindSize);
    behind.add<BackTrigger>();
}

void openDriversDoor() {
    const GameManagerU* level = GameManagerU::instance.get();
    Object* bus = level ? level->playerNew.get() : nullptr;
    Object* door = bus ? bus->findChild(kDoorName) : nullptr;
    if (auto* control = door ? door->get<AnimControl>() : nullptr) control->AnimPLay();
}

void placeOnBuses(GameManagerU& level) {
    for (const Ref<Object>& bus : level.BusesToEnable)
        if (bus) {
            addDoor(*bus);
            addBehindVolume(*bus);
        }
}

// The stops' and final stops' cut-away cameras come on while passengers
// get on or off: the door opens then and closes by itself.
void placeOnStops(Object& levels) {
    eachUnder(levels, [](Object& o) {
        if (o.name() == names::FadeCameraObject) o.add<CustomEventTriggers>().OnEnableEvent.subscribeForever(openDriversDoor);
        if (o.name() == "Marker") o.add<Rotate>();
        if (o.compareTag(names::TalkingStopTag)) addTalkingPassenger(o);
    });
}

void giveExtraCubeItsVolume(GameManagerU& level) {
    Object* cube = level.triggercube.get();
    if (!cube) return;
    auto& reach = cube->add<Collider>();
    reach.isTrigger = true;
    reach.size = kExtraCubeSize;
}

}  // namespace

void placeLevelBehaviours(Scene& scene, GameManagerU& level) {
    giveExtraCubeItsVolume(level);
    if (Object* levels = level.levelsdata.get()) placeOnStops(*levels);
    placeOnBuses(level);
    if (Object* lowFuel = level.RefuelText.get()) lowFuel->add<Turnoff>();
    for (const char* screen : {"PausePanel", "levelFailedPanel"}) {
        Object* panel = findInScene(scene, screen);
        if (!panel) continue;
        for (const char* restart : {"Restart", "ReviveRestart"})
            if (Object* button = panel->findChild(restart)) button->add<RestartButtonDisplayHandler>();
    }
}

void placeMenuBehaviours(Scene& scene) {
    Object* showroom = findInScene(scene, "StoreObjects");
    Object* buses = showroom ? showroom->findChild("Buses") : nullptr;
    if (!buses) return;
    for (std::size_t i = 0; i < buses->childCount(); ++i) buses->child(i)->add<csRotate>().YRotateSpeed = kStandTurn;
}

}  // namespace busrun::scenes
