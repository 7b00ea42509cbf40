// Delayed calls, timed routines, events and scene loads.

#include <gtest/gtest.h>

#include "TestComponents.h"
#include "platform/Event.h"

namespace busrun::testing {
namespace {

// Drives a real runtime frame by frame with a fixed step and checks when delayed calls, routines,
// event handlers and scene loads take effect. Every test starts in the scene "First" with one
// component, host, and most handlers append to a shared journal whose order is then compared. Two
// helpers advance the frames: runGame watches the scaled game clock, while runReal counts frames
// and ignores the scale. Changing timeScale between them shows which clock a wait follows.
constexpr float kFrame = 1.0f / 60.0f;

class Scheduling : public ::testing::Test {
protected:
    Journal journal;  // outlives the runtime, which writes to it while closing
    Runtime runtime;
    // Set by the build callback of whichever scene is loaded, so it changes with a scene load; a
    // pointer copied before a load must not be used after it.
    Plain* host = nullptr;

    void SetUp() override {
        // The braces hold the name, the index, the aliases and the callback that fills the scene;
        // the load tests use each of the first three to find a scene.
        runtime.registerScene({"First", 0, {"first-alias"}, [this](Scene& s) { host = &s.create("Host").add<Plain>(); }});
        runtime.registerScene({"Second", 1, {}, [this](Scene& s) { host = &s.create("Host2").add<Plain>(); }});
        // Loads at once, so host is set before a test body runs; loadScene would wait for the next
        // frame.
        runtime.loadSceneNow(*runtime.sceneInfo("First"));
    }
    // Runs frames until the game clock has moved on by at least seconds.
    void runGame(double seconds) {
        // The small tolerance in the loop keeps a rounding shortfall in the summed steps from
        // costing one more frame. The clock must be moving: with timeScale at 0 the loop would not
        // end, so tests set the scale back to 1 before calling this.
        const double until = runtime.time().time + seconds;
        while (runtime.time().time < until - 1e-9) runtime.frame(kFrame);
    }
    // Rounds to whole frames: 0.05 seconds are 3 frames and 10 seconds are 600, whatever timeScale
    // is.
    void runReal(double seconds) {
        for (long i = 0, n = std::lround(seconds / kFrame); i < n; ++i) runtime.frame(kFrame);
    }
};

TEST_F(Scheduling, DelayedCallsFollowGameTimeAndStretchWithTheTimeScale) {
    host->invoke("later", 2.0, [&] { journal.push_back("fired"); });
    runGame(1.9);
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(host->isInvoking("later"));
    runtime.time().timeScale = 0.0001f;
    runReal(10);  // 10 real seconds are a millisecond of game time
    EXPECT_TRUE(journal.empty());
    runtime.time().timeScale = 1;
    // The clock stands near 1.901 here, so this takes it to about 2.02, just past the due time of
    // 2.0.
    runGame(0.12);
    EXPECT_EQ(journal, (Journal{"fired"}));
    EXPECT_FALSE(host->isInvoking("later"));
}

TEST_F(Scheduling, DelayedCallsCancelByNameAndRunInDueOrder) {
    host->invoke("b", 0.5, [&] { journal.push_back("b"); });
    host->invoke("a", 0.25, [&] { journal.push_back("a"); });
    host->invoke("c", 0.5, [&] { journal.push_back("c"); });
    host->invoke("gone", 0.1, [&] { journal.push_back("gone"); });
    host->cancelInvoke("gone");
    // Ticks fall due at 0.2, 0.4 and 0.6, around "a" at 0.25. "b" and "c" share 0.5 and keep the
    // order in which they were requested.
    host->invokeRepeating("tick", 0.2, 0.2, [&] {
        journal.push_back("tick");
        // Cancels from inside its own callback; if that failed, ticks would go on to the end of
        // the two seconds.
        if (count(journal, "tick") == 3) host->cancelInvoke("tick");
    });
    runGame(2);
    EXPECT_EQ(journal, (Journal{"tick", "a", "tick", "b", "c", "tick"}));
}

TEST_F(Scheduling, DelayedCallByOperationName) {
    auto& r = runtime.activeScene()->create("R").add<Recorder>();
    r.journal = &journal;
    // Names an operation of the component instead of passing a function. An unknown name throws
    // when the call is requested, not when it falls due.
    r.invoke("Ping", 1.0);
    runGame(1.05);
    EXPECT_EQ(count(journal, "r:ping"), 1);
    EXPECT_THROW(r.invoke("NoSuchOperation", 1.0), std::logic_error);
}

TEST_F(Scheduling, SceneChangeDropsDelayedCallsAndRoutinesOfItsObjects) {
    bool fired = false;
    host->invoke("late", 1.0, [&] { fired = true; });
    // The flag is a parameter because the coroutine frame keeps its parameters, while captures
    // would stay in the lambda object.
    auto routine = [](bool& flag) -> Routine {
        co_await WaitSeconds{1.0};
        flag = true;
    };
    bool resumed = false;
    host->startRoutine(routine(resumed));
    // The scene changes on the next frame, long before either one-second wait is over, so both
    // must vanish with the old host.
    runtime.loadScene("Second");
    runGame(3);
    EXPECT_FALSE(fired);
    EXPECT_FALSE(resumed);
    EXPECT_EQ(runtime.activeScene()->name(), "Second");
}

// Writes an entry after each kind of wait, so the last entry tells which wait has ended. It holds
// the journal and the runtime by reference, so both must outlive it.
Routine steps(Journal& j, Runtime& rt) {
    j.push_back("begin@" + std::to_string(rt.time().frameCount));
    co_await NextFrame{};
    j.push_back("frame@" + std::to_string(rt.time().frameCount));
    co_await WaitSeconds{1.0};
    j.push_back("game");
    co_await WaitRealSeconds{1.0};
    j.push_back("real");
}

TEST_F(Scheduling, RoutinesWaitForFramesGameSecondsAndRealSeconds) {
    // Moves frameCount to 1, which gives the "begin@1" and "frame@2" expected below.
    runtime.frame(kFrame);
    host->startRoutine(steps(journal, runtime));
    EXPECT_EQ(journal, (Journal{"begin@1"})) << "runs at once up to its first wait";
    runtime.frame(kFrame);
    EXPECT_EQ(journal.back(), "frame@2");
    // Game time nearly stops; real time goes on.
    runtime.time().timeScale = 0.001f;
    // Five real seconds at this scale are 0.005 game seconds, far short of the one the routine
    // waits for.
    runReal(5);
    EXPECT_EQ(journal.back(), "frame@2");
    runtime.time().timeScale = 1;
    runGame(1.05);
    EXPECT_EQ(journal.back(), "game");
    runtime.time().timeScale = 0.0001f;
    runReal(1.05);
    EXPECT_EQ(journal.back(), "real") << "real-time waits ignore the time scale";
}

Routine stopper(Component& owner, Journal& j) {
    for (int i = 0;; ++i) {
        j.push_back("step" + std::to_string(i));
        // The running body still goes on to its next co_await, but is not resumed from there, so
        // "step3" is never written.
        if (i == 2) owner.stopAllRoutines();  // its own included
        co_await NextFrame{};
    }
}

Routine forever(Journal& j) {
    for (;;) {
        j.push_back("other");
        co_await NextFrame{};
    }
}

TEST_F(Scheduling, StoppingAllRoutinesFromInsideOneEndsThemAll) {
    host->startRoutine(forever(journal));
    host->startRoutine(stopper(*host, journal));
    runReal(0.2);
    EXPECT_EQ(count(journal, "step2"), 1);
    EXPECT_EQ(count(journal, "step3"), 0);
    // "other" is written once at the start and once in each of two frames; the stop comes with
    // "step2" in that second frame, which makes three at most.
    EXPECT_LE(count(journal, "other"), 3);
}

TEST_F(Scheduling, RoutinesStopWhenTheirObjectIsDeactivatedButDelayedCallsDoNot) {
    host->startRoutine(forever(journal));
    bool fired = false;
    host->invoke("call", 0.5, [&] { fired = true; });
    runReal(0.05);
    const long before = count(journal, "other");
    host->object().setActive(false);
    // Passes the due time of 0.5 while the object is inactive. Activating it again afterwards must
    // not revive the routine, so the count stays at before.
    runGame(1);
    host->object().setActive(true);
    runReal(0.1);
    EXPECT_EQ(count(journal, "other"), before);
    EXPECT_TRUE(fired);
}

TEST_F(Scheduling, EventHandlersMayChangeTheListDuringARaise) {
    Event<> event;
    // Declared ahead of the handlers, which capture them by reference and change them during the
    // raise.
    Subscription second, third, added;
    Subscription first = event.subscribe([&] {
        journal.push_back("first");
        second.reset();                                                  // a later one leaves
        added = event.subscribe([&] { journal.push_back("added"); });    // a new one waits
    });
    second = event.subscribe([&] { journal.push_back("second"); });
    third = event.subscribe([&] {
        journal.push_back("third");
        third.reset();  // itself
    });
    event.raise();
    EXPECT_EQ(journal, (Journal{"first", "third"}));
    journal.clear();
    // Also keeps the next raise from subscribing yet another "added"; with "third" gone by its own
    // hand, one handler is left.
    first.reset();
    event.raise();
    EXPECT_EQ(journal, (Journal{"added"}));
    EXPECT_EQ(event.subscriberCount(), 1u);

    Event<int> withValue;
    int got = 0;
    withValue.subscribeForever([&](int v) { got = v; });
    withValue.raise(7);
    EXPECT_EQ(got, 7);
}

// A subscription holds its handler on the event for exactly as long as it
// lives; handed on, only the new holder ends it; it may outlive the event.
TEST_F(Scheduling, ASubscriptionEndsWithItsHolder) {
    Event<> event;
    int calls = 0;
    {
        const Subscription scoped = event.subscribe([&] { ++calls; });
        EXPECT_TRUE(scoped);
        event.raise();
    }
    event.raise();
    EXPECT_EQ(calls, 1) << "gone with its scope";
    EXPECT_FALSE(event.hasSubscribers());

    Subscription first = event.subscribe([&] { ++calls; });
    Subscription holder = std::move(first);
    first.reset();
    event.raise();
    EXPECT_EQ(calls, 2) << "the moved-from one no longer ends it";
    // Had the old handler stayed, the next raise would give 13 instead of 12.
    holder = event.subscribe([&] { calls += 10; });
    event.raise();
    EXPECT_EQ(calls, 12) << "a new subscription in its place ends the old one";
    EXPECT_EQ(event.subscriberCount(), 1u);

    Subscription outliving;
    {
        Event<> shortLived;
        outliving = shortLived.subscribe([&] { ++calls; });
    }
    EXPECT_FALSE(outliving) << "its event is gone";
    // Resetting after the event has been destroyed must do no harm.
    outliving.reset();
}

TEST_F(Scheduling, SceneLoadsByNameIndexAndAliasAtTheNextFrame) {
    runtime.loadScene(1);
    EXPECT_EQ(runtime.activeScene()->name(), "First") << "a load waits for the next frame";
    runtime.frame(kFrame);
    EXPECT_EQ(runtime.activeScene()->name(), "Second");
    runtime.loadScene("first-alias");
    runtime.frame(kFrame);
    EXPECT_EQ(runtime.activeScene()->name(), "First");
    // A Ref turns false once its object is destroyed, which proves that the "Host" found after the
    // reload is a new object.
    Ref<Object> before(runtime.find("Host"));
    runtime.reloadScene();
    runtime.frame(kFrame);
    EXPECT_EQ(runtime.activeScene()->name(), "First");
    EXPECT_NE(runtime.find("Host"), nullptr);
    EXPECT_FALSE(before) << "a reload builds the scene anew";
    // An unknown name does not throw: the current scene stays and the log gets a line.
    runtime.loadScene("Nowhere");
    runtime.frame(kFrame);
    EXPECT_EQ(runtime.activeScene()->name(), "First");
    EXPECT_EQ(runtime.log().all().back(), "Scene 'Nowhere' couldn't be loaded because it is not registered.");
}

TEST_F(Scheduling, AsyncLoadReportsProgressAndHoldsActivation) {
    // Progress climbs in three steps, 0.3, 0.6 and 0.9, then stays at 0.9 for as long as
    // activation is held back. Once it is allowed, a single frame completes the load and switches
    // the scene.
    runtime.asyncLoadFrames = 3;
    auto load = runtime.loadSceneAsync("Second");
    ASSERT_TRUE(load);
    load->allowSceneActivation = false;
    std::vector<float> progress;
    for (int i = 0; i < 6; ++i) {
        runtime.frame(kFrame);
        progress.push_back(load->progress());
    }
    EXPECT_EQ(runtime.activeScene()->name(), "First");
    EXPECT_FALSE(load->isDone());
    EXPECT_NEAR(progress[0], 0.3f, 1e-5);
    EXPECT_NEAR(progress[2], 0.9f, 1e-5);
    EXPECT_NEAR(progress[5], 0.9f, 1e-5);
    load->allowSceneActivation = true;
    runtime.frame(kFrame);
    EXPECT_TRUE(load->isDone());
    EXPECT_EQ(load->progress(), 1.0f);
    EXPECT_EQ(runtime.activeScene()->name(), "Second");
}

}  // namespace
}  // namespace busrun::testing
