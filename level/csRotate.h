#pragma once
// A spinner that turns its object by fixed angles every frame, however long
// the frame, about its own axes.

#include "platform/Reflect.h"

namespace busrun {

class csRotate : public Behaviour<csRotate> {
public:
    static constexpr const char* kClassName = "csRotate";

    // Degrees per frame.
    float XRotateSpeed = 0;
    float YRotateSpeed = 0;
    float ZRotateSpeed = 0;

    void update() override;

    static void describe(Describe<csRotate>& d) {
        d.field("XRotateSpeed", &csRotate::XRotateSpeed)
         .field("YRotateSpeed", &csRotate::YRotateSpeed)
         .field("ZRotateSpeed", &csRotate::ZRotateSpeed);
    }
};

}  // namespace busrun
