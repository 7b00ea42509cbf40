#pragma once
// The way a level is meant to be driven: from the bus's start, along the
// roads and through the level's stops in order, with the speed suggested
// for each stretch of road. One sits on each level's layout group; the
// positions are world positions.

#include <vector>

#include "platform/Reflect.h"

namespace busrun {

class Runtime;

class LevelRoute : public Behaviour<LevelRoute> {
public:
    static constexpr const char* kClassName = "LevelRoute";
    // What a town street allows where the level suggests nothing else.
    static constexpr float kTownLimitKmh = 50;

    std::vector<Vec3> points;
    // The stops in the order they are met: the route point each stands on
    // and its volume. The last one is the final stop where the level has one.
    std::vector<int> stopIndices;
    std::vector<Ref<Object>> stops;
    // Speed limits: limitKmh[i] holds from route point limitFrom[i] on, up
    // to the next limit's start.
    std::vector<int> limitFrom;
    std::vector<float> limitKmh;
    // The refuel points on the way, by route point, in route order.
    std::vector<int> pumpIndices;

    // The limit on the stretch that begins at route point `segment`.
    float speedLimitKmh(int segment) const;
    // Metres along the route from its start to route point `index`.
    float distanceTo(int index) const;
    float length() const;
    int stopCount() const { return static_cast<int>(stopIndices.size()); }
    // Whether this is the route being driven: on, and with stops.
    bool inUse() const;
    // The route being driven now, if any (a search of the scenes).
    static LevelRoute* current(Runtime& runtime);

    static void describe(Describe<LevelRoute>& d);
};

}  // namespace busrun
