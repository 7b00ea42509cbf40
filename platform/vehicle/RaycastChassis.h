#pragma once
// A rigid body carried on raycast wheels (Bullet's raycast vehicle), tuned
// for a heavy road vehicle: stiff, well damped suspension whose force limit
// follows the body's mass, tyre grip that lets a bus slide long before it
// could tip, and side forces applied low (roll influence). The frontmost
// axle steers; the others drive (a vehicle with one axle only both steers
// and drives with it).
//
// The chassis acts in the world's steps while it is not parked; park it
// while its body is kinematic, when wheel forces mean nothing.

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/Math.h"

class btDynamicsWorld;
class btRaycastVehicle;
class btRigidBody;

namespace busrun {

class WheelRaycaster;

struct WheelPose {
    Vec3 position;
    Quat rotation;  // x along the axle, turning with steering and rolling
};

class RaycastChassis {
public:
    // wheelCentres: in the body's own frame (about its centre of mass), with
    // the suspension at its rest length.
    RaycastChassis(btDynamicsWorld& world, btRigidBody& body, const std::vector<Vec3>& wheelCentres, float wheelRadius);
    ~RaycastChassis();
    RaycastChassis(const RaycastChassis&) = delete;
    RaycastChassis& operator=(const RaycastChassis&) = delete;

    bool isFor(const btRigidBody* body) const { return body == &body_; }
    bool parked() const { return parked_; }
    void setParked(bool parked);
    // Bullet would put a body at rest to sleep, and a sleeping body ignores
    // its wheels.
    void keepAwake();

    std::size_t wheelCount() const { return wheels_.size(); }
    std::size_t drivenCount() const;
    bool steers(std::size_t wheel) const { return wheels_[wheel].steers; }
    bool drives(std::size_t wheel) const { return wheels_[wheel].drives; }
    int wheelsOnGround() const;

    // Wheel commands for the coming step.
    void setDriveForce(std::size_t wheel, float newtons);
    void setBrakeForce(std::size_t wheel, float newtons, float stepSeconds);
    void setSteering(std::size_t wheel, float degrees);
    // Forces on the body for the coming step.
    void push(Vec3 newtons);

    WheelPose wheelPose(std::size_t wheel, Quat bodyRotation) const;

private:
    struct Wheel {
        bool steers = false;
        bool drives = false;
    };
    void addWheels(const std::vector<Vec3>& centres, float radius);

    btDynamicsWorld& world_;
    btRigidBody& body_;
    std::unique_ptr<WheelRaycaster> raycaster_;
    std::unique_ptr<btRaycastVehicle> vehicle_;
    std::vector<Wheel> wheels_;
    bool parked_ = true;
};

}  // namespace busrun
