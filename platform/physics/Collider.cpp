/*
 * Ties a collider's life to the physics world: enabling registers it, disabling or destroying
 * removes it, and field or shape changes are passed on only while it holds a slot.
 */
#include "platform/physics/Collider.h"

#include "platform/Object.h"
#include "platform/Runtime.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace busrun {

Rigidbody* Collider::attachedRigidbody() const {
    // Starts at the collider's own object, so the nearest body upwards wins.
    for (Object* o = &object(); o; o = o->parent())
        if (auto* rb = o->get<Rigidbody>()) return rb;
    return nullptr;
}

void Collider::onEnable() { runtime().physics().addCollider(*this); }
void Collider::onDisable() {
    if (runtime().hasPhysics()) runtime().physics().removeCollider(*this);
}
// After an earlier onDisable() the slot is already null, and the world ignores the second removal.
void Collider::onDestroy() { onDisable(); }

void Collider::fieldWritten() {
    if (slot_) runtime().physics().watchCollider(*this);
}

void Collider::shapeChanged() {
    if (slot_) runtime().physics().replaceCollider(*this);
}

void Collider::describe(Describe<Collider>& d) {
    d.field("kind", &Collider::kind).field("size", &Collider::size).field("center", &Collider::center)
     .field("radius", &Collider::radius).field("isTrigger", &Collider::isTrigger).field("friction", &Collider::friction);
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(Collider)
