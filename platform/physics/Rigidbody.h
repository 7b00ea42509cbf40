#pragma once
// A moving body. Dynamic bodies are moved by the physics world and write
// their pose back to their object after every step; kinematic bodies follow
// their object (whatever moves it) and push what they touch. A body that is
// made kinematic, or disabled, stops at once; made dynamic or enabled
// again, it starts from rest.

#include "platform/Reflect.h"

class btRigidBody;

namespace busrun {

class PhysicsWorld;
struct BodySlot;

class Rigidbody : public Behaviour<Rigidbody> {
public:
    static constexpr const char* kClassName = "Rigidbody";

    float mass = 1;
    bool useGravity = true;
    float linearDamping = 0.05f;
    float angularDamping = 0.2f;
    // Where the mass sits, in the object's local space: a bus keeps it low.
    Vec3 centerOfMass{};

    bool isKinematic() const { return kinematic_; }
    void setKinematic(bool kinematic);

    Vec3 velocity() const;
    void setVelocity(Vec3 v);
    Vec3 angularVelocity() const;
    void setAngularVelocity(Vec3 v);
    // Moves the body now, as if placed there (velocity is kept).
    void teleport(Vec3 position, Quat rotation);

    // The Bullet body while the component is enabled in a live scene, for
    // the vehicle layer; nullptr otherwise.
    btRigidBody* body() const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    static void describe(Describe<Rigidbody>& d);

private:
    friend class PhysicsWorld;
    bool kinematic_ = false;
    BodySlot* slot_ = nullptr;
};

}  // namespace busrun
