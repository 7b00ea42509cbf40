// The vehicle layer: a 12 t bus on raycast wheels (engine, gears, brakes,
// steering, stability, the kinematic switch, wheel rays and triggers), its
// dashboard buttons and its camera rig.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "BootFixture.h"
#include "FlatGround.h"
#include "platform/AudioSource.h"
#include "platform/Runtime.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/DashboardButton.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleController.h"

namespace busrun::testing {
namespace {

// The tests step time by hand at 60 frames a second, so frame counts convert directly: frame 60 is
// 1.0 s and frame 120 is 2.0 s.
constexpr float kFrame = 1.0f / 60.0f;

// Zero along +z and 90 along +x, so a growing heading is a turn to the right. The result jumps
// from 180 to -180, so a difference of two headings has to go through wrapDegrees.
float headingDegrees(const Transform& t) {
    const Vec3 f = t.forward();
    return std::atan2(f.x, f.z) * kRadToDeg;
}

// How far the body leans from upright, pitch and roll together.
float tiltDegrees(const Transform& t) {
    const Vec3 up = t.rotation() * Vec3{0, 1, 0};
    // Rounding can push up.y a hair past 1, where acos gives NaN. The callers that keep a maximum
    // with std::max would then drop the sample unnoticed, hence the clamp.
    return std::acos(std::clamp(up.y, -1.0f, 1.0f)) * kRadToDeg;
}

// Brings a difference of headings into -180 to 180. Turning from 179 to -179 gives -358, which
// becomes 2: a small turn to the right, not almost a full circle to the left.
float wrapDegrees(float d) {
    while (d > 180) d -= 360;
    while (d < -180) d += 360;
    return d;
}

// Holds one flat road and one current bus. The raw pointers own nothing. Tests that call addBus
// directly must set bus and controller themselves before using the helpers below, and body and the
// three sound pointers stay null for them.
class Vehicle : public ::testing::Test {
protected:
    Runtime runtime;
    Scene* scene = nullptr;
    Object* bus = nullptr;
    VehicleController* controller = nullptr;
    Rigidbody* body = nullptr;
    AudioSource* engineSound = nullptr;
    AudioSource* starter = nullptr;
    AudioSource* horn = nullptr;

    // One slab of 10 km: Bullet's own ray test would miss it now and then at
    // this size, the wheel rays must not.
    void SetUp() override { scene = &loadFlatGround(runtime, "Road", 10000, kFrame); }

    // A 12 m city bus: body box from 0.35 m to 2.95 m, centre of mass low.
    Object& addBus(const std::string& name, Vec3 at, std::vector<Vec3> wheels = {}) {
        Object& o = scene->create(name);
        o.transform().setPosition(at);
        auto& rb = o.add<Rigidbody>();
        rb.mass = 12000;
        rb.centerOfMass = {0, 0.9f, 0};
        auto& box = o.add<Collider>();
        box.size = {2.5f, 2.6f, 12};
        box.center = {0, 1.65f, 0};
        auto& vc = o.add<VehicleController>();
        // An empty list leaves the controller's own wheel positions in place. The tests that rely
        // on this expect four wheels.
        if (!wheels.empty()) vc.wheelPositions = std::move(wheels);
        return o;
    }

    // Fills in all the fixture's pointers and gives each sound its own child object. Two seconds
    // are already simulated when it returns, so tests begin with a bus at rest.
    void addTheBus() {
        bus = &addBus("Bus", {0, 0.05f, 0});
        controller = bus->get<VehicleController>();
        body = bus->get<Rigidbody>();
        engineSound = &bus->createChild("EngineSound").add<AudioSource>();
        engineSound->loop = true;
        starter = &bus->createChild("Starter").add<AudioSource>();
        controller->engineSound = Ref<AudioSource>(engineSound);
        controller->engineStartSound = Ref<AudioSource>(starter);
        horn = &bus->createChild("Horn").add<AudioSource>();
        controller->hornSound = Ref<AudioSource>(horn);
        run(2);  // settles on its springs
    }

    // The callback runs before each frame, so it can set input for that frame, but what it
    // measures is the state left by the frame before. The result of the last frame is not sampled.
    void runFrames(long frames, const std::function<void()>& eachFrame = {}) {
        for (long i = 0; i < frames; ++i) {
            if (eachFrame) eachFrame();
            runtime.frame(kFrame);
        }
    }
    void run(double seconds, const std::function<void()>& eachFrame = {}) {
        // Rounds to the nearest frame, because a product such as 2.1 * 60 may land just under a
        // whole number and truncation would lose a frame.
        runFrames(std::lround(seconds * 60), eachFrame);
    }

