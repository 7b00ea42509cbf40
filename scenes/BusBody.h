#pragma once
// The modelled body of a bus: a box body with rounded corners and a paler
// roof, the windscreen and the side windows between their pillars, the
// doors, the lamps front and back, wheels with rims and, inside, the
// driver's dashboard and steering wheel. Everything stands in the bus's
// own frame (+z forward, +x right, y up from the road).

#include <vector>

#include "platform/Color.h"
#include "platform/Math.h"

namespace busrun {

class Object;

namespace scenes {

struct BusFrame {
    float length = 12;
    float width = 2.5f;
    float height = 2.6f;      // of the body, from its bottom
    float bottom = 0.35f;     // above the road
    int decks = 1;
    Color paint;
};

// The moving and lit parts, for the vehicle and its looks to drive.
struct BusParts {
    std::vector<Object*> wheels;  // in the order of the wheel places given
    std::vector<Object*> brakeLights, reversingLights, leftIndicators, rightIndicators;
    std::vector<Object*> doorLeaves;
    Object* steeringWheel = nullptr;
};

BusParts buildBusBody(Object& bus, const BusFrame& frame, const std::vector<Vec3>& wheelPlaces);

}  // namespace scenes
}  // namespace busrun
