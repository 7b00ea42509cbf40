// The physics world: falling and resting bodies, the kinematic switch,
// trigger volumes and rays.

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "FlatGround.h"
#include "TestComponents.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace busrun::testing {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Writes every trigger call it gets as "id:enter:otherName".
class TriggerLog : public Behaviour<TriggerLog> {
public:
    static constexpr const char* kClassName = "TriggerLog";
    Journal* journal = nullptr;
    std::string id;
    bool hideOnEnter = false;
    TriggerLog() = default;
    TriggerLog(Journal* j, std::string name) : journal(j), id(std::move(name)) {}
    void onTriggerEnter(Collider& other) override {
        note("enter", other);
        if (hideOnEnter) object().setActive(false);
    }
    void onTriggerStay(Collider& other) override { note("stay", other); }
    void onTriggerExit(Collider& other) override { note("exit", other); }
    static void describe(Describe<TriggerLog>&) {}

private:
    void note(const char* what, Collider& other) { journal->push_back(id + ":" + what + ":" + other.object().name()); }
};

class Physics : public ::testing::Test {
protected:
    Journal journal;
    Runtime runtime;
    Scene* scene = nullptr;

    void SetUp() override { scene = &loadFlatGround(runtime, "World", 200, kFrame); }
    Object& box(const std::string& name, Vec3 at, bool dynamic, Vec3 size = {1, 1, 1}) {
        Object& o = scene->create(name);
        o.transform().setPosition(at);
        auto& c = o.add<Collider>();
        c.size = size;
        if (dynamic) o.add<Rigidbody>().mass = 10;
        return o;
    }
    Object& volume(const std::string& name, Vec3 at, Vec3 size) {
        Object& o = scene->create(name);
        o.transform().setPosition(at);
        auto& c = o.add<Collider>();
        c.isTrigger = true;
        c.size = size;
        o.add<TriggerLog>(&journal, name);
        return o;
    }
    void run(double seconds) {
        for (long i = 0, n = std::lround(seconds / kFrame); i < n; ++i) runtime.frame(kFrame);
    }
};

TEST_F(Physics, ADynamicBoxFallsAndRestsOnTheGround) {
    Object& crate = box("Crate", {0, 5, 0}, true);
    run(0.5);
    EXPECT_LT(crate.transform().position().y, 4.0f) << "it falls";
    run(3);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f) << "and rests with its bottom on the ground";
    EXPECT_NEAR(crate.get<Rigidbody>()->velocity().length(), 0.0f, 0.05f);
}

TEST_F(Physics, KinematicOrDisabledBodiesStopAtOnceAndResumeFromRest) {
    Object& crate = box("Crate", {0, 0.5f, 0}, true);
    auto& rb = *crate.get<Rigidbody>();
    run(0.2);
    rb.useGravity = false;
    rb.setVelocity({10, 0, 0});
    run(0.1);
    rb.setKinematic(true);
    const Vec3 held = crate.transform().position();
    run(0.5);
    EXPECT_NEAR(distance(crate.transform().position(), held), 0.0f, 1e-4f);
    rb.setKinematic(false);
    EXPECT_NEAR(rb.velocity().length(), 0.0f, 1e-4f) << "dynamic again, from rest";
    rb.setVelocity({5, 0, 0});
    rb.setEnabled(false);
    const Vec3 parked = crate.transform().position();
    run(0.5);
    EXPECT_NEAR(distance(crate.transform().position(), parked), 0.0f, 1e-4f);
    rb.setEnabled(true);
    run(0.05);
    EXPECT_LT(rb.velocity().length(), 0.5f);
}

TEST_F(Physics, AKinematicBodyFollowsItsObjectAndPushesADynamicOne) {
    Object& pusher = box("Pusher", {-3, 0.5f, 0}, true, {1, 1, 1});
    pusher.get<Rigidbody>()->setKinematic(true);
    Object& crate = box("Crate", {0, 0.5f, 0}, true);
    run(0.2);
    for (int i = 0; i < 120; ++i) {
        pusher.transform().setPosition(pusher.transform().position() + Vec3{0.05f, 0, 0});
        runtime.frame(kFrame);
    }
    EXPECT_NEAR(pusher.transform().position().x, 3.0f, 1e-4f);
    EXPECT_GT(crate.transform().position().x, 2.5f) << "pushed along";
}

