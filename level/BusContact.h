#pragma once
// The bus among the level's colliders: whether a collider belongs to it,
// and holding it still at a stop.

#include "level/BusSounds.h"
#include "platform/Object.h"
#include "platform/Runtime.h"
#include "platform/Tags.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleLooks.h"

namespace busrun::level {

inline constexpr const char* kPlayerTag = tags::Player;

// The object a collider stands for: its body's object when it moves with one.
inline const Object& ownerOf(const Collider& c) {
    const Rigidbody* body = c.attachedRigidbody();
    return body ? body->object() : c.object();
}

inline bool hasTag(const Collider& c, const char* tag) {
    return c.object().compareTag(tag) || ownerOf(c).compareTag(tag);
}

// Holds the bus still at a stop (true) or lets it drive again (false):
// its doors open or close, with their hiss.
inline void holdBus(Runtime& runtime, bool hold) {
    Object* bus = runtime.findWithTag(kPlayerTag);
    if (auto* body = bus ? bus->get<Rigidbody>() : nullptr) body->setKinematic(hold);
    if (auto* sounds = bus ? bus->get<BusSounds>() : nullptr) sounds->doorsMove();
}

// Seconds before a held bus is let go that its doors start to shut, so
// they are shut when it moves off.
inline constexpr double kDoorsShutAhead = 1;

// Opens (true) or shuts the bus's doors.
inline void openDoors(Runtime& runtime, bool open) {
    Object* bus = runtime.findWithTag(kPlayerTag);
    if (auto* looks = bus ? bus->get<VehicleLooks>() : nullptr) looks->doorsOpen = open;
}

}  // namespace busrun::level