    // 2.1 s is 126 frames, six more than the 120 after which the start sequence is over. The input
    // is left as it was, so a throttle still held acts as soon as the engine feeds.
    void startAndWarmUp() {
        controller->startEngine();
        run(2.1);
    }
    // The input stays set after the time is up, and later frames go on using it until a test
    // replaces it. Fields not named in the braces fall back to their defaults.
    void drive(VehicleInput in, double seconds) {
        controller->input = in;
        run(seconds);
    }
    // Full throttle until the bus reaches kmh; the seconds it took, or -1.
    double accelerateTo(float kmh, double limit = 60) {
        // Replaces the whole input, so steering, tilt, brake and horn from an earlier step are
        // released. Full throttle is still held on return.
        controller->input = {.throttle = 1};
        for (long i = 0; i < std::lround(limit * 60); ++i) {
            // The speed is checked before the frame is stepped, so a bus already fast enough
            // returns 0. Callers that assert a result above 0 therefore reject both the timeout
            // and a bus that had no need to accelerate.
            if (controller->speedKmh() >= kmh) return i * kFrame;
            runtime.frame(kFrame);
        }
        return -1;
    }
    Vec3 position() const { return bus->transform().position(); }
};

// ---- engine ----------------------------------------------------------------------

TEST_F(Vehicle, TheEngineRunsOneSecondAfterTheStartAndHasSettledAfterTwo) {
    addTheBus();
    struct Checkpoint {
        long frame;  // since the start, at 60 frames a second
        bool running, starting;
        float fuel;
    };
    const Checkpoint checkpoints[] = {
        {1, false, true, 0}, {54, false, true, 0},     // 0.9 s
        {60, true, true, 1}, {119, true, true, 1},     // 1.0 s .. just before 2.0 s
        {120, true, false, 1}, {300, true, false, 1},  // 2.0 s, and it stays so
    };
    controller->startEngine();
    long at = 0;
    for (const auto& c : checkpoints) {
        // Checkpoints count from the start, so only the difference is stepped: 1, 53, 6, 59, 1 and
        // 180 frames. The rows must stay in ascending order.
        runFrames(c.frame - at);
        at = c.frame;
        EXPECT_EQ(controller->engineRunning, c.running) << "frame " << c.frame;
        EXPECT_EQ(controller->engineStarting, c.starting) << "frame " << c.frame;
        EXPECT_EQ(controller->fuelInput, c.fuel) << "frame " << c.frame;
    }
}

// The second start comes at frame 30. Had it restarted the sequence, the engine would run only
// from frame 90, so finding it running at frame 60 shows the first timing was kept.
TEST_F(Vehicle, AStartWhileStartingOrRunningChangesNothing) {
    addTheBus();
    controller->startEngine();
    runFrames(30);
    controller->startEngine();  // half-way through the start
    runFrames(30);
    EXPECT_TRUE(controller->engineRunning) << "the first start's timing holds";
    runFrames(60);
    EXPECT_FALSE(controller->engineStarting);
    controller->startEngine();  // running
    runFrames(1);
    EXPECT_FALSE(controller->engineStarting);
    EXPECT_EQ(starter->playCount(), 1) << "the starter turned once";
}

TEST_F(Vehicle, StoppingTheEngineCutsTheFeedAndAStartCutShortCanBeRepeated) {
    addTheBus();
    startAndWarmUp();
    controller->stopEngine();
    EXPECT_FALSE(controller->engineRunning);
    EXPECT_EQ(controller->fuelInput, 0);
    EXPECT_EQ(controller->engineRpm(), 0);

    controller->startEngine();
    runFrames(30);
    controller->stopEngine();  // during the start: the sequence is dropped
    // Two seconds carry the count to frame 150 of the dropped sequence, past both the point where
    // the engine would have caught and the point where starting would have ended.
    run(2);
    EXPECT_FALSE(controller->engineRunning);
    EXPECT_FALSE(controller->engineStarting);
    startAndWarmUp();
    EXPECT_TRUE(controller->engineRunning);
}

TEST_F(Vehicle, EngineSoundPlaysWhileRunningFollowsTheRevsAndCanBeSilenced) {
    addTheBus();
    run(0.1);
    EXPECT_FALSE(engineSound->isPlaying()) << "engine off";
    startAndWarmUp();
    ASSERT_TRUE(engineSound->isPlaying());
    const float idlePitch = engineSound->pitch;
    accelerateTo(18);
    EXPECT_GT(engineSound->pitch, idlePitch + 0.3f) << "revving in first gear";

    // The throttle must be released before silencing, since throttle is what brings the sound
    // back, as the second half of this step checks.
    controller->input = {};
    controller->silenceEngineSounds();
    run(1);
    EXPECT_FALSE(engineSound->isPlaying()) << "stays quiet while running";
    controller->input = {.throttle = 1};
    run(0.1);
    EXPECT_TRUE(engineSound->isPlaying()) << "back with the throttle";

    controller->silenceEngineSounds();
    controller->input = {};
    controller->stopEngine();
    run(0.1);
    controller->startEngine();
    // 66 frames is just past the moment the engine runs and well before the sequence ends at frame
    // 120, so the sound has to return with the running engine and without any throttle.
    run(1.1);
    EXPECT_TRUE(engineSound->isPlaying()) << "back with the next start";
}

TEST_F(Vehicle, TheHornSoundsWhileHeldByWhoeverHasControl) {
    addTheBus();
    controller->input = {.horn = true};
    run(0.1);
    EXPECT_TRUE(horn->isPlaying());
    // The input keeps horn = true throughout. Losing control only masks it, which is why the horn
    // sounds again below without the input being set a second time.
    controller->canControl = false;
    run(0.1);
    EXPECT_FALSE(horn->isPlaying());
    controller->canControl = true;
    run(0.1);
    EXPECT_TRUE(horn->isPlaying());
    controller->input = {};
    run(0.1);
    EXPECT_FALSE(horn->isPlaying());
}

// ---- drive -------------------------------------------------------------------------

TEST_F(Vehicle, FullThrottleDoesNothingUnlessTheEngineRunsIsFedAndTakesControl) {
    struct Case {
        const char* name;
        bool started;
        std::function<void(VehicleController&)> then;
    };
    const Case cases[] = {
        {"engine off", false, [](VehicleController&) {}},
        {"running without fuel", true, [](VehicleController& c) { c.fuelInput = 0; }},
        {"not accepting control", true, [](VehicleController& c) { c.canControl = false; }},
    };
    addTheBus();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one bus, so input, engine and control are put back first. Otherwise the
        // fault of one case would carry over and hide what the next one tests.
        controller->input = {};
        controller->stopEngine();
        controller->canControl = true;
        if (c.started) startAndWarmUp();
        // The fault goes in after the warm-up, because the start itself sets fuelInput to 1 at one
        // second and would overwrite a zero set earlier.
        c.then(*controller);
        const Vec3 before = position();
        drive({.throttle = 1}, 5);
        EXPECT_LT(distance(position(), before), 0.05f);
        EXPECT_LT(controller->speedKmh(), 0.2f);
    }
}

TEST_F(Vehicle, PullsAwaySlowlyAndTheBoxShiftsUpByItself) {
    addTheBus();
    startAndWarmUp();
    const double to50 = accelerateTo(50);
    RecordProperty("secondsTo50", std::to_string(to50));
    // The lower bound also catches a bus that never gets there, since accelerateTo then returns
    // -1.
    EXPECT_GT(to50, 7.0) << "a heavy bus";
    EXPECT_LT(to50, 16.0);
    // Gears count from 0 for first, so 2 means the box has reached at least third.
    EXPECT_GE(controller->currentGear(), 2);
}

TEST_F(Vehicle, TenSecondsOfFullThrottleGiveAPlausibleSpeed) {
    addTheBus();
    startAndWarmUp();
    drive({.throttle = 1}, 10);
    RecordProperty("kmhAfter10s", std::to_string(controller->speedKmh()));
    EXPECT_GT(controller->speedKmh(), 20);
    EXPECT_LT(controller->speedKmh(), 60);
}

// Twenty seconds is long enough to run out of revs in first, so the speed read at the end is a cap
// and not a point on the way up. The lower bound shows that the bus did pull up to it.
TEST_F(Vehicle, WithoutTheSemiAutomaticBoxItStaysInFirstAndTheGovernorCapsTheSpeed) {
    addTheBus();
    controller->semiAutomaticGear = false;
    startAndWarmUp();
    drive({.throttle = 1}, 20);
    EXPECT_EQ(controller->currentGear(), 0);
    EXPECT_GT(controller->speedKmh(), 25);
    EXPECT_LT(controller->speedKmh(), 32) << "first gear at the governed engine speed";
}

TEST_F(Vehicle, TopSpeedStaysNearTheLimiter) {
    addTheBus();
    startAndWarmUp();
    controller->input = {.throttle = 1};
    float fastest = 0;
    // The peak is tracked on the way because the final speed alone would miss an overshoot past
    // the limiter that had since settled.
    run(100, [&] { fastest = std::max(fastest, controller->speedKmh()); });
    RecordProperty("topKmh", std::to_string(fastest));
    EXPECT_GT(controller->speedKmh(), 95);
    EXPECT_LT(fastest, 102);
    EXPECT_EQ(controller->currentGear(), 4) << "top gear";
}

TEST_F(Vehicle, FullBrakesStopItFrom60WithinAFewBusLengthsAndStraight) {
    struct Case {
        // Doubles as the key under which the stopping distance is recorded in the test report, so
        // it has to be a valid XML attribute name without spaces.
        const char* name;
        VehicleInput in;
    };
    const Case cases[] = {
        {"brakingMetres", {.brake = 1}},
        {"brakingMetresWithTheThrottleStillDown", {.throttle = 1, .brake = 1}},
    };
    addTheBus();
    startAndWarmUp();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_GT(accelerateTo(60), 0);
        const Vec3 from = position();
        const float heading = headingDegrees(bus->transform());
        controller->input = c.in;
        long frames = 0;
        // The frame limit of 10 s keeps brakes that do not work from hanging the test; the
        // distance check then fails instead.
        while (controller->speedKmh() > 0.1f && frames < 600) {
            runtime.frame(kFrame);
            ++frames;
        }
        EXPECT_EQ(controller->brakeValue(), 1);
        const float stoppedIn = distance(position(), from);
        RecordProperty(c.name, std::to_string(stoppedIn));
        // 60 km/h is 16.7 m/s, and v²/2d turns the bounds into decelerations: 15 m means about 9.3
        // m/s² and 30 m about 4.6 m/s².
        EXPECT_GT(stoppedIn, 15) << "no stronger than the tyres allow";
        EXPECT_LT(stoppedIn, 30);
        EXPECT_NEAR(wrapDegrees(headingDegrees(bus->transform()) - heading), 0, 1.5f);
        // The brake is released here, so the three seconds that follow check that the bus stays
        // put with no pedal pressed.
        controller->input = {};
        const Vec3 stopped = position();
        run(3);
        EXPECT_LT(distance(position(), stopped), 0.02f) << "and it holds";
    }
}

