// The order of life-cycle calls, activation, destruction and references.

#include <gtest/gtest.h>

#include "BootFixture.h"
#include "TestComponents.h"

namespace busrun::testing {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class RuntimeLifecycle : public ::testing::Test {
protected:
    Journal journal;  // outlives the runtime, which writes to it while closing
    Runtime runtime;

    // Registers a scene built by build() and loads it now.
    void loadScene(std::function<void(Scene&)> build, const std::string& name = "Test", int index = 0) {
        testkit::loadScene(runtime, name, std::move(build), index);
    }
    // Journal and id are filled in after add(), which works only while a scene is being built,
    // since its objects wake later. On a live object awake runs inside add(), before these lines,
    // so there the values must go to the constructor.
    Recorder& recorder(Object& o, const std::string& id) {
        auto& r = o.add<Recorder>();
        r.journal = &journal;
        r.id = id;
        return r;
    }
};

TEST_F(RuntimeLifecycle, SceneWakesInTreeOrderThenStartsBeforeTheFirstFrame) {
    loadScene([&](Scene& s) {
        Object& a = s.create("A");
        recorder(a, "a");
        recorder(a.createChild("B"), "b");
        Object& hidden = s.create("Hidden");
        recorder(hidden, "h");
        // Switched off while the scene is still being built, so it is already inactive when the
        // scene wakes.
        hidden.setActive(false);
    });
    // Each object is awakened and enabled before the next one is touched, parent before child; the
    // awakes are not all run first.
    EXPECT_EQ(journal, (Journal{"a:awake", "a:enable", "b:awake", "b:enable"}));
    journal.clear();
    runtime.time().fixedDeltaTime = kFrame;  // one physics step a frame
    runtime.frame(kFrame);
    // From here on the order goes by phase: every component finishes one phase before any enters
    // the next, and within a phase the tree order holds.
    EXPECT_EQ(journal, (Journal{"a:start", "b:start", "a:fixed", "b:fixed", "a:update", "b:update", "a:late", "b:late"}));
    journal.clear();
    runtime.frame(kFrame);
    EXPECT_EQ(count(journal, "a:start"), 0);
    EXPECT_EQ(count(journal, "h:awake"), 0) << "an inactive object is not woken";
}

// The physics steps of a scene fall on the same frames whatever ran before
// it: what the last scene had gathered towards its next step is dropped.
TEST_F(RuntimeLifecycle, ANewSceneStartsItsPhysicsStepsAfresh) {
    // A frame of 1/60 s is about 0.0167 s, so the first step falls due on the second frame, at
    // about 0.0333 s. Had the first scene's 0.0167 s been carried over, the second scene would
    // step on its very first frame.
    runtime.time().fixedDeltaTime = 0.02f;
    loadScene([&](Scene& s) { recorder(s.create("First"), "first"); });
    runtime.frame(kFrame);  // a sixth of a step short of the first step
    EXPECT_EQ(count(journal, "first:fixed"), 0);
    loadScene([&](Scene& s) { recorder(s.create("Second"), "second"); }, "Next", 1);
    runtime.frame(kFrame);
    EXPECT_EQ(count(journal, "second:fixed"), 0) << "a step half made in the scene before";
    runtime.frame(kFrame);
    EXPECT_EQ(count(journal, "second:fixed"), 1);
}

TEST_F(RuntimeLifecycle, ActivationRunsEnableAndDisableDownTheTree) {
    Object* parent = nullptr;
    Recorder* child = nullptr;
    loadScene([&](Scene& s) {
        parent = &s.create("P");
        parent->setActive(false);
        child = &recorder(parent->createChild("C"), "c");
    });
    // The child is active in itself, but an inactive parent is enough to keep it from waking.
    EXPECT_TRUE(journal.empty());
    runtime.time().fixedDeltaTime = 1000;  // no physics steps in this test
    parent->setActive(true);
    EXPECT_EQ(journal, (Journal{"c:awake", "c:enable"}));
    journal.clear();
    parent->setActive(false);
    parent->setActive(true);
    EXPECT_EQ(journal, (Journal{"c:disable", "c:enable"})) << "awake runs once";
    journal.clear();

    // A disabled component stays silent however its object changes.
    child->setEnabled(false);
    parent->setActive(false);
    parent->setActive(true);
    runtime.frame(kFrame);
    // The single entry comes from setEnabled(false). Switching the parent and running a frame add
    // nothing after it.
    EXPECT_EQ(journal, (Journal{"c:disable"}));
    journal.clear();

    // Start waits for the first frame in which the component is enabled.
    child->setEnabled(true);
    runtime.frame(kFrame);
    // The earlier frame ran while the component was disabled, so start is still owed; it now comes
    // after enable and before the first update.
    EXPECT_EQ(journal, (Journal{"c:enable", "c:start", "c:update", "c:late"}));
}

TEST_F(RuntimeLifecycle, ComponentAddedToALiveObjectWakesAtOnce) {
    Object* o = nullptr;
    loadScene([&](Scene& s) { o = &s.create("O"); });
    // The journal and id go through the constructor because awake writes to the journal before
    // add() returns.
    o->add<Recorder>(&journal, "late");
    EXPECT_EQ(journal, (Journal{"late:awake", "late:enable"}));
}

TEST_F(RuntimeLifecycle, DestroyWaitsForTheEndOfTheFrameThenReferencesAreMissing) {
    Object* victim = nullptr;
    loadScene([&](Scene& s) {
        victim = &s.create("Victim");
        recorder(*victim, "v");
        recorder(victim->createChild("Kid"), "k");
    });
    Ref<Object> ref(victim);
    Ref<Recorder> compRef(victim->get<Recorder>());
    Ref<Object> kidRef(victim->child(0));
    // Runs a frame first so that the start calls are over and the cleared journal holds only what
    // follows the destruction.
    runtime.frame(kFrame);
    journal.clear();

    runtime.destroy(*victim);
    EXPECT_TRUE(ref) << "still there until the frame ends";
    // Searches drop the object at once, though references to it hold until the frame ends.
    EXPECT_EQ(runtime.find("Victim"), nullptr) << "but no longer found";
    runtime.frame(kFrame);
    EXPECT_EQ(count(journal, "v:update"), 0) << "no frame calls once destroyed";
    EXPECT_EQ(count(journal, "v:destroy"), 1);
    EXPECT_EQ(count(journal, "k:destroy"), 1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(compRef);
    // The child was never destroyed by name; it goes with its parent, and references to it empty
    // as well.
    EXPECT_FALSE(kidRef);
    EXPECT_EQ(ref.get(), nullptr);
    // The operator is called by name to look at the pointer it returns without following it.
    EXPECT_EQ(compRef.operator->(), nullptr);
}

TEST_F(RuntimeLifecycle, ReferencesOutliveTheirSceneSafely) {
    loadScene([&](Scene& s) { recorder(s.create("Old"), "old"); }, "One", 0);
    Ref<Object> old(runtime.find("Old"));
    Ref<Recorder> oldComp(old->get<Recorder>());
    ASSERT_TRUE(old);
    // The load takes effect within this call, with no frame in between, so the old scene's objects
    // are already gone on the next line.
    loadScene([](Scene& s) { s.create("New"); }, "Two", 1);
    EXPECT_FALSE(old);
    EXPECT_FALSE(oldComp);
    EXPECT_EQ(count(journal, "old:disable"), 1);
    EXPECT_EQ(count(journal, "old:destroy"), 1);
    EXPECT_NE(runtime.find("New"), nullptr);
}

TEST_F(RuntimeLifecycle, FindSeesActiveObjectsOfEveryLoadedSceneAndTagsInTreeOrder) {
    loadScene([](Scene& s) {
        Object& a = s.create("Bus");
        a.setTag("Player");
        Object& hidden = s.create("HiddenBus");
        hidden.setTag("Player");
        hidden.setActive(false);
        Object& b = s.create("Group").createChild("Bus2");
        b.setTag("Player");
    });
    Object& keeper = runtime.persistentScene().create("Keeper");
    EXPECT_EQ(runtime.find("Keeper"), &keeper);
    EXPECT_EQ(runtime.find("HiddenBus"), nullptr);
    // The hidden bus has the tag but is left out, since the tag search, like find(), passes over
    // inactive objects.
    auto players = runtime.findAllWithTag("Player");
    ASSERT_EQ(players.size(), 2u);
    EXPECT_EQ(players[0]->name(), "Bus");
    EXPECT_EQ(players[1]->path(), "Group/Bus2");
    EXPECT_EQ(runtime.findWithTag("Nobody"), nullptr);
}

// The tag search keeps its answer between frames; each change below must
// still be seen at once.
TEST_F(RuntimeLifecycle, TagSearchFollowsEveryChangeOfTheTree) {
    loadScene([](Scene& s) {
        s.create("First").setTag("Player");
        s.create("Group").createChild("Second").setTag("Player");
        s.create("Spare");
    });
    Object& first = *runtime.find("First");
    Object& group = *runtime.find("Group");
    Object& spare = *runtime.find("Spare");
    // Set by one step and destroyed by the next, so the steps can't be reordered. The references
    // to First and Group likewise die with the scene when the next one loads; only Spare, made
    // long-lived just before, outlasts it.
    Object* replacement = nullptr;
    auto player = [&]() -> std::string {
        const Object* o = runtime.findWithTag("Player");
        return o ? o->path() : "none";
    };
    EXPECT_EQ(player(), "First");
    runtime.frame(kFrame);
    EXPECT_EQ(player(), "First");

    // The steps build on each other. Switching off Group hides Second although Second itself stays
    // active, and First wins back its place over Spare because it comes earlier in the tree.
    // Replacement is passed over as soon as it is destroyed, before the frame ends. NextBus, in
    // the newly loaded scene, is found ahead of the long-lived Spare, which takes over once
    // NextBus is gone.
    const std::vector<std::pair<std::function<void()>, std::string>> steps = {
        {[&] { first.setActive(false); }, "Group/Second"},
        {[&] { group.setActive(false); }, "none"},
        {[&] { spare.setTag("Player"); }, "Spare"},
        {[&] { first.setActive(true); }, "First"},
        {[&] {
             replacement = &first.createChild("Replacement");
             replacement->setTag("Player");
             first.setTag("Untagged");
         },
         "First/Replacement"},
        {[&] { runtime.destroy(*replacement); }, "Spare"},
        {[&] { runtime.frame(kFrame); }, "Spare"},
        {[&] { runtime.dontDestroyOnLoad(spare); group.setActive(true); }, "Group/Second"},
        {[&] { loadScene([](Scene& s) { s.create("NextBus").setTag("Player"); }, "Next", 1); }, "NextBus"},
        {[&] { runtime.destroy(*runtime.find("NextBus")); runtime.frame(kFrame); }, "Spare"},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        steps[i].first();
        EXPECT_EQ(player(), steps[i].second) << "after step " << i;
    }
}

TEST_F(RuntimeLifecycle, LongLivedObjectsSurviveSceneChanges) {
    loadScene([&](Scene& s) { recorder(s.create("Service"), "svc"); }, "One", 0);
    runtime.dontDestroyOnLoad(*runtime.find("Service"));
    loadScene([](Scene& s) { s.create("Level"); }, "Two", 1);
    EXPECT_NE(runtime.find("Service"), nullptr);
    EXPECT_EQ(count(journal, "svc:destroy"), 0);
    // Surviving is a matter of place: the object has been moved into the persistent scene, which a
    // scene load doesn't clear.
    EXPECT_EQ(&runtime.find("Service")->scene(), &runtime.persistentScene());
}

TEST_F(RuntimeLifecycle, TransformsComposeThroughParents) {
    Object* child = nullptr;
    loadScene([&](Scene& s) {
        Object& parent = s.create("Parent");
        parent.transform().setLocalPosition({10, 0, 0});
        parent.transform().setLocalEuler({0, 90, 0});
        child = &parent.createChild("Child");
        child->transform().setLocalPosition({0, 0, 5});
    });
    const Vec3 p = child->transform().position();
    // The parent's quarter turn about y swings the child's 5 m from z onto x, which gives 10 + 5 =
    // 15 and leaves z at 0.
    EXPECT_NEAR(p.x, 15, 1e-4);
    EXPECT_NEAR(p.z, 0, 1e-4);
    // World values can be set as well as read; the transform works out the local ones beneath the
    // moved and turned parent.
    child->transform().setPosition({1, 2, 3});
    const Vec3 back = child->transform().position();
    EXPECT_NEAR(back.x, 1, 1e-4);
    EXPECT_NEAR(back.y, 2, 1e-4);
    EXPECT_NEAR(back.z, 3, 1e-4);
    child->transform().setRotation(Quat::euler({0, 30, 0}));
    EXPECT_NEAR(child->transform().eulerAngles().y, 30, 1e-3);
    // The world yaw of 30 under a parent at 90 needs a local yaw of -60, which is read back as
    // 300.
    EXPECT_NEAR(child->transform().localRotation().toEuler().y, 300, 1e-3);
}

// World values are kept between queries; whichever of a chain were asked
// for before, a change above must reach every one below. Each value is
// compared with that of a twin chain set up alike and never asked before.
TEST_F(RuntimeLifecycle, KeptWorldValuesFollowEveryChangeAbove) {
    struct Chain {
        Object *top, *middle, *bottom;
    };
    Object* top = nullptr;
    loadScene([&](Scene& s) { top = &s.create("Top"); });
    auto chain = [](Object& root) {
        Object& middle = root.createChild("Middle");
        return Chain{&root, &middle, &middle.createChild("Bottom")};
    };
    auto setUp = [](const Chain& c) {
        c.top->transform().setLocalPosition({3, 1, -2});
        c.top->transform().setLocalEuler({10, 40, 0});
        c.middle->transform().setLocalPosition({0, 2, 5});
        c.middle->transform().setLocalScale({2, 2, 2});
        c.bottom->transform().setLocalPosition({1, 0, 1});
        c.bottom->transform().setLocalEuler({0, 15, 5});
    };
    const Chain kept = chain(*top);
    setUp(kept);
    using Change = std::function<void(const Chain&)>;
    const std::vector<std::pair<std::string, Change>> changes = {
        {"top moved", [](const Chain& c) { c.top->transform().setLocalPosition({-7, 0, 4}); }},
        {"top turned", [](const Chain& c) { c.top->transform().setLocalEuler({0, 200, 30}); }},
        {"top scaled", [](const Chain& c) { c.top->transform().setLocalScale({1, 3, 0.5f}); }},
        {"middle scaled", [](const Chain& c) { c.middle->transform().setLocalScale({0.25f, 1, 1}); }},
        {"middle placed in the world",
         [](const Chain& c) { c.middle->transform().setPositionAndRotation({5, 5, 5}, Quat::euler({0, 90, 0})); }},
    };
    // Which values of the chain were asked for before the change: a
    // transform's position, rotation, scale or Euler angles (0 to 3) at a
    // depth.
    const std::vector<std::vector<std::pair<int, int>>> asked = {
        {{2, 0}}, {{2, 1}}, {{2, 2}}, {{2, 3}}, {{1, 0}, {2, 1}}, {{0, 0}, {0, 1}, {1, 2}}, {{0, 2}, {1, 3}},
    };
    // Every change is tried after every pattern of queries. The kept chain is never reset, so it
    // carries all earlier changes along.
    for (const auto& [name, change] : changes) {
        for (const auto& before : asked) {
            for (const auto& [depth, value] : before) {
                const Transform& t = (depth == 0 ? kept.top : depth == 1 ? kept.middle : kept.bottom)->transform();
                if (value == 0) (void)t.position();
                if (value == 1) (void)t.rotation();
                if (value == 2) (void)t.lossyScale();
                if (value == 3) (void)t.eulerAngles();
            }
            // Each change sets fixed values instead of adding to the old ones, so applying it once
            // per pattern to the kept chain leaves the same result as applying it once to the
            // twin.
            change(kept);
            Object& twinRoot = runtime.activeScene()->create("Twin");
            const Chain twin = chain(twinRoot);
            setUp(twin);
            for (const auto& earlier : changes) {
                earlier.second(twin);
                // Replays the list up to and including the current change. Entries are told apart
                // by address, because std::function objects can't be compared with each other.
                if (&earlier.second == &change) break;
            }
            const Transform& a = kept.bottom->transform();
            const Transform& b = twin.bottom->transform();
            // The comparisons are exact, without tolerance: both chains hold the same local values
            // and go through the same arithmetic, so any difference points to a stale kept value.
            EXPECT_EQ(a.position(), b.position()) << name;
            EXPECT_EQ(a.lossyScale(), b.lossyScale()) << name;
            EXPECT_EQ(a.eulerAngles(), b.eulerAngles()) << name;
            const Quat qa = a.rotation(), qb = b.rotation();
            EXPECT_TRUE(qa.x == qb.x && qa.y == qb.y && qa.z == qb.z && qa.w == qb.w) << name;
            runtime.destroy(twinRoot);
            // The frame completes the destruction, so twins don't pile up in the scene from round
            // to round.
            runtime.frame(kFrame);
        }
    }
}

}  // namespace
}  // namespace busrun::testing

