#pragma once
// A scene object: a named, tagged node of a scene's tree with an active
// flag, a transform and the components that give it behaviour. The scene
// owns its root objects, every object owns its children and components.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Tags.h"

namespace busrun {

class Component;
class Runtime;
class Scene;

class Object;

class Transform {
public:
    explicit Transform(Object& owner) : owner_(owner) { stamp_ = ++lastStamp_; }

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void setLocalPosition(Vec3 p) {
        localPosition_ = p;
        touched();
    }
    void setLocalRotation(Quat q) {
        localRotation_ = q.normalized();
        touched();
    }
    void setLocalScale(Vec3 s) {
        localScale_ = s;
        touched();
    }
    void setLocalEuler(Vec3 degrees) { setLocalRotation(Quat::euler(degrees)); }

    // Kept once worked out, until this transform or one above it changes.
    Vec3 position() const { return positionKnown_ ? worldPosition_ : workOutPosition(); }
    Quat rotation() const { return rotationKnown_ ? worldRotation_ : workOutRotation(); }
    Vec3 eulerAngles() const { return eulerKnown_ ? worldEuler_ : workOutEuler(); }
    Vec3 lossyScale() const { return scaleKnown_ ? worldScale_ : workOutScale(); }
    void setPosition(Vec3 world);
    void setRotation(Quat world);
    // Both at once: the local pose is written in one go and what is below
    // is told once.
    void setPositionAndRotation(Vec3 world, Quat worldRotation);

    Vec3 forward() const { return rotation() * Vec3{0, 0, 1}; }
    Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }
    // Turns the object so its forward axis points at target (up stays up).
    void lookAt(Vec3 target);
    Vec3 transformPoint(Vec3 local) const;

    Object& object() const { return owner_; }

    // Grows whenever this transform or one of its parents' changes, so a
    // cached world pose is still good while the stamp stays the same.
    std::uint64_t changeStamp() const;
    // The stamp of this transform's own last change, without its parents'.
    std::uint64_t ownChangeStamp() const { return stamp_; }

private:
    // A change of the local pose: a new stamp, and the world poses of this
    // transform and everything below it are worked out again when asked.
    void touched();
    void forgetWorldPose();
    Vec3 workOutPosition() const;
    Quat workOutRotation() const;
    Vec3 workOutScale() const;
    Vec3 workOutEuler() const;
    // A world value of this transform has just been kept: it and those
    // above it are marked as having something kept below them.
    void kept() const;
    static inline std::uint64_t lastStamp_ = 0;
    std::uint64_t stamp_ = 0;
    // The world pose and scale as last worked out, while still good.
    mutable Vec3 worldPosition_;
    mutable Quat worldRotation_;
    mutable Vec3 worldScale_;
    mutable Vec3 worldEuler_;  // of worldRotation_
    mutable bool positionKnown_ = false;
    mutable bool rotationKnown_ = false;
    mutable bool scaleKnown_ = false;
    mutable bool eulerKnown_ = false;
    // Whether this transform or one below it keeps a world value; when not,
    // a change above has nothing to forget here. Set up the parent chain
    // as far as the first that has it, so that it holds for the parents of
    // every transform that has it.
    mutable bool keptBelow_ = false;

    // The local pose that puts this transform at the world pose given.
    Vec3 localPositionFor(Vec3 world) const;
    Quat localRotationFor(Quat world) const;
    // A point in parent's space carried up to the world.
    static Vec3 transformPointFrom(const Object* parent, Vec3 p);

    Object& owner_;
    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_{1, 1, 1};
};

// Moves current towards target by at most maxStep without overshooting.
Vec3 moveTowards(Vec3 current, Vec3 target, float maxStep);

class Object : public Tracked {
public:
    Object(Scene& scene, std::string name, Object* parent);
    ~Object() override;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t);
    bool compareTag(const std::string& t) const { return tag_ == t; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    // Runs the enable or disable calls of every component whose state in the
    // hierarchy changes, and wakes components that become active for the
    // first time.
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    Object* parent() const { return parent_; }
    std::size_t childCount() const { return children_.size(); }
    Object* child(std::size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
    Object* findChild(const std::string& name) const;
    // The names from the scene root down to this object, joined by '/'.
    std::string path() const;

    Scene& scene() const { return *scene_; }
    Runtime& runtime() const;

    // Creates a child object (active, at the parent's origin).
    Object& createChild(std::string name);

    template <class T, class... Args>
    T& add(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    template <class T>
    T* get() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    bool destroyPending() const { return destroyPending_; }

private:
    friend class Runtime;
    friend class Scene;

    void attach(std::unique_ptr<Component> c);
    void hierarchyActivationChanged(bool nowActive);
    void moveToScene(Scene& target);
    std::unique_ptr<Object> releaseChild(Object& child);
    void tearDown();

    Scene* scene_;
    std::string name_;
    std::string tag_ = tags::Untagged;
    bool activeSelf_ = true;
    bool destroyPending_ = false;
    Object* parent_;
    Transform transform_{*this};
    std::vector<std::unique_ptr<Object>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

// Shows or hides the object a reference holds; nothing when it is gone.
inline void setActive(const Ref<Object>& o, bool active) {
    if (Object* obj = o.get()) obj->setActive(active);
}

// Whether the object a reference holds is there and shown: active, and so
// are all its parents.
inline bool shown(const Ref<Object>& o) { return o && o->activeInHierarchy(); }

}  // namespace busrun
