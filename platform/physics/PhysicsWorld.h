#pragma once
// The physics world of a runtime, on Bullet. It steps at the runtime's fixed
// step in game time, right after the components' fixedUpdate(). After each
// step it tells triggers what entered, stayed in and left them: the calls
// onTriggerEnter/Stay/Exit reach every component on both objects (the
// trigger's and the other collider's), each with the other side's collider.
// Triggers notice colliders that move with a Rigidbody (dynamic or
// kinematic), never static ones or other triggers.

#include <functional>
#include <memory>
#include <optional>

#include "platform/Math.h"

class btDiscreteDynamicsWorld;
class btCollisionObject;
class btRigidBody;

namespace busrun {

class Collider;
class Rigidbody;
class Runtime;

struct RaycastHit {
    Vec3 point;
    Vec3 normal;
    float distance = 0;
    Collider* collider = nullptr;
};

class PhysicsWorld {
public:
    explicit PhysicsWorld(Runtime& runtime);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void step(float seconds);

    Vec3 gravity() const;
    void setGravity(Vec3 g);

    // The first solid collider on the segment; triggers are passed through.
    std::optional<RaycastHit> raycast(Vec3 from, Vec3 to) const;

    // The collider a Bullet object stands for, or nullptr (for the vehicle
    // layer's wheel rays).
    static Collider* colliderOf(const btCollisionObject* object);
    static bool isTrigger(const btCollisionObject* object);

    btDiscreteDynamicsWorld& dynamicsWorld();
    // Vehicle controllers and other actions that step with the world.
    void addStepListener(const void* owner, std::function<void(float)> beforeStep);
    void removeStepListener(const void* owner);

    // Called when the active scene changes: a world left empty forgets the
    // order its broadphase and solver grew from what came before, so a scene
    // plays the same whatever was played before it.
    void startAfresh();

    std::size_t bodyCount() const;
    std::size_t colliderCount() const;

private:
    // What colliders and bodies ask of the world while they are enabled.
    friend class Collider;
    friend class Rigidbody;
    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    // Its fields are compared with its shape at the next step.
    void watchCollider(Collider& collider);
    // Makes the collider's shape and pose again from its object.
    void replaceCollider(Collider& collider);
    void addBody(Rigidbody& rigidbody);
    void removeBody(Rigidbody& rigidbody);
    // After the body was made kinematic or dynamic.
    void motionTypeChanged(Rigidbody& rigidbody);
    // The Bullet body, made again first if its colliders have changed.
    btRigidBody* bulletBody(const Rigidbody& rigidbody);
    // Puts the body where its object now is.
    void placeBody(Rigidbody& rigidbody);

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace busrun
