#pragma once
// The camera button of the driving screen and the button that frees a bus
// held still.

#include "platform/Reflect.h"

namespace busrun {

class SwithCamras : public Behaviour<SwithCamras> {
public:
    static constexpr const char* kClassName = "SwithCamras";
    Ref<Object> current_car;

    void switch_Camera();
    void AgainTrue();
    void findBus();

    void start() override;

    static void describe(Describe<SwithCamras>& d) {
        d.field("current_car", &SwithCamras::current_car)
         .operation("switch_Camera", &SwithCamras::switch_Camera)
         .operation("AgainTrue", &SwithCamras::AgainTrue)
         .operation("findBus", &SwithCamras::findBus);
    }
};

}  // namespace busrun