#include "platform/LongLived.h"

namespace busrun::testing {
namespace {

// A service that arrives with every load of its scene.
class Service : public Behaviour<Service> {
public:
    static constexpr const char* kClassName = "Service";
    // Being static, it outlives any one runtime and is shared by all copies; the reference empties
    // when the component it names is destroyed.
    static inline Ref<Service> instance;
    bool active = false;
    // Every copy runs this when it wakes: the first takes the instance slot and becomes
    // long-lived, and a later one finds the slot taken and is destroyed.
    void awake() override { active = keepFirst(instance, *this); }
    void update() override { ++frames; }
    int frames = 0;
    static void describe(Describe<Service>&) {}
};

TEST(LongLivedServices, ASecondCopyDestroysItselfAndTheFirstStays) {
    Runtime runtime;
    testkit::loadScene(runtime, "Start", [](Scene& s) { s.create("Ads").add<Service>(); });
    Service* first = Service::instance.get();
    ASSERT_NE(first, nullptr);
    runtime.frame(1.0f / 60);
    runtime.loadSceneNow(*runtime.sceneInfo("Start"));  // the scene comes again, with a copy
    // The spare copy is only marked for destruction when it wakes, so a frame has to end before
    // the count below can be one.
    runtime.frame(1.0f / 60);
    runtime.frame(1.0f / 60);
    EXPECT_EQ(Service::instance.get(), first);
    const auto all = runtime.componentsOfClass("Service");
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0], first);
    // One frame before the reload and two after it: the first copy went on updating without a gap
    // or a restart.
    EXPECT_EQ(first->frames, 3);
    EXPECT_EQ(&first->object().scene(), &runtime.persistentScene());
}

}  // namespace
}  // namespace busrun::testing
