#pragma once
// Holds a traffic car on its path while it is in this volume (on the bus or
// by the road), so that traffic does not drive into the bus.

#include "platform/Reflect.h"

namespace busrun {

class trigger : public Behaviour<trigger> {
public:
    static constexpr const char* kClassName = "trigger";

    void onTriggerEnter(Collider& other) override;
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    static void describe(Describe<trigger>&) {}
};

}  // namespace busrun
