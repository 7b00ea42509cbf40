/*
 * Finds the car behind a collider and stops or restarts it. Either the collider's object or the
 * whole car may carry the traffic tag, so contact through an untagged part of a tagged car still
 * counts. Holding and releasing mirror each other: the path follower pauses or resumes, and the
 * wheel spinners throughout the car go off or on.
 */
#include "level/TrafficStopper.h"

#include "level/WheelRotation.h"
#include "platform/Object.h"
#include "platform/PathFollower.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "state/GameNames.h"

namespace busrun {

namespace {


// The whole car: the body the collider moves with, or the collider's own
// object for a car without one.
Object& carOf(Collider& other) {
    Rigidbody* body = other.attachedRigidbody();
    return body ? body->object() : other.object();
}

bool isTrafficCar(Collider& other) {
    return other.object().compareTag(names::TrafficCarTag) || carOf(other).compareTag(names::TrafficCarTag);
}

// The follower may sit on the collider's own object or on the car's; the collider's own is taken
// first.
PathFollower* followerOf(Collider& other) {
    if (auto* own = other.object().get<PathFollower>()) return own;
    return carOf(other).get<PathFollower>();
}

// Works down the tree, a part's own components before its children, so wheels at any depth are
// reached.
void enableWheels(Object& part, bool enabled) {
    for (auto& c : part.components())
        if (auto* wheel = dynamic_cast<WheelRotation*>(c.get())) wheel->setEnabled(enabled);
    for (std::size_t i = 0; i < part.childCount(); ++i) enableWheels(*part.child(i), enabled);
}

}  // namespace

// Returns the whole car even when only the collider's object has the tag, so parts that share a
// body give the same object.
Object* trafficCarOf(Collider& other) { return isTrafficCar(other) ? &carOf(other) : nullptr; }

void holdTrafficCar(Collider& other) {
    if (!isTrafficCar(other)) return;
    if (PathFollower* follower = followerOf(other)) follower->pause();
    enableWheels(carOf(other), false);
}

void releaseTrafficCar(Collider& other) {
    if (!isTrafficCar(other)) return;
    if (PathFollower* follower = followerOf(other)) follower->resume();
    enableWheels(carOf(other), true);
}

}  // namespace busrun