// Samples the gear change at 12 frames, while it is still under way, and at 24 frames, when it
// must be complete. Full throttle is held throughout, so a bus that stays still at first shows
// that drive is cut during the change.
TEST_F(Vehicle, ReverseGearTakesAMomentThenDrivesBackwardsSlowly) {
    addTheBus();
    startAndWarmUp();
    controller->changeGear(-1);
    controller->input = {.throttle = 1};
    const Vec3 from = position();
    run(0.2);
    EXPECT_TRUE(controller->changingGear());
    EXPECT_EQ(controller->currentGear(), 0) << "still in first while the gear changes";
    EXPECT_LT(distance(position(), from), 0.01f) << "and nothing drives the wheels";
    run(0.2);
    EXPECT_EQ(controller->currentGear(), -1);
    float fastest = 0;
    run(10, [&] { fastest = std::max(fastest, controller->speedKmh()); });
    // forwardSpeedKmh carries the direction and is negative in reverse, while speedKmh is compared
    // as a magnitude for the limit below.
    EXPECT_LT(controller->forwardSpeedKmh(), -10);
    EXPECT_LT(fastest, 21) << "reverse is limited";
    EXPECT_LT(dot(position() - from, bus->transform().forward()), -10);

    controller->changeGear(0);
    run(0.4);
    EXPECT_EQ(controller->currentGear(), 0);
}

