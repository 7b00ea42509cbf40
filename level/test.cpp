#include "level/test.h"

#include "level/GameManagerU.h"
#include "platform/AnimationPlayer.h"
#include "platform/Runtime.h"

namespace busrun {

namespace {
constexpr const char* kIdleClip = "idle";
constexpr const char* kWalkClip = "walk";
constexpr float kWalkFadeSeconds = 0.3f;  // a short blend from the idle pose into the walk
constexpr float kWalkSpeed = 1;  // units per second of game time
constexpr double kWalkDelay = 2;
constexpr const char* kWalkCall = "Playthis";
}  // namespace

AnimationPlayer* test::player() const { return object().get<AnimationPlayer>(); }

void test::start() {
    if (AnimationPlayer* p = player()) p->play(kIdleClip);
}

void test::update() {
    // The flag stays set until the first step runs, so every frame of those
    // 2 seconds schedules one step: the walk lasts about as long as the wait.
    if (GameManagerU::femaleTalkingBool) invoke(kWalkCall, kWalkDelay);
}

void test::Playthis() {
    if (AnimationPlayer* p = player()) p->crossFade(kWalkClip, kWalkFadeSeconds);
    if (const Object* target = des.get()) {
        const Vec3 goal = target->transform().position();
        transform().lookAt(goal);
        transform().setPosition(moveTowards(transform().position(), goal, kWalkSpeed * runtime().time().deltaTime));
    }
    GameManagerU::femaleTalkingBool = false;
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(test)
