// Road events that no level lays out yet: the toll plazas open the barrier
// the bus's road-event component names, 0.1 s after the bus drives in.

#include <gtest/gtest.h>

#include <string>

#include "GameSession.h"
#include "level/PassengerTrigger.h"
#include "platform/Animator.h"
#include "platform/Scene.h"
#include "platform/physics/Collider.h"

namespace busrun {
namespace {

struct TollCase {
    const char* tag;
    // A pointer to member lets one test body serve both plazas by picking the reference that
    // belongs to the tag.
    Ref<Object> PassengerTrigger::*barrier;
};

class TollPlazas : public testing::TestWithParam<TollCase> {};

TEST_P(TollPlazas, OpenTheirOwnBarrierATenthOfASecondAfterTheBus) {
    testkit::GameSession game;
    game.run("play 2");
    game.frames(2);
    Scene& scene = *game.runtime().activeScene();
    PassengerTrigger& events = *PassengerTrigger::instance;
    Animator* barriers[2];
    const char* names[] = {"Barrier1", "Barrier2"};
    for (int i = 0; i < 2; ++i) {
        barriers[i] = &scene.create(names[i]).add<Animator>();
        // Opening a barrier shows as its animator being enabled, so both must start disabled for
        // the checks below to mean anything.
        barriers[i]->setEnabled(false);
    }
    events.TollPlaza = Ref<Object>(barriers[0]->object());
    events.TollPlaza2 = Ref<Object>(barriers[1]->object());
    Animator& mine = *(events.*GetParam().barrier)->get<Animator>();
    // The barrier of the other plaza is watched too, so two tags wired to the same barrier would
    // fail.
    Animator& other = &mine == barriers[0] ? *barriers[1] : *barriers[0];

    Object& gate = scene.create("Gate");
    gate.setTag(GetParam().tag);
    // The gate is set down on the bus itself, so the trigger is entered without any driving.
    gate.transform().setPosition(events.object().transform().position());
    auto& volume = gate.add<Collider>();
    volume.isTrigger = true;
    volume.size = {10, 6, 3};
    volume.center = {0, 3, 0};

    // The two waits straddle the 0.1 s delay: at 0.05 s the barrier must still be shut, and at 0.2
    // s in all it must be open.
    game.seconds(0.05);
    EXPECT_FALSE(mine.enabled());
    game.seconds(0.15);
    EXPECT_TRUE(mine.enabled());
    EXPECT_FALSE(other.enabled());
}

INSTANTIATE_TEST_SUITE_P(RoadEvents, TollPlazas,
                         testing::Values(TollCase{"tollplaza", &PassengerTrigger::TollPlaza},
                                         TollCase{"tollplaza2", &PassengerTrigger::TollPlaza2}));

}  // namespace
}  // namespace busrun
