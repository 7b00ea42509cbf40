#pragma once
// The barrier arm of a toll plaza. While its level is on it is the barrier
// that the bus's road events open (the plaza's "tollplaza" or "tollplaza2"
// volume before it); opening enables its Animator, and then the arm's
// solid box, which blocked the lane until then, makes way at once and the
// arm swings up. The arm reaches from its pivot along the barrier's -x, so
// raising it turns it the negative way about z; with a Tween it takes
// kSwingSeconds, else it is up at once.

#include "platform/Reflect.h"

namespace busrun {

class TollBarrier : public Behaviour<TollBarrier> {
public:
    static constexpr const char* kClassName = "TollBarrier";
    static constexpr float kRaisedDegrees = 80;
    static constexpr float kSwingSeconds = 1.5f;

    bool second = false;  // opened by "tollplaza2" rather than "tollplaza"
    bool open = false;
    Ref<Object> arm;      // holds the solid box

    void update() override;

    static void describe(Describe<TollBarrier>& d);
};

}  // namespace busrun