TEST_F(Vehicle, SteeringTurnsTheHeadingByTheChosenInput) {
    struct Case {
        const char* name;
        bool tiltSteers;
        VehicleInput in;
        // Also serves as a factor in the checks: a left turn of -20 degrees times -1 gives 20, so
        // one bound covers both sides.
        int turn;  // +1 right, -1 left, 0 straight on
    };
    const Case cases[] = {
        {"buttons right", false, {.steer = 1}, 1},
        {"buttons left", false, {.steer = -1}, -1},
        {"tilt ignored with buttons", false, {.tilt = 1}, 0},
        {"tilt left", true, {.tilt = -1}, -1},
        {"buttons ignored with tilt", true, {.steer = 1}, 0},
    };
    addTheBus();
    startAndWarmUp();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets up to speed with tilt steering off and a fresh input, so the bus runs
        // straight before the start heading is taken.
        controller->useAccelerometerForSteering = false;
        accelerateTo(30);
        controller->useAccelerometerForSteering = c.tiltSteers;
        const float heading = headingDegrees(bus->transform());
        const Vec3 from = position();
        // Taken before the turn, so the sideways shift is measured against the original direction
        // of travel and not against the bus as it stands afterwards.
        const Vec3 right = bus->transform().right();
        VehicleInput in = c.in;
        in.throttle = 0.3f;
        drive(in, 2);
        const float turned = wrapDegrees(headingDegrees(bus->transform()) - heading);
        if (c.turn == 0) {
            EXPECT_NEAR(turned, 0, 1);
        } else {
            EXPECT_GT(turned * static_cast<float>(c.turn), 15);
            EXPECT_GT(dot(position() - from, right) * static_cast<float>(c.turn), 2) << "towards that side";
        }
        // Releases throttle and steering so that the wheels can straighten; otherwise the rest of
        // this turn would count towards the heading change of the next case.
        drive({.steer = 0}, 1.5);
    }
}

