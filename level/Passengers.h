#pragma once
// A waiting passenger who, once enabled, walks straight to the bus door.

#include "platform/Reflect.h"

namespace busrun {

class Passengers : public Behaviour<Passengers> {
public:
    static constexpr const char* kClassName = "Passengers";
    static constexpr float kWalkSpeed = 1;  // metres a second
    // The passenger who started walking last.
    static inline Ref<Passengers> instance;

    Ref<Object> des;

    // Walking: the stop has let the passengers go to the bus.
    bool walking() const { return enabled(); }

    void start() override;
    void update() override;
    void onDestroy() override;

    static void describe(Describe<Passengers>& d);
};

}  // namespace busrun
