#pragma once
// A component gives an object behaviour. The runtime calls, in this order:
//   awake()      once, when its object is first active in a live scene
//   onEnable()   each time it becomes enabled and active in the hierarchy
//   start()      once, before its first frame
//   fixedUpdate() every physics step, update() every frame, lateUpdate()
//                after every update of the frame
//   onDisable()  when it stops being enabled and active
//   onDestroy()  when it is destroyed (with its object or its scene)
//   onTriggerEnter/Stay/Exit()  trigger volume contacts, each physics step
// Disabled components and components of inactive objects get no calls.

#include <functional>
#include <limits>
#include <string>

#include "platform/Ref.h"
#include "platform/Routine.h"

namespace busrun {

class ClassInfo;
class Collider;
class Object;
class Runtime;
class Transform;

class Component : public Tracked {
public:
    Component() = default;
    ~Component() override;

    Object& object() const { return *object_; }
    Transform& transform() const;
    Runtime& runtime() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // What the scenario runner and the button bindings know of the class.
    virtual const ClassInfo& info() const = 0;

    // Which of the per-step calls the class has, so the main loop calls only
    // those (a scene holds thousands of components with none of them).
    enum Phase : unsigned { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4, kAllPhases = 7 };
    virtual unsigned framePhases() const { return kAllPhases; }
    const std::string& className() const;

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void fixedUpdate() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    // Trigger volumes, every physics step: other is the collider on the
    // other side (see PhysicsWorld).
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onTriggerStay(Collider& /*other*/) {}
    virtual void onTriggerExit(Collider& /*other*/) {}
    // After one of its described fields was written by name (the scenario
    // runner's words do so).
    virtual void fieldWritten() {}

    // Delayed calls by name, in seconds of game time. The named form without
    // a function calls the public operation of that name.
    void invoke(const std::string& name, double delay, std::function<void()> call);
    void invoke(const std::string& operation, double delay);
    void invokeRepeating(const std::string& name, double delay, double interval, std::function<void()> call);
    void cancelInvoke(const std::string& name);
    void cancelInvoke();
    bool isInvoking(const std::string& name) const;

    RoutineId startRoutine(Routine routine);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();

private:
    friend class Object;
    friend class Runtime;
    static constexpr std::size_t kNotLive = std::numeric_limits<std::size_t>::max();

    void runAwake();
    void runEnable();
    void runDisable();

    Object* object_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableCalled_ = false;
    bool started_ = false;
    std::size_t liveSlot_ = kNotLive;
    std::size_t phaseSlot_[3] = {kNotLive, kNotLive, kNotLive};
};

}  // namespace busrun