// Measures the angle at rest and again at about 80 km/h. Throttle is held in the second reading to
// keep the speed up, and with a standing angle of 30 degrees the fast one must come out below 10.
TEST_F(Vehicle, TheFrontWheelsLockLessAtSpeed) {
    addTheBus();
    startAndWarmUp();
    drive({.steer = 1}, 1);
    const float standing = controller->steerAngle();
    accelerateTo(80);
    drive({.throttle = 1, .steer = 1}, 1);
    const float fast = controller->steerAngle();
    EXPECT_GT(standing, 25);
    EXPECT_GT(fast, 0);
    EXPECT_LT(fast, standing / 3);
}

TEST_F(Vehicle, FullLockAt50StaysUpright) {
    for (const float side : {1.0f, -1.0f}) {
        SCOPED_TRACE(side > 0 ? "right" : "left");
        bus = &addBus(side > 0 ? "Right" : "Left", {side * 200, 0.05f, 0});
        controller = bus->get<VehicleController>();
        run(2);
        startAndWarmUp();
        ASSERT_GT(accelerateTo(50), 0);
        float worstTilt = 0;
        // Starts at the full count of a four-wheel bus and can only fall, so a wheel that leaves
        // the ground in a single sampled frame is enough to fail the check.
        int fewestWheels = 4;
        controller->input = {.throttle = 1, .steer = side};
        run(6, [&] {
            worstTilt = std::max(worstTilt, tiltDegrees(bus->transform()));
            fewestWheels = std::min(fewestWheels, controller->wheelsOnGround());
        });
        RecordProperty(side > 0 ? "worstTiltRight" : "worstTiltLeft", std::to_string(worstTilt));
        EXPECT_LT(worstTilt, 6);
        EXPECT_EQ(fewestWheels, 4) << "no wheel lifts";
        EXPECT_GT(controller->speedKmh(), 25) << "still going round";
        // From here bus and controller refer to a destroyed object until the next pass assigns
        // them, so the frames that follow run without a callback.
        runtime.destroy(*bus);
        run(0.1);
    }
}

TEST_F(Vehicle, StandingStillForHalfAMinuteNeitherDriftsNorRocks) {
    for (const bool running : {false, true}) {
        SCOPED_TRACE(running ? "engine idling" : "engine off");
        bus = &addBus(running ? "Idling" : "Off", {running ? 50.0f : -50.0f, 0.05f, 0});
        controller = bus->get<VehicleController>();
        run(3);
        if (running) startAndWarmUp();
        const Vec3 from = position();
        float worstTilt = 0;
        float fastest = 0;
        // The input is never set, so neither brake nor throttle is held. The bus has to stand by
        // itself, with the engine off in one pass and idling in the other.
        run(30, [&] {
            worstTilt = std::max(worstTilt, tiltDegrees(bus->transform()));
            fastest = std::max(fastest, controller->speedKmh());
        });
        EXPECT_LT(distance(position(), from), 0.01f);
        EXPECT_LT(worstTilt, 0.5f);
        EXPECT_LT(fastest, 0.05f);
        EXPECT_EQ(controller->wheelsOnGround(), 4);
        runtime.destroy(*bus);
        run(0.1);
    }
}

