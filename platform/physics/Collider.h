#pragma once
// A collider gives its object a solid shape (or, as a trigger, a volume that
// reports what enters, stays in and leaves it). Colliders on an object with
// a Rigidbody, or below one, move with that body; the others are static.
// Shapes are in the object's local space and follow its scale.

#include "platform/Reflect.h"

namespace busrun {

class PhysicsWorld;
class Rigidbody;
struct ColliderSlot;

class Collider : public Behaviour<Collider> {
public:
    static constexpr const char* kClassName = "Collider";
    enum class Kind {
        Box = 0,     // size: full extents
        Ground = 1,  // a flat slab of size.x by size.z whose top is at local y = 0
        Sphere = 2,  // radius
    };

    Kind kind = Kind::Box;
    Vec3 size{1, 1, 1};
    Vec3 center{};
    float radius = 0.5f;
    bool isTrigger = false;
    float friction = 0.8f;

    // The body this collider moves with, if any.
    Rigidbody* attachedRigidbody() const;

    // Call after moving a static collider or scaling any collider's object,
    // or after changing the fields above once the collider has been through
    // a physics step; triggers and bodies follow their object every physics
    // step by themselves. Fields set as the collider is made (before the
    // next step) or written by name are noticed at the next step.
    void shapeChanged();

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void fieldWritten() override;

    static void describe(Describe<Collider>& d);

private:
    friend class PhysicsWorld;
    ColliderSlot* slot_ = nullptr;  // the world's record while registered
};

}  // namespace busrun
