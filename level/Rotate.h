#pragma once
// A slow turntable spin: the object's heading turns at a steady rate of
// game time from the angles it started with.

#include "platform/Reflect.h"

namespace busrun {

class Rotate : public Behaviour<Rotate> {
public:
    static constexpr const char* kClassName = "Rotate";

    Vec3 angle;  // Euler degrees

    void start() override;
    void update() override;

    static void describe(Describe<Rotate>& d) { d.field("angle", &Rotate::angle); }
};

}  // namespace busrun
