#pragma once
// The barrier arm of a toll plaza. While its level is on it is the barrier
// that the bus's road events open (the plaza's "tollplaza" or "tollplaza2"
// volume before it); opening enables its Animator, and then the arm swings
// up out of the bus's way. Until then the arm's solid box blocks the lane.

#include "platform/Reflect.h"

namespace busrun {

class TollBarrier : public Behaviour<TollBarrier> {
public:
    static constexpr const char* kClassName = "TollBarrier";
    static constexpr float kRaisedDegrees = 80;

    bool second = false;  // opened by "tollplaza2" rather than "tollplaza"
    bool open = false;
    Ref<Object> arm;      // holds the solid box

    void update() override;

    static void describe(Describe<TollBarrier>& d);
};

}  // namespace busrun
