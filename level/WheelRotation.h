#pragma once
// Spins a wheel of a traffic car about its own x axis by a fixed angle every
// frame, set once from how long the first frame took.

#include "platform/Reflect.h"

namespace busrun {

class WheelRotation : public Behaviour<WheelRotation> {
public:
    static constexpr const char* kClassName = "WheelRotation";

    float speed = 0;

    void start() override;
    void update() override;

    static void describe(Describe<WheelRotation>& d) { d.field("speed", &WheelRotation::speed); }

private:
    // The turn of one frame, worked out again only when speed changes.
    Quat turn_;
    float turnSpeed_ = 0;
    bool turnKnown_ = false;
};

}  // namespace busrun
