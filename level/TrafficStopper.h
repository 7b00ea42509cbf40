#pragma once
// What the traffic-car stoppers (trigger, BackTrigger) do to a car in their
// volume: a held car stands still on its path with its wheels still, and a
// released one drives on. Contacts of anything but a traffic car are left
// alone.

namespace busrun {

class Collider;
class Object;

// The traffic car a collider belongs to, or nullptr for anything else.
Object* trafficCarOf(Collider& other);

void holdTrafficCar(Collider& other);
void releaseTrafficCar(Collider& other);

}  // namespace busrun
