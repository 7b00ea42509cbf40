/*
 * Answers questions about a level's route: the speed limit on a stretch, the distance to a point,
 * and which route is being driven. Everything is worked out from the public lists on each call,
 * with nothing cached.
 */
#include "level/LevelRoute.h"

#include <algorithm>

#include "platform/Runtime.h"

namespace busrun {

float LevelRoute::speedLimitKmh(int segment) const {
    float limit = kTownLimitKmh;
    // The shorter list sets the count, so a start without a limit is ignored.
    const std::size_t count = std::min(limitFrom.size(), limitKmh.size());
    // The last start at or before the segment wins, so limitFrom must ascend. With starts 0, 4, 9
    // and limits 50, 80, 30, segment 5 gives 80.
    for (std::size_t i = 0; i < count; ++i)
        if (limitFrom[i] <= segment) limit = limitKmh[i];
    return limit;
}

float LevelRoute::distanceTo(int index) const {
    // An index past the end gives the full length; an empty route, or an index of 0 or less, gives
    // 0.
    const int last = std::min(index, static_cast<int>(points.size()) - 1);
    float metres = 0;
    for (int i = 1; i <= last; ++i) metres += distance(points[static_cast<std::size_t>(i - 1)], points[static_cast<std::size_t>(i)]);
    return metres;
}

float LevelRoute::length() const { return distanceTo(static_cast<int>(points.size()) - 1); }

bool LevelRoute::inUse() const { return object().activeInHierarchy() && !stops.empty(); }

LevelRoute* LevelRoute::current(Runtime& runtime) {
    for (Component* c : runtime.componentsOfClass(kClassName)) {
        auto* route = dynamic_cast<LevelRoute*>(c);
        if (route && route->inUse()) return route;
    }
    return nullptr;
}

void LevelRoute::describe(Describe<LevelRoute>& d) {
    d.field("points", &LevelRoute::points)
     .field("stopIndices", &LevelRoute::stopIndices)
     .field("stops", &LevelRoute::stops)
     .field("limitFrom", &LevelRoute::limitFrom)
     .field("limitKmh", &LevelRoute::limitKmh)
     .field("pumpIndices", &LevelRoute::pumpIndices)
     .property("length", &LevelRoute::length)
     .property("stopCount", &LevelRoute::stopCount)
     .operation("speedLimitKmh", &LevelRoute::speedLimitKmh)
     .operation("distanceTo", &LevelRoute::distanceTo);
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(LevelRoute)
