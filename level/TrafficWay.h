#pragma once
// A car's way through a junction: a trigger volume over the junction and
// the lanes that cross it, which knows whether the bus or a traffic car is
// in it. GiveWay holds cars back while it is taken.

#include <vector>

#include "platform/Reflect.h"

namespace busrun {

class TrafficWay : public Behaviour<TrafficWay> {
public:
    static constexpr const char* kClassName = "TrafficWay";

    // Whether the bus or a traffic car other than `except` is in the volume.
    bool takenBesides(const Object* except) const;

    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
    void onDisable() override;

    static void describe(Describe<TrafficWay>& d);

private:
    bool taken() const { return takenBesides(nullptr); }

    std::vector<Ref<Collider>> inside_;  // the parts of the bus and of cars in the volume
};

}  // namespace busrun
