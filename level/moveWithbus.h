#pragma once
// An object that keeps above or below the bus and turns with it, at its own
// height and tilt.

#include "platform/Reflect.h"

namespace busrun {

class moveWithbus : public Behaviour<moveWithbus> {
public:
    static constexpr const char* kClassName = "moveWithbus";
    Ref<Object> bus;

    void start() override;
    void update() override;
    void findBus();

    static void describe(Describe<moveWithbus>& d) {
        d.field("bus", &moveWithbus::bus).operation("findBus", &moveWithbus::findBus);
    }
};

}  // namespace busrun