TEST_F(Physics, TriggersReportEnterStayAndExitToBothSides) {
    volume("Gate", {0, 1, 0}, {2, 2, 2});
    volume("Lamp", {6, 1, 6}, {1, 2, 1});  // touches only static things: no calls
    box("Wall", {6, 1, 6}, false);
    Object& car = box("Car", {-5, 0.5f, 0}, true);
    car.get<Rigidbody>()->setKinematic(true);
    car.add<TriggerLog>(&journal, "car");
    run(0.1);
    EXPECT_TRUE(journal.empty());

    car.transform().setPosition({0, 0.5f, 0});
    runtime.frame(kFrame);
    EXPECT_EQ(journal, (Journal{"Gate:enter:Car", "car:enter:Gate"}));
    journal.clear();
    runtime.frame(kFrame);
    runtime.frame(kFrame);
    EXPECT_EQ(journal, (Journal{"Gate:stay:Car", "car:stay:Gate", "Gate:stay:Car", "car:stay:Gate"}));
    journal.clear();
    car.transform().setPosition({5, 0.5f, -5});
    runtime.frame(kFrame);
    EXPECT_EQ(journal, (Journal{"Gate:exit:Car", "car:exit:Gate"}));
}

// A volume meets a body only where their shapes meet, not where their
// bounding boxes do: a turned box's corner and a sphere's round side leave
// room that the bounds cover.
TEST_F(Physics, ATriggerMeetsABodyOnlyWhereTheShapesOverlap) {
    struct Case {
        Collider::Kind kind;
        float offset;  // the body's centre off the volume's along both x and z
        bool meets;
    };
    // The volume: a 2 m box turned by 45 degrees, reaching 1 m along the
    // diagonal, or a sphere of 1 m. The body: a 1 m cube whose near corner
    // is offset - 0.5 along x and z from the volume's centre.
    const Case cases[] = {
        {Collider::Kind::Box, 1.3f, false},    // corner 1.13 m out along the diagonal
        {Collider::Kind::Box, 1.1f, true},     // corner 0.85 m out
        {Collider::Kind::Sphere, 1.3f, false},
        {Collider::Kind::Sphere, 1.1f, true},
    };
    int k = 0;
    for (const Case& c : cases) {
        const std::string name = "Volume" + std::to_string(k++);
        Object& o = volume(name, {0, 1, 0}, {2, 2, 2});
        o.transform().setRotation(Quat::euler({0, 45, 0}));
        auto* shape = o.get<Collider>();
        shape->kind = c.kind;
        shape->radius = 1;
        Object& body = box("Body", {c.offset, 1, c.offset}, true);
        body.get<Rigidbody>()->setKinematic(true);
        journal.clear();
        runtime.frame(kFrame);
        runtime.frame(kFrame);
        EXPECT_EQ(count(journal, name + ":enter:Body"), c.meets ? 1 : 0) << name;
        runtime.destroy(o);
        runtime.destroy(body);
        runtime.frame(kFrame);
    }
}

// A volume that moves, by itself or with the object it hangs on, meets
// what stands where it went.
TEST_F(Physics, AMovingTriggerMeetsWhatStandsWhereItWent) {
    Object& carrier = scene->create("Carrier");
    Object& sensor = carrier.createChild("Sensor");
    auto& c = sensor.add<Collider>();
    c.isTrigger = true;
    c.size = {2, 2, 2};
    sensor.add<TriggerLog>(&journal, "Sensor");
    sensor.transform().setLocalPosition({0, 1, 0});
    Object& post = box("Post", {10, 0.5f, 0}, true);
    post.get<Rigidbody>()->setKinematic(true);
    Object& sign = box("Sign", {10, 0.5f, 20}, true);
    sign.get<Rigidbody>()->setKinematic(true);
    run(0.1);
    EXPECT_TRUE(journal.empty());

    sensor.transform().setLocalPosition({10, 1, 0});
    runtime.frame(kFrame);
    EXPECT_EQ(journal, (Journal{"Sensor:enter:Post"}));
    journal.clear();
    carrier.transform().setPosition({0, 0, 20});
    runtime.frame(kFrame);
    EXPECT_EQ(journal, (Journal{"Sensor:enter:Sign", "Sensor:exit:Post"}));
}

TEST_F(Physics, ATriggerThatHidesItselfOnEnterFiresOnce) {
    Object& gate = volume("Gate", {0, 1, 0}, {2, 2, 2});
    gate.get<TriggerLog>()->hideOnEnter = true;
    Object& bus = box("Bus", {0, 0.5f, 0}, true);
    run(0.5);
    EXPECT_EQ(count(journal, "Gate:enter:Bus"), 1);
    EXPECT_FALSE(gate.activeSelf());
    gate.setActive(true);  // shown again, with the bus still inside: a new entry
    run(0.1);
    EXPECT_EQ(count(journal, "Gate:enter:Bus"), 2);
    EXPECT_NE(bus.get<Rigidbody>(), nullptr);
}

TEST_F(Physics, RaysPassThroughTriggersAndHitSolids) {
    volume("Fog", {0, 1, 0}, {4, 2, 4});
    box("Post", {0, 1, 5}, false, {1, 2, 1});
    run(0.05);
    auto hit = runtime.physics().raycast({0, 1, -10}, {0, 1, 10});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->object().name(), "Post");
    EXPECT_NEAR(hit->point.z, 4.5f, 1e-3f);
    auto down = runtime.physics().raycast({20, 5, 20}, {20, -5, 20});
    ASSERT_TRUE(down);
    EXPECT_EQ(down->collider->object().name(), "Ground");
    EXPECT_NEAR(down->point.y, 0.0f, 1e-3f);
    EXPECT_FALSE(runtime.physics().raycast({0, 50, 0}, {0, 60, 0}));
}

