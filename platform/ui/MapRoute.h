#pragma once
// A route drawn over what the map camera on the same object shows: a line
// through its points and a dot on each of its marks (world positions).

#include <vector>

#include "platform/Color.h"
#include "platform/Math.h"
#include "platform/Reflect.h"

namespace busrun {

class MapRoute : public Behaviour<MapRoute> {
public:
    static constexpr const char* kClassName = "MapRoute";
    std::vector<Vec3> points;
    std::vector<Vec3> marks;
    Color lineColor{0.15f, 0.6f, 1.0f, 0.95f};
    Color markColor{1.0f, 0.82f, 0.2f, 1.0f};

    static void describe(Describe<MapRoute>& d) {
        d.field("points", &MapRoute::points).field("marks", &MapRoute::marks)
         .field("lineColor", &MapRoute::lineColor).field("markColor", &MapRoute::markColor);
    }
};

}  // namespace busrun
