/*
 * Plays an animator forward on a press and back after a wait, one flag on the animator holding the
 * direction. abcd turns presses away while a cycle runs, until SetReverse() clears it. temp
 * outlives a close by hand and so changes what the next press does.
 */
#include "level/AnimControl.h"

#include "platform/Runtime.h"
#include "state/GameNames.h"

namespace busrun {

namespace {
constexpr const char* kPlayLogLine = "OpenAnim";
constexpr double kCycleRealSeconds = 3;
}  // namespace

void AnimControl::start() {
    anim = Ref<Animator>(object().get<Animator>());
    DisAbleAnim();
}

void AnimControl::AnimPLay() {
    runtime().log().line(kPlayLogLine);
    if (abcd) return;
    ++temp;
    if (Animator* a = anim.get()) a->setEnabled(true);
    setReverseAnim(false);
    startRoutine(cycle());
    // A press after a close by hand (temp above 1) plays straight back.
    if (!reverseAnim() && temp > 1) {
        temp = 0;
        SetReverse();
    }
}

Routine AnimControl::cycle() {
    abcd = true;
    co_await WaitRealSeconds{kCycleRealSeconds};
    // Closed by hand during the wait: SetReverse() has already cleared abcd, and temp keeps its 1,
    // so the next press counts to 2 and plays straight back.
    if (reverseAnim()) co_return;
    SetReverse();
    temp = 0;
}

void AnimControl::SetReverse() {
    setReverseAnim(true);
    abcd = false;
}

void AnimControl::DisAbleAnim() {
    if (Animator* a = anim.get()) a->setEnabled(false);
}

bool AnimControl::reverseAnim() const {
    const Animator* a = anim.get();
    // False without an animator, so cycle() still goes on to SetReverse() and abcd is cleared.
    return a && a->getBool(names::ReverseAnimFlag);
}

void AnimControl::setReverseAnim(bool value) {
    if (Animator* a = anim.get()) a->setBool(names::ReverseAnimFlag, value);
}

void AnimControl::describe(Describe<AnimControl>& d) {
    d.field("anim", &AnimControl::anim)
     .field("temp", &AnimControl::temp)
     .field("abcd", &AnimControl::abcd)
     .operation("AnimPLay", &AnimControl::AnimPLay)
     .operation("SetReverse", &AnimControl::SetReverse)
     .operation("DisAbleAnim", &AnimControl::DisAbleAnim);
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(AnimControl)