TEST_F(Vehicle, TheKinematicSwitchStopsItAndDrivingResumesFromRest) {
    addTheBus();
    startAndWarmUp();
    accelerateTo(40);
    body->setKinematic(true);
    const Vec3 held = position();
    // accelerateTo left full throttle in the input, so the body has to stay put even though the
    // controller is still being told to drive.
    run(1);
    EXPECT_LT(distance(position(), held), 0.001f);
    EXPECT_EQ(controller->speedKmh(), 0);

    body->setKinematic(false);
    // Must be cleared before the frames that check for rest, or the held throttle would move the
    // bus and hide whether the old 40 km/h came back.
    controller->input = {};
    run(0.5);
    EXPECT_LT(controller->speedKmh(), 1) << "from rest";
    EXPECT_LT(tiltDegrees(bus->transform()), 1);
    drive({.throttle = 1}, 4);
    EXPECT_GT(controller->speedKmh(), 10) << "and the wheels drive again";
}

// The cases run in turn on the same bus. Each must end with all wheels on the ground, the body
// level and the drive working, since wheels still tied to a former body could fail in any of these
// ways.
TEST_F(Vehicle, ItComesBackOnItsWheelsAfterItsObjectOrBodyWasSwitchedOrRebuilt) {
    struct Case {
        const char* name;
        std::function<void(Object&)> disrupt;
    };
    const Case cases[] = {
        {"object hidden and shown", [](Object& o) { o.setActive(false); o.setActive(true); }},
        {"body disabled and enabled", [](Object& o) {
             o.get<Rigidbody>()->setEnabled(false);
             o.get<Rigidbody>()->setEnabled(true);
         }},
        {"a roof box added (a new body)", [](Object& o) {
             auto& roof = o.createChild("Roof").add<Collider>();
             // Spans 2.95 m to 3.25 m, so it begins exactly where the body box ends. It stays on
             // the bus once this case has run.
             roof.size = {2.4f, 0.3f, 8};
             roof.center = {0, 3.1f, 0};
         }},
    };
    addTheBus();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startAndWarmUp();
        c.disrupt(*bus);
        run(2);
        EXPECT_EQ(controller->wheelsOnGround(), 4);
        EXPECT_LT(tiltDegrees(bus->transform()), 0.5f);
        drive({.throttle = 1}, 4);
        EXPECT_GT(controller->speedKmh(), 10);
        // Brings the bus back towards rest, so the speed check of the next case is not met by
        // speed left over from this one.
        drive({.brake = 1}, 4);
    }
}

// Hidden at frame 30 for two seconds, longer than the rest of the sequence. Both flags are read
// before another frame runs, so the start must have been dropped and not merely paused.
TEST_F(Vehicle, HidingItDuringTheStartDropsTheStart) {
    addTheBus();
    controller->startEngine();
    run(0.5);
    bus->setActive(false);
    run(2);
    bus->setActive(true);
    EXPECT_FALSE(controller->engineStarting);
    EXPECT_FALSE(controller->engineRunning);
    startAndWarmUp();
    EXPECT_TRUE(controller->engineRunning) << "and a new start works";
}

TEST_F(Vehicle, TheStopButtonsVelocityResetHaltsItAtOnce) {
    addTheBus();
    startAndWarmUp();
    accelerateTo(40);
    controller->input = {};
    controller->resetVelocity();
    // Read with no frame in between, so the reported speed must drop within the call itself. The
    // half second that follows shows that nothing sets the bus moving again.
    EXPECT_EQ(controller->speedKmh(), 0);
    run(0.5);
    EXPECT_LT(controller->speedKmh(), 1);
}

// The zone reaches from 0 to 0.4 m and covers the whole footprint of the bus. Rays that stopped at
// its top would lift the bus far beyond the 5 mm allowed.
TEST_F(Vehicle, WheelRaysPassThroughATriggerUnderTheBus) {
    addTheBus();
    run(1);
    const float rideHeight = position().y;
    // A stop zone lying on the road, its top between the road and the axles.
    Object& zone = scene->create("StopZone");
    zone.transform().setPosition({0, 0.2f, 0});
    auto& volume = zone.add<Collider>();
    volume.isTrigger = true;
    volume.size = {6, 0.4f, 20};
    run(2);
    EXPECT_NEAR(position().y, rideHeight, 0.005f);
    EXPECT_EQ(controller->wheelsOnGround(), 4);

    startAndWarmUp();
    drive({.throttle = 1}, 4);
    EXPECT_GT(controller->speedKmh(), 10) << "and drives across it on the road";
}

