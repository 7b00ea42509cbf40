/*
 * Passes a component's physical state on to the body the physics world holds for it. Velocities
 * live in that body and nothing here caches them, so without a slot, or while kinematic, reads
 * give zero and writes are dropped.
 */
#include "platform/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include "platform/Object.h"
#include "platform/Runtime.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorld.h"

namespace busrun {

void Rigidbody::onEnable() { runtime().physics().addBody(*this); }
void Rigidbody::onDisable() {
    // onDestroy comes through here too, so a body disabled first and then destroyed reaches
    // removeBody twice.
    if (runtime().hasPhysics()) runtime().physics().removeBody(*this);
}
void Rigidbody::onDestroy() { onDisable(); }

void Rigidbody::setKinematic(bool kinematic) {
    if (kinematic == kinematic_) return;
    kinematic_ = kinematic;
    if (slot_) runtime().physics().motionTypeChanged(*this);
}

btRigidBody* Rigidbody::body() const {
    if (!slot_) return nullptr;
    return runtime().physics().bulletBody(*this);
}

Vec3 Rigidbody::velocity() const {
    const btRigidBody* b = body();
    return b && !kinematic_ ? vec(b->getLinearVelocity()) : Vec3{};
}

void Rigidbody::setVelocity(Vec3 v) {
    if (btRigidBody* b = body(); b && !kinematic_) {
        b->setLinearVelocity(bt(v));
        // Bullet does not move a sleeping body, so without this a new velocity would show no
        // effect until something else woke it.
        b->activate(true);
    }
}

Vec3 Rigidbody::angularVelocity() const {
    const btRigidBody* b = body();
    return b && !kinematic_ ? vec(b->getAngularVelocity()) : Vec3{};
}

void Rigidbody::setAngularVelocity(Vec3 v) {
    if (btRigidBody* b = body(); b && !kinematic_) {
        b->setAngularVelocity(bt(v));
        b->activate(true);
    }
}

void Rigidbody::teleport(Vec3 position, Quat rotation) {
    // The object gets its new pose first: placeBody is handed only the component, not the pose.
    object().transform().setPosition(position);
    object().transform().setRotation(rotation);
    if (slot_) runtime().physics().placeBody(*this);
}

void Rigidbody::describe(Describe<Rigidbody>& d) {
    d.field("mass", &Rigidbody::mass).field("useGravity", &Rigidbody::useGravity)
     .field("centerOfMass", &Rigidbody::centerOfMass)
     .property("isKinematic", &Rigidbody::isKinematic).operation("setKinematic", &Rigidbody::setKinematic)
     .property("velocity", &Rigidbody::velocity).operation("setVelocity", &Rigidbody::setVelocity);
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(Rigidbody)
