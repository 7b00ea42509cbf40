#pragma once
// The second traffic-car stopper volume, placed elsewhere on the bus or the
// route; it holds cars exactly as trigger does.

#include "platform/Reflect.h"

namespace busrun {

class BackTrigger : public Behaviour<BackTrigger> {
public:
    static constexpr const char* kClassName = "BackTrigger";

    void onTriggerEnter(Collider& other) override;
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    static void describe(Describe<BackTrigger>&) {}
};

}  // namespace busrun
