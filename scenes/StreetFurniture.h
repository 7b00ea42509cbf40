#pragma once
// The street furniture the level content puts up beside its stops and
// road events, made of simple shapes. Each faces along its parent's +z,
// the way the bus drives, with the road on its parent's -x side unless
// said otherwise.
//
//   buildShelter     "Shelter": "Roof", the glass "Back" and "Sides",
//                    corner "Posts", a "Bench" and the stop's "Flag"
//   buildPumps       "Pumps": an "Island" with two pumps ("Pump1",
//                    "Pump2": body, display, hose and nozzle) under a
//                    "Canopy"
//   buildTollBooth   "Booth": a base, the cabin with its window band
//                    facing the road, a roof and the "TOLL" board's
//                    stripes

#include "platform/Color.h"
#include "platform/Math.h"

namespace busrun {

class Object;

namespace scenes {

// A shelter of `size` (x deep, y high, z long) whose centre stands on the
// parent's origin; its open side faces -x.
Object& buildShelter(Object& parent, Vec3 size, Color frame);

// A refuel point's pumps on the pavement: each pump's body is `body`
// (x deep, y high, z wide) with its head `head` on top, in `color`.
Object& buildPumps(Object& parent, Vec3 body, Vec3 head, Color color);

// A toll booth of `size` standing on the parent's origin, its window band
// facing the road on the -x side.
Object& buildTollBooth(Object& parent, Vec3 size, Color color);

}  // namespace scenes
}  // namespace busrun
