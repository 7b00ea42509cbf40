// The small scene behaviours of the level and menu scenes: checkpoints,
// traffic-car stoppers, wheel spinners, the open-and-close animation, event
// hooks, self-hiding and self-destroying objects, the talking passenger,
// click sounds, spinners, and the animation player they use.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "level/AnimControl.h"
#include "level/BackTrigger.h"
#include "level/Checkpoint.h"
#include "level/CustomEventTriggers.h"
#include "level/DestroyCustom.h"
#include "level/GameManagerU.h"
#include "level/GiveWay.h"
#include "menu/GeneralAudioManager.h"
#include "level/RestartButtonDisplayHandler.h"
#include "level/Rotate.h"
#include "level/TrafficWay.h"
#include "level/Turnoff.h"
#include "level/WheelRotation.h"
#include "level/csRotate.h"
#include "level/test.h"
#include "level/trigger.h"
#include "modes/GameModeManager.h"
#include "platform/AnimationPlayer.h"
#include "platform/Animator.h"
#include "platform/AudioSource.h"
#include "platform/PathFollower.h"
#include "platform/Runtime.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "BootFixture.h"

namespace busrun {
namespace {

using testkit::Stage;

// Runs each small behaviour in a scene built for the case on a Stage, then steps game time and
// checks positions, flags and active states from outside. The load callbacks build the objects and
// keep pointers to them, which hold only while that Stage lives. The helpers compare vectors and
// rotations within a tolerance and build the kinematic bodies and trigger volumes that the road
// tests share. Many expectations rest on simple sums of speed, distance and frame count, so
// changing a size, speed or step means working out the limits again.
void expectNear(Vec3 actual, Vec3 expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// The rotation that turns from into to, in to's own frame.
Quat turnBetween(Quat from, Quat to) { return from.inverse() * to; }

// Compares component by component after turning actual to the side of expected when their dot
// product is negative. One sign is applied to all four components; comparing absolute values
// instead would let a turn the other way pass.
void expectSameRotation(Quat actual, Quat expected, const std::string& what) {
    // q and -q are the same rotation.
    const float sign = actual.w * expected.w + actual.x * expected.x + actual.y * expected.y + actual.z * expected.z < 0 ? -1.0f : 1.0f;
    EXPECT_NEAR(actual.x * sign, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y * sign, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z * sign, expected.z, 1e-4f) << what;
    EXPECT_NEAR(actual.w * sign, expected.w, 1e-4f) << what;
}

// A kinematic body with a box collider, on the object itself or on a child
// part, as traffic cars and the bus are built.
Object& movingBody(Scene& s, const std::string& name, Vec3 at, Vec3 size, bool colliderOnPart) {
    Object& o = s.create(name);
    o.transform().setPosition(at);
    auto& body = o.add<Rigidbody>();
    body.useGravity = false;
    body.setKinematic(true);
    // The tag is set later on the returned object, not on this part, so a behaviour that meets the
    // part's collider has to find its way to the body's object to recognise a car.
    Object& holder = colliderOnPart ? o.createChild("Body") : o;
    holder.add<Collider>().size = size;
    return o;
}

// Adds only the volume; the behaviour that reacts to it must be added to the same object by the
// caller.
Collider& triggerVolume(Object& o, Vec3 size) {
    auto& c = o.add<Collider>();
    c.isTrigger = true;
    c.size = size;
    return c;
}

// ---- Checkpoint ------------------------------------------------------------------

TEST(SmallBehaviours, CheckpointFiresOnceForTheBusAndDeactivatesItself) {
    struct Case {
        const char* what;
        const char* tag;
        bool listened;
        // Counts calls to the listener, so it stays 0 for the unheard bus although the checkpoint
        // still goes away.
        int raises;
        bool stillActive;
    };
    const Case cases[] = {
        {"the bus passes twice", "Player", true, 1, false},
        {"nobody listens", "Player", false, 0, false},
        {"a traffic car passes", "car1", true, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int raises = 0;  // outlives the runtime
        Stage stage;
        Object* checkpoint = nullptr;
        stage.load([&](Scene& s) {
            checkpoint = &s.create("Checkpoint");
            triggerVolume(*checkpoint, {6, 4, 1});
            auto& cp = checkpoint->add<Checkpoint>();
            // As the bet mode does at its last checkpoint, the listener shows
            // the checkpoint just passed; it still goes once the raise is over.
            if (c.listened) cp.Entity_OnPlayerEnter.subscribeForever([&] {
                // Counting comes before the listener shows the object again, so a checkpoint that
                // let this call keep it alive would be active at the end and raise on the way
                // back.
                ++raises;
                checkpoint->setActive(true);
            });
            // Through the volume at the origin, to the far end, and back through.
            Object& driver = movingBody(s, "Driver", {0, 0, -10}, {2, 2, 4}, true);
            driver.setTag(c.tag);
            auto& route = driver.add<PathFollower>();
            // The driver starts at z = -10, reaches 10 after one second at speed 20 and is back
            // after two, so the two seconds run below hold both passes.
            route.points = {{0, 0, 10}, {0, 0, -10}};
            route.speed = 20;
        });
        stage.runGame(2);
        EXPECT_EQ(raises, c.raises);
        EXPECT_EQ(checkpoint->activeSelf(), c.stillActive);
    }
}

// ---- trigger and BackTrigger -----------------------------------------------------

TEST(SmallBehaviours, StoppedTrafficCarKeepsItsPathPausedAndWheelsStillUntilItLeaves) {
    struct Case {
        const char* what;
        std::function<void(Object&)> addStopper;
        // Decides whether the stopper cares: "car1" is held, while "Player" passes through the
        // very same volume.
        const char* tag;
        bool colliderOnPart;
        bool stops;
    };
    // The two stoppers are unrelated types, so each is wrapped in a function that adds it and the
    // rest of the test can treat them alike.
    const auto front = [](Object& o) { o.add<trigger>(); };
    const auto back = [](Object& o) { o.add<BackTrigger>(); };
    const Case cases[] = {
        {"trigger holds a traffic car", front, "car1", false, true},
        {"BackTrigger holds a traffic car", back, "car1", false, true},
        {"a car whose collider is a part of its body", front, "car1", true, true},
        {"anything else drives through", front, "Player", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stage stage;
        Object* stopper = nullptr;
        PathFollower* route = nullptr;
        WheelRotation* wheel = nullptr;
        stage.load([&](Scene& s) {
            stopper = &s.create("Stopper");
            stopper->transform().setPosition({0, 0, 10});
            // The volume reaches from z = 8 to z = 12. The car is 4 long, so its front, 2 ahead of
            // its centre, meets the volume when the centre is at 6.
            triggerVolume(*stopper, {4, 4, 4});
            c.addStopper(*stopper);
            Object& car = movingBody(s, "Car", {0, 0, 0}, {2, 1, 4}, c.colliderOnPart);
            car.setTag(c.tag);
            route = &car.add<PathFollower>();
            // At speed 10 the end is four seconds away, so a car that nobody stops is still
            // driving, near z = 20, when the first check comes after two.
            route->points = {{0, 0, 40}};
            route->speed = 10;
            // Without looping the car cannot turn round and enter the volume from the other side.
            route->loop = false;
            Object& w = car.createChild("Wheel");
            w.transform().setLocalPosition({1, 0, 1});
            wheel = &w.add<WheelRotation>();
        });
        const Transform& carAt = route->transform();
        const Transform& wheelAt = wheel->transform();
        // The car needs about 0.6 seconds to reach the volume and spends the rest of the time held
        // there.
        stage.runGame(2);
        if (!c.stops) {
            EXPECT_GT(carAt.position().z, 15) << "drove on through the volume";
            EXPECT_FALSE(route->isPaused());
            EXPECT_TRUE(wheel->enabled());
            continue;
        }
        // The boxes touch once the car's front passes z = 6.
        EXPECT_GT(carAt.position().z, 6);
        EXPECT_LT(carAt.position().z, 7);
        EXPECT_TRUE(route->isPaused());
        EXPECT_FALSE(wheel->enabled());
        // Position and wheel pose are taken while the car is already held, so the next second must
        // change neither of them.
        const Vec3 heldAt = carAt.position();
        const Quat wheelPose = wheelAt.localRotation();
        stage.runGame(1);
        expectNear(carAt.position(), heldAt, 1e-6f, "held in the volume");
        expectSameRotation(wheelAt.localRotation(), wheelPose, "wheels still while held");

        // The volume moves away (it rides on the bus): the car drives on.
        stopper->transform().setPosition({50, 0, 10});
        stage.runGame(1);
        EXPECT_FALSE(route->isPaused());
        EXPECT_TRUE(wheel->enabled());
        // A second at speed 10 covers about 10 units; asking for 8 leaves room for the frames that
        // pass before the volume's departure is noticed.
        EXPECT_GT(carAt.position().z, heldAt.z + 8);
        // The x component is the sine of half the turn and may come out negative after a large
        // turn, hence the absolute value.
        EXPECT_GT(std::fabs(turnBetween(wheelPose, wheelAt.localRotation()).x), 0.01f) << "wheels turn again";
    }
}

// ---- GiveWay and TrafficWay --------------------------------------------------------

// A stopper by the road before a junction: the car that reaches it waits
// only while its way through is taken by the bus or another car, drives on
// as soon as the way is clear, and once let through is not stopped again
// half way into the junction.
TEST(SmallBehaviours, JunctionStopperHoldsACarOnlyWhileItsWayIsTaken) {
    struct Case {
        const char* what;
        // Besides giving the tag, nullptr makes the scene put the blocker far to the side, so the
        // clear case has the same objects as the others.
        const char* inTheWay;  // the tag of what stands in the way, or nullptr
        bool waits;
        bool switchedOff = false;  // the stopper lets go, not the way
    };
    const Case cases[] = {
        {"the way is clear", nullptr, false},
        {"the bus stands in the way", "Player", true},
        {"another car stands in the way", "car1", true},
        {"only something else is in the way", "Untagged", false},
        {"the stopper is switched off", "Player", true, true},
    };
    // The way's volume is 8 wide, so 50 to the side is far outside it.
    const Vec3 inTheWay{0, 0, 20}, outOfTheWay{50, 0, 20};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stage stage;
        Object* blocker = nullptr;
        Object* stopper = nullptr;
        PathFollower* route = nullptr;
        WheelRotation* wheel = nullptr;
        stage.load([&](Scene& s) {
            stopper = &s.create("Stopper");
            stopper->transform().setPosition({0, 0, 10});
            triggerVolume(*stopper, {4, 4, 4});
            Object& way = s.create("Way");
            way.transform().setPosition({0, 0, 20});
            // This volume reaches from z = 14 to z = 26 and the stopper's from 8 to 12. A waiting
            // car, with its front just past 8, is therefore not itself inside the way.
            triggerVolume(way, {8, 4, 12});
            way.add<TrafficWay>();
            // The link runs from the stopper to the way, so the stopper can ask about a volume
            // that is not its own.
            stopper->add<GiveWay>().way = Ref<Object>(way);
            blocker = &movingBody(s, "Blocker", c.inTheWay ? inTheWay : outOfTheWay, {2, 2, 2}, false);
            if (c.inTheWay) blocker->setTag(c.inTheWay);
            Object& car = movingBody(s, "Car", {0, 0, 0}, {2, 1, 4}, false);
            car.setTag("car1");
            route = &car.add<PathFollower>();
            route->points = {{0, 0, 60}};
            route->speed = 10;
            route->loop = false;
            wheel = &car.createChild("Wheel").add<WheelRotation>();
        });
        const Transform& carAt = route->transform();
        stage.runGame(2);
        if (!c.waits) {
            // A free car is near z = 20 after two seconds; 15 is well past the place where a held
            // one stands.
            EXPECT_GT(carAt.position().z, 15) << "drove on";
            EXPECT_FALSE(route->isPaused());
            continue;
        }
        // Its front met the stopper's volume at z = 8 - 2.
        EXPECT_GT(carAt.position().z, 6);
        EXPECT_LT(carAt.position().z, 7);
        EXPECT_TRUE(route->isPaused());
        EXPECT_FALSE(wheel->enabled());
        // Thirty seconds rule out a hidden time limit after which the car would go anyway.
        stage.runGame(30);
        EXPECT_LT(carAt.position().z, 7) << "it waits as long as the way is taken";
        if (c.switchedOff) {
            // The blocker has not moved, so only the stopper's own switching off can let the car
            // go; otherwise it would stay paused with nothing left to release it.
            stopper->setActive(false);
            stage.runGame(1);
            EXPECT_FALSE(route->isPaused());
            EXPECT_TRUE(wheel->enabled());
            EXPECT_GT(carAt.position().z, 15) << "let go";
            continue;
        }

        blocker->transform().setPosition(outOfTheWay);
        // In a quarter of a second the car moves at most 2.5, from just past 6 to about 9. Its
        // body then still overlaps the stopper's volume from 8 to 12, which the next step needs.
        stage.runGame(0.25);
        EXPECT_FALSE(route->isPaused()) << "the way is clear";
        EXPECT_TRUE(wheel->enabled());
        // Taken again while the car is still in the volume: it is on its way.
        blocker->transform().setPosition(inTheWay);
        stage.runGame(0.75);
        EXPECT_FALSE(route->isPaused());
        // About one second of driving brings it near z = 16; a car stopped again when the way was
        // retaken would stand near 9.
        EXPECT_GT(carAt.position().z, 13);
    }
}

// ---- WheelRotation ----------------------------------------------------------------

// The x-axis angle of a rotation that turns about x only.
float degreesAboutX(Quat q) {
    // The formula below gives the whole turn only when y and z are zero, so these checks guard its
    // result against a turn about a tilted axis.
    EXPECT_NEAR(q.y, 0, 1e-5f);
    EXPECT_NEAR(q.z, 0, 1e-5f);
    // For a turn of 25 degrees x is the sine and w the cosine of 12.5, so the arc tangent gives
    // half the angle and is doubled.
    return 2 * std::atan2(q.x, q.w) * 180 / 3.14159265f;
}

TEST(SmallBehaviours, WheelsTurnAFixedAngleEachFrameSetByTheFirstFrameAndStopOnlyAtTheStillTimeScale) {
    struct Case {
        const char* what;
        float startScale;
        float firstFrame;
        float laterScale;
        // This is 500 times the game seconds of the first frame: at half speed and 60 Hz that is
        // 500 x 0.5 / 60, about 4.17 degrees.
        float degreesPerFrame;
    };
    const Case cases[] = {
        {"a 60 Hz first frame", 1, 1.0f / 60, 1, 500.0f / 60},
        {"a 30 Hz first frame turns twice as far", 1, 1.0f / 30, 1, 500.0f / 30},
        {"the game time of the first frame, not real time", 0.5f, 1.0f / 60, 1, 250.0f / 60},
        {"the pause at 0.0001 keeps them turning", 1, 1.0f / 60, 0.0001f, 500.0f / 60},
        {"a time scale just above the still one keeps them turning", 1, 1.0f / 60, 0.0000011f, 500.0f / 60},
        {"exactly 0.000001 stills them", 1, 1.0f / 60, 0.000001f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stage stage;
        WheelRotation* wheel = nullptr;
        stage.load([&](Scene& s) {
            Object& car = s.create("Car");
            // Heading the car and turning the wheel keep the wheel's own x axis apart from the
            // car's and the world's, so a turn about the wrong axis shows up.
            car.transform().setLocalEuler({0, 30, 0});
            Object& w = car.createChild("Wheel");
            w.transform().setLocalEuler({0, 90, 0});  // an axle across the car
            wheel = &w.add<WheelRotation>();
        });
        // The scale must be in place before the first frame, because that frame's game time fixes
        // the angle for good.
        stage.runtime.time().timeScale = c.startScale;
        stage.frames(1, c.firstFrame);
        // Taken after the first frame, so whatever that frame itself turned is left out of the
        // measurement.
        const Quat afterFirst = wheel->transform().localRotation();
        stage.runtime.time().timeScale = c.laterScale;
        // A wheel turning 500 degrees per second would make 75 degrees in these three frames; the
        // fixed step of the 60 Hz case makes 25.
        stage.frames(3, 0.05f);  // later frames last longer: the angle stays
        EXPECT_NEAR(degreesAboutX(turnBetween(afterFirst, wheel->transform().localRotation())), 3 * c.degreesPerFrame, 1e-2f);
    }
}

// ---- AnimControl -------------------------------------------------------------------

class SmallBehavioursAnimControl : public ::testing::Test {
protected:
    Stage stage;
    Animator* animator = nullptr;
    AnimControl* control = nullptr;

    void SetUp() override {
        stage.load([&](Scene& s) {
            Object& door = s.create("Door");
            animator = &door.add<Animator>();
            control = &door.add<AnimControl>();
        });
        // One frame lets the components start, which is when the animator gets disabled, before
        // the clock is slowed.
        stage.frames(1);
        // A paused game: the cycle counts real seconds regardless.
        stage.runtime.time().timeScale = 0.0001f;
    }
    // The direction is known only from this flag on the animator, false for opening and true for
    // playing back.
    bool reversed() const { return animator->getBool("reverseAnim"); }
};

TEST_F(SmallBehavioursAnimControl, SecondPressWithinACycleIsIgnoredAndTheCycleReversesAfterThreeRealSeconds) {
    EXPECT_FALSE(animator->enabled()) << "disabled at start";
    stage.runtime.log().takeNew();

    control->AnimPLay();
    EXPECT_EQ(stage.logged("OpenAnim"), 1);
    EXPECT_TRUE(animator->enabled());
    EXPECT_FALSE(reversed());
    EXPECT_TRUE(control->abcd);
    // The count goes to 1 with the accepted press and back to 0 when the cycle ends; abcd is true
    // while the cycle is running.
    EXPECT_EQ(control->temp, 1);

    // Sixty frames are about one real second, so the press that follows falls inside the cycle of
    // three.
    stage.frames(60);
    control->AnimPLay();
    EXPECT_EQ(stage.logged("OpenAnim"), 1) << "logged even when ignored";
    EXPECT_EQ(control->temp, 1) << "not counted";
    EXPECT_FALSE(reversed());

    stage.frames(114);  // 2.9 s
    EXPECT_FALSE(reversed());
    EXPECT_TRUE(control->abcd);
    // The total is now 60 + 114 + 8 = 182 frames, or 3.03 seconds from the first press. Had the
    // ignored press restarted the cycle, it would end only near four.
    stage.frames(8);  // past 3 s
    EXPECT_TRUE(reversed());
    EXPECT_FALSE(control->abcd);
    EXPECT_EQ(control->temp, 0);

    control->AnimPLay();
    EXPECT_FALSE(reversed()) << "a new cycle after the last one ended";
    EXPECT_EQ(control->temp, 1);
}

TEST_F(SmallBehavioursAnimControl, PressAfterAReverseByHandPlaysStraightBack) {
    control->AnimPLay();
    stage.frames(60);
    // Reversing by hand sets the flag and clears abcd but leaves the count at 1, and that leftover
    // decides what the next press does.
    control->SetReverse();
    EXPECT_TRUE(reversed());
    EXPECT_FALSE(control->abcd);
    stage.frames(180);  // the first cycle ends, already reversed: the count stays
    EXPECT_EQ(control->temp, 1);

    control->AnimPLay();
    // With the count still at 1 and no cycle running, the press brings it back to 0 and keeps the
    // reverse flag. After a cycle that ended by itself the count is already 0 and the press opens
    // again.
    EXPECT_EQ(control->temp, 0);
    EXPECT_TRUE(reversed());
    EXPECT_FALSE(control->abcd);
    EXPECT_TRUE(animator->enabled());

    control->DisAbleAnim();
    EXPECT_FALSE(animator->enabled());
}

// ---- CustomEventTriggers -----------------------------------------------------------

TEST(SmallBehaviours, CustomEventTriggersRaiseAtEachMomentOfTheObjectsLife) {
    std::vector<std::string> raised;  // outlives the runtime, which disables the object as it closes
    Stage stage;
    Object* hooked = nullptr;
    stage.load([&](Scene& s) {
        hooked = &s.create("Hooked");
        auto& hooks = hooked->add<CustomEventTriggers>();
        // These subscriptions are made after the component is added, yet the awake event is heard,
        // so the object must not wake before the load callback is done.
        hooks.OnAwakeEvent.subscribeForever([&] { raised.push_back("awake"); });
        hooks.OnStartEvent.subscribeForever([&] { raised.push_back("start"); });
        hooks.OnEnableEvent.subscribeForever([&] { raised.push_back("enable"); });
        hooks.OnDisableEvent.subscribeForever([&] { raised.push_back("disable"); });
    });
    // No frame has run yet: waking and enabling belong to the load, while start waits for the
    // first frame.
    EXPECT_EQ(raised, (std::vector<std::string>{"awake", "enable"}));
    stage.frames(2);
    hooked->setActive(false);
    hooked->setActive(true);
    // Switching off and on raises its two events at once, without a frame between them, and does
    // not raise start a second time.
    EXPECT_EQ(raised, (std::vector<std::string>{"awake", "enable", "start", "disable", "enable"}));
}

// ---- DestroyCustom -----------------------------------------------------------------

TEST(SmallBehaviours, DestroyCustomLivesOnlyInTheMenu) {
    for (const bool inMenu : {true, false}) {
        SCOPED_TRACE(inMenu ? "menu" : "level");
        Stage stage;
        // A Ref turns false once its object is destroyed, where a plain pointer would dangle and
        // could not be tested.
        Ref<Object> marked;
        stage.load([&](Scene& s) { marked = Ref<Object>(s.create("MenuOnly").createChild("Part")); }, inMenu ? "Menu" : "GamePlay");
        // Added once the scene is loaded, so the scene's name, which is the only difference
        // between the two runs, is already settled.
        marked->add<DestroyCustom>();
        stage.frames(1);
        EXPECT_EQ(static_cast<bool>(marked), inMenu);
        stage.frames(10);
        EXPECT_EQ(static_cast<bool>(marked), inMenu);
    }
}

// ---- test (the talking passenger) --------------------------------------------------

class SmallBehavioursTalkingPassenger : public ::testing::Test {
protected:
    // The flag is static and outlives each Stage, so it is cleared before and after; a value left
    // true would start the passenger of a later test.
    void SetUp() override { GameManagerU::femaleTalkingBool = false; }
    void TearDown() override { GameManagerU::femaleTalkingBool = false; }
};

TEST_F(SmallBehavioursTalkingPassenger, WalksForAboutTwoSecondsStartingTwoSecondsAfterTheFlag) {
    struct Case {
        const char* what;
        float desAt;
        // The walk covers one unit per second for about two seconds, but ends at des if that is
        // nearer: 2.0 of the 10 units in one case, all 1.5 in the other.
        float walked;
        // One step more or less shifts the timed walk by about 0.017, hence the wide margin;
        // arriving at des is nearly exact.
        float tolerance;
    };
    // 120 or 121 steps of a 60th of a second, as the frame clock rounds.
    const Case cases[] = {
        {"des far away", 10, 2.0f, 0.04f},
        {"des closer than the walk", 1.5f, 1.5f, 1e-5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stage stage;
        Object* passenger = nullptr;
        AnimationPlayer* clips = nullptr;
        stage.load([&](Scene& s) {
            Object& seat = s.create("Seat");
            seat.transform().setPosition({c.desAt, 0, 0});
            passenger = &s.create("Passenger");
            clips = &passenger->add<AnimationPlayer>();
            clips->clips = {"idle", "walk"};
            passenger->add<test>().des = Ref<Object>(seat);
        });
        stage.frames(1);
        EXPECT_EQ(clips->currentClip(), "idle");
        EXPECT_TRUE(clips->isPlaying("idle"));

        GameManagerU::femaleTalkingBool = true;
        // This stops just short of the two seconds' wait, when nothing may have moved yet.
        stage.runGame(1.95);
        expectNear(passenger->transform().position(), {0, 0, 0}, 0, "waits 2 seconds");
        EXPECT_EQ(clips->currentClip(), "idle");
        EXPECT_TRUE(GameManagerU::femaleTalkingBool);

        // In all 4.25 seconds have passed since the flag was set, enough for two of waiting and
        // two of walking with a little to spare.
        stage.runGame(2.3);
        // Nothing in the test clears the flag, so the passenger must have done it.
        EXPECT_FALSE(GameManagerU::femaleTalkingBool);
        EXPECT_EQ(clips->currentClip(), "walk");
        EXPECT_FLOAT_EQ(clips->blendWeight(), 1) << "each step fades to the walk without starting the fade again";
        expectNear(passenger->transform().position(), {c.walked, 0, 0}, c.tolerance, "walked");
        expectNear(passenger->transform().forward(), {1, 0, 0}, 1e-4f, "faces des");
        const Vec3 stoppedAt = passenger->transform().position();
        // Two more seconds would be enough for a whole second walk, so an unchanged position shows
        // that the walk does not repeat.
        stage.runGame(2);
        expectNear(passenger->transform().position(), stoppedAt, 0, "walks no further");
    }
}

// ---- RestartButtonDisplayHandler ---------------------------------------------------

TEST(SmallBehaviours, RestartButtonHidesItselfWhenShownInTheBetMode) {
    struct Case {
        const char* what;
        std::optional<GameMode> mode;
        bool shown;
    };
    const Case cases[] = {
        {"no mode manager plays as the story", std::nullopt, true},
        {"story", GameMode::STORY_MODE, true},
        {"bet", GameMode::BET_MODE, false},
        {"event", GameMode::EVENT_MODE, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stage stage;
        Object* button = nullptr;
        stage.load([&](Scene& s) {
            // The mode is put in place during the load, before the button looks at it; with no
            // value no manager is created at all.
            if (c.mode) s.create("Modes").add<GameModeManager>().m_gameMode = *c.mode;
            button = &s.create("RestartButton");
            button->add<RestartButtonDisplayHandler>();
        });
        // The instance is static, so this also makes sure that none is left from the case before,
        // which would spoil the one without a manager.
        ASSERT_EQ(static_cast<bool>(GameModeManager::Instance), c.mode.has_value());
        // No frame has been run, so the button must already have hidden itself during the load.
        EXPECT_EQ(button->activeSelf(), c.shown);
    }
}

TEST(SmallBehaviours, RestartButtonShownAgainAfterASwitchToTheBetModeHides) {
    Stage stage;
    Object* button = nullptr;
    stage.load([&](Scene& s) {
        s.create("Modes").add<GameModeManager>();
        button = &s.create("RestartButton");
        button->add<RestartButtonDisplayHandler>();
    });
    ASSERT_TRUE(button->activeSelf());
    GameModeManager::Instance->SelectMode(static_cast<int>(GameMode::BET_MODE));
    // The mode is looked at when the button is shown, so it is put away and shown again; by the
    // time the second call returns it has hidden itself.
    button->setActive(false);
    button->setActive(true);
    EXPECT_FALSE(button->activeSelf());
}

// ---- Turnoff ------------------------------------------------------------------------

TEST(SmallBehaviours, TurnoffHidesThreeGameSecondsAfterEachShowing) {
    Stage stage;
    Object* notice = nullptr;
    stage.load([&](Scene& s) {
        notice = &s.create("Notice");
        notice->add<Turnoff>();
    });
    stage.runtime.time().timeScale = 0.5f;
    // At half speed 354 frames are 5.9 real seconds; the 12 after them bring game time to 3.05.
    stage.frames(354);  // 2.95 game seconds
    EXPECT_TRUE(notice->activeSelf());
    stage.frames(12);
    EXPECT_FALSE(notice->activeSelf());

    stage.runtime.time().timeScale = 1;
    notice->setActive(true);
    stage.runGame(1);
    // The first of these showings lasts one second and the next begins a second later. A countdown
    // left from the first would end one second into the next, long before the 2.5 checked.
    notice->setActive(false);
    stage.runGame(1);
    notice->setActive(true);
    stage.runGame(2.5);
    EXPECT_TRUE(notice->activeSelf()) << "an earlier showing does not cut this one short";
    // This brings the last showing to 3.05 seconds, counted from its own start.
    stage.runGame(0.55);
    EXPECT_FALSE(notice->activeSelf());
}

// ---- GeneralAudioManager -----------------------------------------------------------

TEST(SmallBehaviours, GeneralAudioManagerPlaysTheClickSoundsOnItsSource) {
    Stage stage;
    AudioSource* source = nullptr;
    GeneralAudioManager* clicks = nullptr;
    stage.load([&](Scene& s) {
        Object& o = s.create("GeneralAudio");
        source = &o.add<AudioSource>();
        clicks = &o.add<GeneralAudioManager>();
        clicks->audioSource = Ref<AudioSource>(source);
        clicks->nextButtonAudioClip = "click_next";
        clicks->backButtonAudioClip = "click_back";
    });
    // The game reaches the sounds through the static instance, so it must be this very component
    // before the calls below mean anything.
    ASSERT_TRUE(GeneralAudioManager::Instance.is(clicks));

    GeneralAudioManager::Instance->PlayNextButtonClip();
    // The clip is set on the source itself, so a later click replaces the earlier one there, as
    // the second call shows.
    EXPECT_EQ(source->clip, "click_next");
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->playCount(), 1);
    GeneralAudioManager::Instance->PlayBackButtonClip();
    EXPECT_EQ(source->clip, "click_back");
    EXPECT_EQ(source->playCount(), 2);
}

// ---- Rotate and csRotate -------------------------------------------------------------

TEST(SmallBehaviours, RotateTurnsTheHeadingAHundredDegreesPerGameSecondFromItsStartAngles) {
    Stage stage;
    Rotate* spinner = nullptr;
    stage.load([&](Scene& s) {
        Object& o = s.create("Turntable");
        // A start pitch of 10 must come through unchanged, and a start heading of 20 shows that
        // the turn adds to the placed angles: 20 + 75 = 95.
        o.transform().setLocalEuler({10, 20, 0});
        spinner = &o.add<Rotate>();
    });
    stage.frames(30);
    stage.runtime.time().timeScale = 0.5f;
    stage.frames(30);
    // 0.5 s at full speed and 0.5 s at half: 75 degrees.
    expectNear(spinner->angle, {10, 95, 0}, 1e-3f, "angle");
    // The angles are read back from the transform here, so the tolerance is wider than for the
    // component's own field.
    expectNear(spinner->transform().eulerAngles(), {10, 95, 0}, 1e-2f, "applied");
}

TEST(SmallBehaviours, CsRotateTurnsFixedDegreesPerFrameAboutItsOwnAxes) {
    struct Case {
        const char* what;
        Vec3 speeds;
        Vec3 axis;
        float perFrame;
    };
    const Case cases[] = {
        {"x", {2, 0, 0}, {1, 0, 0}, 2},
        {"y", {0, 3, 0}, {0, 1, 0}, 3},
        {"z", {0, 0, -4}, {0, 0, 1}, -4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stage stage;
        Transform* t = nullptr;
        stage.load([&](Scene& s) {
            Object& o = s.create("Spinner");
            // With this start heading the object's own x and z axes differ from the world's, so a
            // turn about world axes would fail.
            o.transform().setLocalEuler({0, 90, 0});
            auto& spin = o.add<csRotate>();
            spin.XRotateSpeed = c.speeds.x;
            spin.YRotateSpeed = c.speeds.y;
            spin.ZRotateSpeed = c.speeds.z;
            t = &o.transform();
        });
        const Quat before = t->localRotation();
        // Five frame lengths, two frames each, make ten frames; a speed scaled by time would give
        // a different angle.
        for (const float seconds : {1.0f / 60, 1.0f / 20, 1.0f / 30, 1.0f / 60, 1.0f / 10}) stage.frames(2, seconds);
        // The x case makes 10 x 2 = 20 degrees and the z case 10 x -4 = -40.
        expectSameRotation(turnBetween(before, t->localRotation()), Quat::axisAngle(c.axis, 10 * c.perFrame), "ten frames");
    }
}

// ---- AnimationPlayer ----------------------------------------------------------------

TEST(SmallBehaviours, AnimationPlayerCrossFadesOverGameTime) {
    Stage stage;
    AnimationPlayer* player = nullptr;
    stage.load([&](Scene& s) {
        player = &s.create("Walker").add<AnimationPlayer>();
        player->clips = {"idle", "walk"};
    });
    // Plain play has no fade, so the weight is full at once, before any frame has run.
    player->play("idle");
    EXPECT_EQ(player->currentClip(), "idle");
    EXPECT_FLOAT_EQ(player->blendWeight(), 1);

    stage.runtime.time().timeScale = 0.5f;
    player->crossFade("walk", 1.0f);
    EXPECT_EQ(player->currentClip(), "walk");
    EXPECT_FLOAT_EQ(player->blendWeight(), 0);
    // During a fade the player holds two clips: the new one is already current at weight 0, and
    // the old one is kept apart as the fading clip.
    EXPECT_EQ(player->fadingClip(), "idle");
    EXPECT_TRUE(player->isPlaying("idle")) << "fading out";
    EXPECT_TRUE(player->isPlaying("walk"));

    // Sixty frames at half speed are 0.5 game seconds of a fade lasting 1, hence the weight of one
    // half.
    stage.frames(60);  // half a game second
    EXPECT_NEAR(player->blendWeight(), 0.5f, 1e-3f);
    // A caller may thus ask for the same fade in each frame, as the talking passenger does,
    // without holding the weight at 0.
    player->crossFade("walk", 1.0f);
    EXPECT_NEAR(player->blendWeight(), 0.5f, 1e-3f) << "fading to the current clip carries on";

    // Sixty frames would just reach the end; one more keeps rounding from leaving the weight
    // slightly below 1.
    stage.frames(61);
    EXPECT_FLOAT_EQ(player->blendWeight(), 1);
    EXPECT_FALSE(player->isPlaying("idle"));
    // Once the fade is over the old clip is let go, so the fading name is empty and "idle" no
    // longer counts as playing.
    EXPECT_EQ(player->fadingClip(), "");

    // Empties the list of new log lines, so the single line counted below can only come from the
    // refused clip.
    stage.runtime.log().takeNew();
    player->play("jump");
    EXPECT_EQ(player->currentClip(), "walk") << "a clip it does not have is refused";
    EXPECT_EQ(stage.runtime.log().takeNew().size(), 1u);

    player->stop();
    EXPECT_FALSE(player->isPlaying("walk"));
}

}  // namespace
}  // namespace busrun
