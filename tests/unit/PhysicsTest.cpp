// The physics world: falling and resting bodies, the kinematic switch,
// trigger volumes and rays.

#include <gtest/gtest.h>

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