TEST_F(Vehicle, ALongBusStandsAndDrivesOnSixWheels) {
    // Three axles at z = 3.6, -1.4 and -2.8, listed as left and right pairs from front to rear.
    bus = &addBus("Articulated", {0, 0.05f, 0},
                  {{-1.05f, 0.5f, 3.6f}, {1.05f, 0.5f, 3.6f}, {-1.05f, 0.5f, -1.4f},
                   {1.05f, 0.5f, -1.4f}, {-1.05f, 0.5f, -2.8f}, {1.05f, 0.5f, -2.8f}});
    controller = bus->get<VehicleController>();
    run(3);
    EXPECT_EQ(controller->wheelsOnGround(), 6);
    EXPECT_LT(tiltDegrees(bus->transform()), 0.5f);
    startAndWarmUp();
    drive({.throttle = 1, .steer = 1}, 8);
    EXPECT_GT(controller->speedKmh(), 15);
    EXPECT_LT(tiltDegrees(bus->transform()), 6);
}

TEST_F(Vehicle, WheelVisualsSitOnTheWheelsAndTurnWithTheSteering) {
    addTheBus();
    std::vector<Object*> visuals;
    for (int i = 0; i < 4; ++i) {
        visuals.push_back(&scene->create("Wheel" + std::to_string(i)));
        // Visuals are matched to wheels by index, so they must be added in the order of
        // wheelPositions, with the front pair first.
        controller->wheelVisuals.emplace_back(visuals.back());
    }
    startAndWarmUp();
    drive({.steer = 1}, 1);
    const Transform& t = bus->transform();
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const Vec3 design = t.transformPoint(controller->wheelPositions[i]);
        EXPECT_LT(distance(visuals[i]->transform().position(), design), 0.25f) << "within the suspension's travel";
        // The dot product of these two directions is the sine of the steering angle, so the bound
        // of 0.3 below asks for at least about 17 degrees.
        const float sideways = dot(visuals[i]->transform().forward(), t.right());
        if (i < 2) EXPECT_GT(sideways, 0.3f) << "front wheels steer right";
        else EXPECT_NEAR(sideways, 0, 0.01f) << "rear wheels point ahead";
    }
}

TEST_F(Vehicle, EveryControllerInTheSceneIsListed) {
    Object& one = addBus("One", {0, 0.05f, 0});
    Object& two = addBus("Two", {20, 0.05f, 0});
    // A controller on an inactive object must still be listed, and the checks below also fix the
    // order: as created.
    two.setActive(false);
    const auto all = VehicleController::all(runtime);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], one.get<VehicleController>());
    EXPECT_EQ(all[1], two.get<VehicleController>());
}

TEST_F(Vehicle, TheScenarioRunnerSetsTheInputByName) {
    addTheBus();
    const FieldInfo* field = controller->info().field("input");
    ASSERT_NE(field, nullptr);
    // Only two fields are named, and the comparison with a whole VehicleInput shows that the
    // others end up at their defaults. A value that is not an object, such as the plain 3 below,
    // must throw.
    field->set(controller, Json{{"throttle", 0.5}, {"horn", true}}, {});
    EXPECT_EQ(controller->input, (VehicleInput{.throttle = 0.5f, .horn = true}));
    EXPECT_EQ(field->get(controller)["throttle"], 0.5);
    EXPECT_THROW(field->set(controller, Json(3), {}), ReflectError);
}

// ---- dashboard buttons ---------------------------------------------------------------

TEST(VehicleDashboard, APressRaisesTheButtonsEventAndButtonsAreFoundByType) {
    Runtime runtime;
    DashboardButton* start = nullptr;
    testkit::loadScene(runtime, "Cab", [&](Scene& s) {
        start = &s.create("Start").add<DashboardButton>();
        // The first button keeps its default type, so a single result for Gear, and none for Horn,
        // also shows that the default is neither of these.
        s.create("Gear").add<DashboardButton>().type = DashboardButton::Type::Gear;
    });
    int presses = 0;
    start->pressed.subscribeForever([&] { ++presses; });
    start->press();
    start->press();
    // No frame has run, so the event must be raised inside press() itself and not queued for
    // later.
    EXPECT_EQ(presses, 2);
    const auto gears = DashboardButton::ofType(runtime, DashboardButton::Type::Gear);
    ASSERT_EQ(gears.size(), 1u);
    EXPECT_EQ(gears[0]->object().name(), "Gear");
    EXPECT_TRUE(DashboardButton::ofType(runtime, DashboardButton::Type::Horn).empty());
}

// ---- camera rig ------------------------------------------------------------------------

class VehicleCameraRig : public ::testing::Test {
protected:
    Runtime runtime;
    Object* target = nullptr;
    VehicleCamera* rig = nullptr;
    int updates = 0;

