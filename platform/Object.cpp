/*
 * Keeps the poses of the scene tree and the life cycle of its components in step with changes.
 * Transforms store local values and work out world values on demand from the parents above; a
 * local change takes a new stamp and clears the world values kept below it. Objects pass a change
 * of the active state down the tree, and setActive(), createChild() and attach() run the resulting
 * component calls only while the scene is live. Whatever is added before that just waits in the
 * tree.
 */
#include "platform/Object.h"

#include <algorithm>

#include "platform/Component.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"

namespace busrun {

// ---- Transform --------------------------------------------------------------

void Transform::touched() {
    stamp_ = ++lastStamp_;
    forgetWorldPose();
}

void Transform::forgetWorldPose() {
    // Without the mark nothing is kept here or below, so the walk ends at once and repeated moves
    // between two reads cost little. This relies on every workOut method calling kept(); one that
    // did not would leave stale values behind.
    if (!keptBelow_) return;
    keptBelow_ = false;
    positionKnown_ = false;
    rotationKnown_ = false;
    scaleKnown_ = false;
    eulerKnown_ = false;
    for (std::size_t k = 0; k < owner_.childCount(); ++k) owner_.child(k)->transform().forgetWorldPose();
}

void Transform::kept() const {
    for (const Object* o = &owner_; o && !o->transform().keptBelow_; o = o->parent()) o->transform().keptBelow_ = true;
}

// World poses walk up the parent chain without recursion and normalise the
// rotation once; they are kept until this transform or one above it
// changes: the physics world and the game ask for them many times a step.
Vec3 Transform::workOutPosition() const {
    // The local position is a point in the parent's space, so carrying it up the chain gives the
    // world position.
    worldPosition_ = transformPointFrom(owner_.parent(), localPosition_);
    positionKnown_ = true;
    kept();
    return worldPosition_;
}

Quat Transform::workOutRotation() const {
    // Local rotations are kept normalised, so a root's needs no more work.
    Quat q = localRotation_;
    if (const Object* parent = owner_.parent()) {
        // Each parent's turn multiplies from the left, because it is applied after the turns below
        // it.
        for (const Object* o = parent; o; o = o->parent()) q = o->transform().localRotation_ * q;
        q = q.normalized();
    }
    worldRotation_ = q;
    rotationKnown_ = true;
    kept();
    return q;
}

Vec3 Transform::workOutEuler() const {
    worldEuler_ = rotation().toEuler();
    eulerKnown_ = true;
    kept();
    return worldEuler_;
}

Vec3 Transform::transformPoint(Vec3 local) const {
    // Scale, then turn, then move: with scale 2, no rotation and position (5, 0, 0), the local
    // point (1, 0, 0) becomes (7, 0, 0) in the parent's space.
    const Vec3 scaled{local.x * localScale_.x, local.y * localScale_.y, local.z * localScale_.z};
    return transformPointFrom(owner_.parent(), localPosition_ + localRotation_ * scaled);
}

Vec3 Transform::transformPointFrom(const Object* parent, Vec3 p) {
    for (const Object* o = parent; o; o = o->parent()) {
        const Transform& t = o->transform();
        p = t.localPosition_ + t.localRotation_ * Vec3{p.x * t.localScale_.x, p.y * t.localScale_.y, p.z * t.localScale_.z};
    }
    return p;
}

Vec3 Transform::localPositionFor(Vec3 world) const {
    const Object* parent = owner_.parent();
    if (!parent) return world;
    const Transform& pt = parent->transform();
    // inverse() only flips the sign of x, y and z, which is a true inverse for unit rotations
    // alone; rotation() supplies one.
    const Vec3 rel = pt.rotation().inverse() * (world - pt.position());
    // Undo the parent's scale along its own axes (nothing to undo for a
    // scale of exactly 1, the usual case).
    const Vec3 s = pt.lossyScale();
    // An axis scaled to 0 cannot be undone and gives 0 instead of a division by zero; 6 under a
    // scale of 2 gives 3.
    const auto undo = [](float v, float by) { return by == 1 ? v : by != 0 ? v / by : 0; };
    return {undo(rel.x, s.x), undo(rel.y, s.y), undo(rel.z, s.z)};
}

Quat Transform::localRotationFor(Quat world) const {
    const Object* parent = owner_.parent();
    return parent ? (parent->transform().rotation().inverse() * world).normalized() : world.normalized();
}

void Transform::setPosition(Vec3 world) {
    localPosition_ = localPositionFor(world);
    touched();
}

void Transform::setRotation(Quat world) {
    localRotation_ = localRotationFor(world);
    touched();
}

void Transform::setPositionAndRotation(Vec3 world, Quat worldRotation) {
    localPosition_ = localPositionFor(world);
    localRotation_ = localRotationFor(worldRotation);
    touched();
}

std::uint64_t Transform::changeStamp() const {
    std::uint64_t latest = stamp_;
    // All transforms draw stamps from one counter, so the largest on the chain grows with any
    // change on it: own 5 and parent 9 give 9, and a later change to either gives at least 10.
    for (const Object* o = owner_.parent(); o; o = o->parent()) latest = std::max(latest, o->transform().stamp_);
    return latest;
}

Vec3 Transform::workOutScale() const {
    const Object* parent = owner_.parent();
    if (!parent) {
        worldScale_ = localScale_;
    } else {
        const Vec3 p = parent->transform().lossyScale();
        // Scales multiply axis by axis and rotations between the levels are ignored: (2, 1, 1)
        // above (3, 1, 1) gives (6, 1, 1).
        worldScale_ = {p.x * localScale_.x, p.y * localScale_.y, p.z * localScale_.z};
    }
    scaleKnown_ = true;
    kept();
    return worldScale_;
}

void Transform::lookAt(Vec3 target) {
    const Vec3 d = target - position();
    // A target at this very position gives no direction, so the rotation stays as it is.
    if (d.length() == 0) return;
    const float yaw = std::atan2(d.x, d.z) * kRadToDeg;
    // Negated because a positive turn about X tips the forward axis down: a target 1 up and 1
    // ahead needs a pitch of -45.
    const float pitch = -std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * kRadToDeg;
    setRotation(Quat::euler({pitch, yaw, 0}));
}

Vec3 moveTowards(Vec3 current, Vec3 target, float maxStep) {
    const Vec3 d = target - current;
    const float len = d.length();
    // Returning the target itself avoids overshoot and rounding; the test for 0 keeps a negative
    // maxStep from dividing by zero.
    if (len <= maxStep || len == 0) return target;
    return current + d * (maxStep / len);
}

// ---- Object -----------------------------------------------------------------

Object::Object(Scene& scene, std::string name, Object* parent)
    : scene_(&scene), name_(std::move(name)), parent_(parent) {}

Object::~Object() = default;

Runtime& Object::runtime() const { return scene_->runtime(); }

void Object::setTag(std::string t) {
    if (t == tag_) return;
    tag_ = std::move(t);
    runtime().treeChanged();
}

bool Object::activeInHierarchy() const {
    for (const Object* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

void Object::setActive(bool active) {
    if (active == activeSelf_) return;
    // Must be read before the flag changes. Under an inactive parent the state is false both
    // times, so no component call runs until the parent is activated.
    const bool was = activeInHierarchy();
    activeSelf_ = active;
    runtime().treeChanged();
    const bool now = activeInHierarchy();
    if (was != now && scene_->live()) hierarchyActivationChanged(now);
}

void Object::hierarchyActivationChanged(bool nowActive) {
    // Indexes, not iterators: a call below may add components or children.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (nowActive) {
            c.runAwake();
            // Asked again because the awake call may have disabled the component or switched the
            // object off.
            if (c.enabled() && activeInHierarchy()) c.runEnable();
        } else {
            c.runDisable();
            // Routines stop with their object; delayed calls do not.
            runtime().stopRoutines(c, {});
        }
    }
    for (std::size_t i = 0; i < children_.size(); ++i) {
        Object& child = *children_[i];
        // A child whose own flag is off did not change with its parent. The second test skips
        // children when a call above has already turned the state round again.
        if (child.activeSelf_ && child.activeInHierarchy() == nowActive) child.hierarchyActivationChanged(nowActive);
    }
}

Object* Object::findChild(const std::string& name) const {
    // Looks at direct children only; of several with the same name the first created wins.
    for (auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

std::string Object::path() const {
    return parent_ ? parent_->path() + "/" + name_ : name_;
}

Object& Object::createChild(std::string name) {
    children_.push_back(std::make_unique<Object>(*scene_, std::move(name), this));
    runtime().treeChanged();
    // Refers to the object, not its slot in the vector, so it stays valid if the calls below add
    // more children.
    Object& child = *children_.back();
    if (scene_->live() && child.activeInHierarchy()) child.hierarchyActivationChanged(true);
    return child;
}

void Object::attach(std::unique_ptr<Component> c) {
    c->object_ = this;
    components_.push_back(std::move(c));
    Component& added = *components_.back();
    // A component added too early is woken later by hierarchyActivationChanged().
    if (!scene_->live() || !activeInHierarchy()) return;
    added.runAwake();
    if (added.enabled() && activeInHierarchy()) added.runEnable();
}

void Object::moveToScene(Scene& target) {
    scene_ = &target;
    for (auto& c : children_) c->moveToScene(target);
}

// Ownership passes to the caller, and dropping the result destroys the child; null means it was
// not a direct child.
std::unique_ptr<Object> Object::releaseChild(Object& child) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](auto& c) { return c.get() == &child; });
    if (it == children_.end()) return nullptr;
    auto owned = std::move(*it);
    children_.erase(it);
    runtime().treeChanged();
    return owned;
}

void Object::tearDown() {
    // The passes are kept apart so that every component here is disabled before the first
    // onDestroy() runs. Components that never awoke get no onDestroy(), and the children are torn
    // down before this object's components and the object itself expire.
    for (auto& c : components_) c->runDisable();
    for (auto& c : components_)
        if (c->awoken_) c->onDestroy();
    for (auto& child : children_) child->tearDown();
    for (auto& c : components_) {
        runtime().stopRoutines(*c, {});
        c->expire();
    }
    expire();
}

}  // namespace busrun
