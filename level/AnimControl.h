#pragma once
// Opens and closes an animated part (a door, a barrier) through its
// animator's "reverseAnim" flag: a press plays it forward, and it plays back
// by itself 3 seconds of real time later.

#include "platform/Animator.h"
#include "platform/Reflect.h"

namespace busrun {

class AnimControl : public Behaviour<AnimControl> {
public:
    static constexpr const char* kClassName = "AnimControl";

    Ref<Animator> anim;
    int temp = 0;       // presses since a cycle last closed by itself
    bool abcd = false;  // a cycle runs

    void AnimPLay();
    void SetReverse();
    void DisAbleAnim();

    void start() override;

    static void describe(Describe<AnimControl>& d);

private:
    Routine cycle();
    bool reverseAnim() const;
    void setReverseAnim(bool value);
};

}  // namespace busrun