    void SetUp() override {
        testkit::loadScene(runtime, "Street", [this](Scene& s) {
            target = &s.create("Bus");
            // With the bus turned, its own axes differ from the world's, so a camera offset
            // applied without the bus's rotation would end up in the wrong place.
            target->transform().setLocalEuler({0, 90, 0});  // heading along +x
            Object& cam = s.create("Rig");
            cam.transform().setPosition({0, 30, 0});
            rig = &cam.add<VehicleCamera>();
            rig->target = Ref<Object>(target);
        });
        // Subscribed last, so updates counts the frames a test runs itself.
        rig->updated.subscribeForever([this] { ++updates; });
    }
    void run(long frames) {
        for (long i = 0; i < frames; ++i) runtime.frame(kFrame);
    }
    Vec3 cameraAt() const { return rig->transform().position(); }
    Vec3 looking() const { return rig->transform().forward(); }
};

TEST_F(VehicleCameraRig, ModesCycleInOrderAndWrap) {
    using M = VehicleCamera::Mode;
    // The rig starts in ThirdPerson, so the fourth step returns to it and the fifth shows that the
    // cycle goes round again. No frames are needed between the steps.
    const M order[] = {M::Hood, M::Wheel, M::Fixed, M::ThirdPerson, M::Hood};
    EXPECT_EQ(rig->mode(), M::ThirdPerson);
    for (M expected : order) {
        rig->nextMode();
        EXPECT_EQ(rig->mode(), expected);
    }
}

TEST_F(VehicleCameraRig, RidingModesSitOnTheirPlaceInTheBusAndLookAhead) {
    using M = VehicleCamera::Mode;
    const std::pair<M, Vec3> cases[] = {{M::Hood, rig->hoodOffset}, {M::Wheel, rig->wheelOffset}};
    for (const auto& [mode, offset] : cases) {
        SCOPED_TRACE(static_cast<int>(mode));
        rig->setMode(mode);
        // The bus is moved before each single frame, so the camera has to arrive with it at once;
        // any smoothing in these modes would miss the 1 mm tolerance.
        target->transform().setPosition(target->transform().position() + Vec3{7, 0, 3});
        run(1);
        EXPECT_LT(distance(cameraAt(), target->transform().transformPoint(offset)), 1e-3f);
        EXPECT_GT(dot(looking(), target->transform().forward()), 0.999f);
    }
}

TEST_F(VehicleCameraRig, ThirdPersonTrailsBehindAndAboveAndCatchesUpSmoothly) {
    // The rig starts 30 m above the bus and must be more than 10 m behind it after one frame, so
    // the first placement is direct and only later moves are smoothed.
    run(1);
    const Vec3 behind = cameraAt() - target->transform().position();
    EXPECT_LT(dot(behind, target->transform().forward()), -10);
    EXPECT_GT(behind.y, 3);
    EXPECT_GT(dot(looking(), target->transform().forward()), 0.8f);

    const Vec3 before = cameraAt();
    target->transform().setPosition(target->transform().position() + Vec3{10, 0, 0});
    run(1);
    const float moved = distance(cameraAt(), before);
    EXPECT_GT(moved, 0.5f);
    EXPECT_LT(moved, 9.5f) << "a glide, not a jump";
    run(120);
    // The bus moved 10 m without turning, so a camera that has caught up must have moved the same
    // 10 m.
    EXPECT_NEAR(distance(cameraAt(), before), 10, 0.05f) << "caught up";
}

TEST_F(VehicleCameraRig, FixedStaysWhereItIsAndWatchesTheBus) {
    // One frame in third person first, so that the place being held is the one the rig had reached
    // and not its spawn point.
    run(1);
    rig->setMode(VehicleCamera::Mode::Fixed);
    const Vec3 stand = cameraAt();
    target->transform().setPosition({40, 0, -25});
    run(2);
    EXPECT_EQ(cameraAt(), stand);
    // The rig aims at a point 2 m above the bus's origin. The vector is scaled to length 1 so that
    // the dot product is a cosine; 0.999 allows about 2.6 degrees.
    const Vec3 toBus = target->transform().position() + Vec3{0, 2, 0} - stand;
    EXPECT_GT(dot(looking(), toBus * (1.0f / toBus.length())), 0.999f);
}

TEST_F(VehicleCameraRig, RaisesUpdatedOncePerFrameAfterPlacingItself) {
    rig->setMode(VehicleCamera::Mode::Wheel);
    Vec3 seen;
    // This handler records the camera's position while the event is being raised. An exact match
    // with the wheel offset then shows that the rig moves first and notifies afterwards.
    rig->updated.subscribeForever([&] { seen = cameraAt(); });
    run(3);
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(seen, target->transform().transformPoint(rig->wheelOffset)) << "the handler sees the new place";
}

}  // namespace
}  // namespace busrun::testing