// Traffic cars drive on in small steps, and the world keeps roomier bounds
// for them so that it need not sort them anew every step: a volume still
// meets such a car only from the step its shape reaches the volume's to the
// step it has left it, whichever way the car drives.
TEST_F(Physics, ADrivingCarMeetsAVolumeOnlyWhileTheirShapesOverlap) {
    // The 2 m volume and the 1 m car overlap while their centres are less
    // than 1.5 m apart; from 5.03 m out, a step of 0.07 m never lands on
    // the edge.
    constexpr float kStep = 0.07f;
    constexpr float kReach = 1.5f;
    volume("Gate", {0, 1, 0}, {2, 2, 2});
    Object& car = box("Car", {0, 0.5f, 0}, true);
    car.get<Rigidbody>()->setKinematic(true);
    for (const float way : {1.0f, -1.0f}) {
        const float start = -5.03f * way;
        car.transform().setPosition({start, 0.5f, 0});
        run(0.1);
        journal.clear();
        std::vector<float> entered, left;
        for (int i = 1; i <= 140; ++i) {
            const float x = start + way * kStep * static_cast<float>(i);
            car.transform().setPosition({x, 0.5f, 0});
            runtime.frame(kFrame);
            if (count(journal, "Gate:enter:Car") > static_cast<long>(entered.size())) entered.push_back(x);
            if (count(journal, "Gate:exit:Car") > static_cast<long>(left.size())) left.push_back(x);
        }
        ASSERT_EQ(entered.size(), 1u) << way;
        ASSERT_EQ(left.size(), 1u) << way;
        EXPECT_LT(std::fabs(entered[0]), kReach) << way;
        EXPECT_GT(std::fabs(entered[0]), kReach - kStep) << "the first step in: " << way;
        EXPECT_GE(std::fabs(left[0]), kReach) << way;
        EXPECT_LT(std::fabs(left[0]), kReach + kStep) << "the first step out: " << way;
    }
}

// Parts, bodies and volumes that go while they meet leave no pair behind
// in the world: a part of a body taken off, a body gone from inside a
// volume, and a volume gone with a body inside.
TEST_F(Physics, WhatGoesWhileInsideAVolumeLeavesNoPairBehind) {
    Object& gate = volume("Gate", {0, 1, 0}, {2, 2, 2});
    Object& car = scene->create("Car");
    car.transform().setPosition({-1.2f, 0.5f, 0});
    car.add<Rigidbody>().setKinematic(true);
    Object* parts[2] = {&car.createChild("Front"), &car.createChild("Back")};
    parts[0]->transform().setLocalPosition({1, 0, 0});
    parts[1]->transform().setLocalPosition({-1, 0, 0});
    for (Object* part : parts) part->add<Collider>().size = {1, 1, 1};
    runtime.frame(kFrame);
    EXPECT_EQ(journal, (Journal{"Gate:enter:Front"}));

    runtime.destroy(*parts[0]);
    runtime.frame(kFrame);  // it goes at the end of this frame
    journal.clear();
    run(0.1);
    EXPECT_TRUE(journal.empty()) << "no more calls for the part gone";
    car.transform().setPosition({0.8f, 0.5f, 0});
    runtime.frame(kFrame);
    EXPECT_EQ(journal, (Journal{"Gate:enter:Back"})) << "the part left still meets the volume";

    Object& other = box("Other", {0, 0.5f, 0.5f}, true);
    other.get<Rigidbody>()->setKinematic(true);
    runtime.frame(kFrame);
    auto& world = runtime.physics().dynamicsWorld();
    EXPECT_EQ(world.getPairCache()->getNumOverlappingPairs(), 2);
    runtime.destroy(car);
    runtime.frame(kFrame);
    EXPECT_EQ(world.getPairCache()->getNumOverlappingPairs(), 1);
    runtime.destroy(gate);
    run(0.1);
    EXPECT_EQ(world.getPairCache()->getNumOverlappingPairs(), 0);
    EXPECT_NE(other.get<Rigidbody>(), nullptr);
}

TEST_F(Physics, TheFixedStepCanChangeWhileRunning) {
    Journal& steps = journal;  // outlives the scene, which writes to it while closing
    scene->create("Stepper").add<Recorder>(&steps, "s");
    runtime.time().fixedDeltaTime = 0.02f;
    run(1);
    const long at50 = count(steps, "s:fixed");
    steps.clear();
    runtime.time().fixedDeltaTime = 0.0334f;
    run(1);
    EXPECT_NEAR(at50, 50, 1);
    EXPECT_NEAR(count(steps, "s:fixed"), 30, 1);
}

}  // namespace
}  // namespace busrun::testing
