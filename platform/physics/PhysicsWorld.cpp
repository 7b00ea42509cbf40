#include "platform/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btGhostObject.h>

#include <algorithm>
#include <map>
#include <vector>

#include "platform/Object.h"
#include "platform/Runtime.h"
#include "platform/physics/Broadphase.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ExactRay.h"
#include "platform/physics/PairCache.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/ShapeOverlap.h"

namespace busrun {

namespace {

constexpr float kGroundThickness = 1.0f;
constexpr float kGravity = -9.81f;

// What a Bullet object stands for, in its user index.
enum ObjectRole { kStaticRole = 1, kTriggerRole = 2, kBodyRole = 3 };

constexpr int kStaticGroup = btBroadphaseProxy::StaticFilter;
constexpr int kBodyGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kKinematicGroup = btBroadphaseProxy::KinematicFilter;
constexpr int kTriggerGroup = btBroadphaseProxy::SensorTrigger;
// Triggers only look for moving bodies; dynamic bodies meet everything
// solid. A kinematic body goes where its object goes whatever it meets, so
// it pairs only with what it can push or set off: dynamic bodies and
// triggers, never the static world or another kinematic body.
constexpr int kTriggerMask = kBodyGroup | kKinematicGroup;
constexpr int kBodyMask = btBroadphaseProxy::AllFilter;
constexpr int kKinematicMask = kBodyGroup | kTriggerGroup;
constexpr int kStaticMask = btBroadphaseProxy::AllFilter & ~kStaticGroup & ~kTriggerGroup & ~kKinematicGroup;

// Triggers look for what is inside them by themselves (touching() below):
// Bullet's contact points between a volume and a body would go unused.
void contactsOfSolidsOnly(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (a->getUserIndex() == kTriggerRole || b->getUserIndex() == kTriggerRole) return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

Vec3 scaled(Vec3 a, Vec3 s) { return {a.x * s.x, a.y * s.y, a.z * s.z}; }

btTransform poseOf(const Object& o) { return btTransform(bt(o.transform().rotation()), bt(o.transform().position())); }

// The collider's shape centre in its object's space.
btTransform shapeOffset(const Collider& c) {
    const Vec3 s = c.object().transform().lossyScale();
    Vec3 centre = scaled(c.center, s);
    if (c.kind == Collider::Kind::Ground) centre.y -= kGroundThickness * 0.5f;
    return btTransform(btQuaternion::getIdentity(), bt(centre));
}

std::unique_ptr<btCollisionShape> makeShape(const Collider& c) {
    const Vec3 s = c.object().transform().lossyScale();
    switch (c.kind) {
        case Collider::Kind::Sphere:
            return std::make_unique<btSphereShape>(c.radius * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}));
        case Collider::Kind::Ground:
            return std::make_unique<btBoxShape>(btVector3(std::fabs(c.size.x * s.x) * 0.5f, kGroundThickness * 0.5f,
                                                          std::fabs(c.size.z * s.z) * 0.5f));
        case Collider::Kind::Box:
            break;
    }
    const Vec3 half = scaled(c.size, s) * 0.5f;
    return std::make_unique<btBoxShape>(btVector3(std::fabs(half.x), std::fabs(half.y), std::fabs(half.z)));
}

// Kinematic bodies take their pose from their object, and Bullet derives
// their velocity from the change, so that they push what they touch.
struct FollowObjectState : btMotionState {
    btTransform pose = btTransform::getIdentity();
    void getWorldTransform(btTransform& t) const override { t = pose; }
    void setWorldTransform(const btTransform&) override {}
};

}  // namespace

// What a collider's shape was made from, to notice changes made after it
// was enabled (a builder sets the size right after adding the component).
// A change of the object's scale is announced with shapeChanged().
struct ShapeSettings {
    Collider::Kind kind;
    Vec3 size, center;
    float radius;
    bool isTrigger;
    friend bool operator==(const ShapeSettings&, const ShapeSettings&) = default;
};

ShapeSettings settingsOf(const Collider& c) { return {c.kind, c.size, c.center, c.radius, c.isTrigger}; }

struct ColliderSlot {
    Collider* collider = nullptr;
    std::uint64_t sequence = 0;  // order of registration, which decides the order of work
    std::size_t index = 0;       // where it is in the world's list
    ShapeSettings placed{};
    std::unique_ptr<btCollisionShape> shape;
    // Static colliders and triggers have an object of their own; colliders
    // of a body are children of its compound shape.
    std::unique_ptr<btCollisionObject> object;
    BodySlot* body = nullptr;
    std::vector<Ref<Collider>> inside;  // triggers: what is in the volume
    std::uint64_t poseStamp = 0;        // triggers: the change stamp of the pose last written
    bool seenInside = false;            // has been in a trigger's volume
    bool waiting = false;               // registered, not yet placed
    std::size_t watchedAt = kNotWatched;  // where it is in the world's watch list
    static constexpr std::size_t kNotWatched = static_cast<std::size_t>(-1);
};

struct BodySlot {
    Rigidbody* rigidbody = nullptr;
    // Shapes of colliders gone since the compound was made, which it still
    // points at until it is made again.
    std::vector<std::unique_ptr<btCollisionShape>> retired;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btBoxShape> placeholder;  // a body without colliders
    std::unique_ptr<FollowObjectState> motion;
    std::unique_ptr<btRigidBody> body;
    // Compound child i is colliders[i]; a collider gone since leaves a gap
    // until the body is made again.
    std::vector<ColliderSlot*> colliders;
    btTransform written = btTransform::getIdentity();  // the object pose last written or read
    bool dirty = true;
    bool inWorld = false;
};

struct PhysicsWorld::Impl {
    Runtime& runtime;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    PairCache pairs;
    Broadphase broadphase{pairs, kKinematicGroup};
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<ColliderSlot>> colliders;
    std::vector<std::unique_ptr<BodySlot>> bodies;
    std::vector<std::pair<const void*, std::function<void(float)>>> listeners;
    bool structureDirty = false;
    std::uint64_t lastSequence = 0;
    // The colliders whose fields may have changed since their shape was
    // made: new ones and those written by name, compared at the next step
    // (a builder sets the size right after adding the component). Gone
    // ones leave a gap.
    std::vector<ColliderSlot*> watched;
    // The trigger volumes in registration order, kept as they come and go.
    std::vector<ColliderSlot*> triggers;

    explicit Impl(Runtime& rt) : runtime(rt) {
        dispatcher.setNearCallback(contactsOfSolidsOnly);
        world.setGravity(btVector3(0, kGravity, 0));
        // Static colliders do not move by themselves: only bodies and
        // triggers need their bounds refreshed each step.
        world.setForceUpdateAllAabbs(false);
    }

    ~Impl() {
        for (auto& b : bodies) removeBody(*b);
        for (auto& c : colliders)
            if (c->object) world.removeCollisionObject(c->object.get());
    }

    // ---- registration ----------------------------------------------------------

    void addCollider(Collider& c) {
        auto slot = std::make_unique<ColliderSlot>();
        slot->collider = &c;
        slot->sequence = ++lastSequence;
        slot->index = colliders.size();
        c.slot_ = slot.get();
        colliders.push_back(std::move(slot));
        // Placed at the next step (or ray), once the builder has set it up.
        c.slot_->waiting = true;
        watch(*c.slot_);
    }

    void watch(ColliderSlot& slot) {
        if (slot.watchedAt != ColliderSlot::kNotWatched) return;
        slot.watchedAt = watched.size();
        watched.push_back(&slot);
    }

    // Puts a collider where it belongs now: its own static or trigger object,
    // or the compound of the body it moves with.
    void placeCollider(ColliderSlot& slot) {
        Collider& c = *slot.collider;
        slot.waiting = false;
        slot.placed = settingsOf(c);
        slot.poseStamp = 0;
        slot.shape = makeShape(c);
        if (!c.isTrigger) {
            // Only trigger volumes keep what is inside them.
            slot.inside.clear();
            if (Rigidbody* rb = c.attachedRigidbody(); rb && rb->slot_) {
                markDirty(*rb->slot_);
                return;
            }
        }
        std::unique_ptr<btCollisionObject> object;
        if (c.isTrigger) {
            auto ghost = std::make_unique<btPairCachingGhostObject>();
            ghost->setCollisionFlags(ghost->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
            ghost->setUserIndex(kTriggerRole);
            // Asleep, its bounds are worked out again only when it moves.
            ghost->setActivationState(ISLAND_SLEEPING);
            object = std::move(ghost);
        } else {
            object = std::make_unique<btCollisionObject>();
            object->setUserIndex(kStaticRole);
            object->setFriction(c.friction);
            // Asleep, a static collider's bounds are not recomputed each step.
            object->setActivationState(ISLAND_SLEEPING);
        }
        object->setCollisionShape(slot.shape.get());
        object->setUserPointer(&slot);
        PairCache::startCounting(*object);
        object->setWorldTransform(poseOf(c.object()) * shapeOffset(c));
        if (c.isTrigger) world.addCollisionObject(object.get(), kTriggerGroup, kTriggerMask);
        else world.addCollisionObject(object.get(), kStaticGroup, kStaticMask);
        slot.object = std::move(object);
        if (c.isTrigger) triggers.insert(triggerPlace(slot), &slot);
    }

    std::vector<ColliderSlot*>::iterator triggerPlace(const ColliderSlot& slot) {
        return std::lower_bound(triggers.begin(), triggers.end(), slot.sequence,
                                [](const ColliderSlot* t, std::uint64_t sequence) { return t->sequence < sequence; });
    }

    void unplaceCollider(ColliderSlot& slot) {
        if (slot.object && slot.object->getUserIndex() == kTriggerRole) {
            const auto at = triggerPlace(slot);
            if (at != triggers.end() && *at == &slot) triggers.erase(at);
        }
        if (slot.object) {
            world.removeCollisionObject(slot.object.get());
            slot.object.reset();
        }
        if (slot.body) markDirty(*slot.body);
        slot.body = nullptr;
    }

    void removeCollider(Collider& c) {
        ColliderSlot* slot = c.slot_;
        if (!slot) return;
        if (slot->watchedAt != ColliderSlot::kNotWatched) watched[slot->watchedAt] = nullptr;
        if (slot->body) leaveBody(*slot);
        unplaceCollider(*slot);
        if (slot->seenInside)
            for (ColliderSlot* trigger : triggers)
                std::erase_if(trigger->inside, [&](const Ref<Collider>& r) { return r.is(&c); });
        c.slot_ = nullptr;
        // The list's order does not matter (work goes by registration
        // order): the last slot takes the place of the one that goes.
        const std::size_t at = slot->index;
        if (at + 1 != colliders.size()) {
            colliders[at] = std::move(colliders.back());
            colliders[at]->index = at;
        }
        colliders.pop_back();
    }

    // Takes the collider out of its body's list; the body is made again
    // without it before the world next looks at it (a body losing all its
    // parts at teardown is made only once, or not at all when it goes too).
    void leaveBody(ColliderSlot& slot) {
        BodySlot& body = *slot.body;
        std::replace(body.colliders.begin(), body.colliders.end(), &slot, static_cast<ColliderSlot*>(nullptr));
        body.retired.push_back(std::move(slot.shape));
        slot.body = nullptr;
        markDirty(body);
    }

    void addBody(Rigidbody& rb) {
        auto slot = std::make_unique<BodySlot>();
        slot->rigidbody = &rb;
        rb.slot_ = slot.get();
        bodies.push_back(std::move(slot));
        // Colliders below it that stood alone until now move with it.
        for (ColliderSlot* c : collidersOf(rb, [](const ColliderSlot& c) { return c.object != nullptr; })) unplaceCollider(*c);
        markDirty(*rb.slot_);
    }

    void removeBody(BodySlot& slot) {
        if (slot.inWorld) world.removeRigidBody(slot.body.get());
        slot.inWorld = false;
    }

    void deleteBody(Rigidbody& rb) {
        BodySlot* slot = rb.slot_;
        if (!slot) return;
        removeBody(*slot);
        for (ColliderSlot* c : slot->colliders)
            if (c && c->body == slot) c->body = nullptr;
        // Its colliders (those below it) stand alone again, as static
        // colliders, while enabled: placed at the next step, so that those
        // going with it at teardown are never placed.
        const auto homeless = collidersOf(rb, [](const ColliderSlot& c) { return !c.object && !c.body; });
        rb.slot_ = nullptr;
        std::erase_if(bodies, [&](auto& b) { return b.get() == slot; });
        for (ColliderSlot* c : homeless) {
            c->waiting = true;
            watch(*c);
        }
    }

    static void inRegistrationOrder(std::vector<ColliderSlot*>& slots) {
        std::sort(slots.begin(), slots.end(), [](const ColliderSlot* a, const ColliderSlot* b) { return a->sequence < b->sequence; });
    }

    // The registered solid colliders below the body's object that move with
    // it (and meet the test), in registration order.
    template <class Test>
    std::vector<ColliderSlot*> collidersOf(const Rigidbody& rb, Test test) const {
        std::vector<ColliderSlot*> found;
        std::vector<const Object*> todo{&rb.object()};
        while (!todo.empty()) {
            const Object* o = todo.back();
            todo.pop_back();
            for (auto& component : o->components())
                if (auto* c = dynamic_cast<Collider*>(component.get());
                    c && c->slot_ && !c->isTrigger && c->attachedRigidbody() == &rb && test(*c->slot_))
                    found.push_back(c->slot_);
            for (std::size_t k = 0; k < o->childCount(); ++k) todo.push_back(o->child(k));
        }
        inRegistrationOrder(found);
        return found;
    }
    std::vector<ColliderSlot*> collidersOf(const Rigidbody& rb) const {
        return collidersOf(rb, [](const ColliderSlot&) { return true; });
    }

    void markDirty(BodySlot& slot) {
        slot.dirty = true;
        structureDirty = true;
    }

    // ---- bodies ------------------------------------------------------------------

    btTransform centreOfMass(const Rigidbody& rb) const {
        return btTransform(btQuaternion::getIdentity(), bt(scaled(rb.centerOfMass, rb.object().transform().lossyScale())));
    }

    void rebuild(BodySlot& slot) {
        Rigidbody& rb = *slot.rigidbody;
        removeBody(slot);
        for (ColliderSlot* c : slot.colliders)
            if (c && c->body == &slot) c->body = nullptr;
        slot.colliders.clear();
        slot.compound = std::make_unique<btCompoundShape>();
        slot.retired.clear();
        const btTransform com = centreOfMass(rb);
        const btTransform toBody = (poseOf(rb.object()) * com).inverse();
        for (ColliderSlot* c : collidersOf(rb)) {
            // A body made below another takes its colliders from it.
            if (c->body && c->body != &slot) leaveBody(*c);
            c->waiting = false;
            c->placed = settingsOf(*c->collider);
            c->shape = makeShape(*c->collider);
            slot.compound->addChildShape(toBody * poseOf(c->collider->object()) * shapeOffset(*c->collider), c->shape.get());
            c->body = &slot;
            slot.colliders.push_back(c);
        }
        if (slot.colliders.empty()) {
            slot.placeholder = std::make_unique<btBoxShape>(btVector3(0.25f, 0.25f, 0.25f));
            slot.compound->addChildShape(btTransform::getIdentity(), slot.placeholder.get());
        }
        const btVector3 oldVelocity = slot.body ? slot.body->getLinearVelocity() : btVector3(0, 0, 0);
        const btVector3 oldSpin = slot.body ? slot.body->getAngularVelocity() : btVector3(0, 0, 0);
        const bool wasBody = slot.body != nullptr;
        slot.motion = std::make_unique<FollowObjectState>();
        slot.motion->pose = poseOf(rb.object()) * com;
        btRigidBody::btRigidBodyConstructionInfo info(0, slot.motion.get(), slot.compound.get());
        slot.body = std::make_unique<btRigidBody>(info);
        slot.body->setUserIndex(kBodyRole);
        slot.body->setUserPointer(&slot);
        PairCache::startCounting(*slot.body);
        slot.body->setWorldTransform(slot.motion->pose);
        if (!slot.colliders.empty()) slot.body->setFriction(slot.colliders.front()->collider->friction);
        applyMotionType(slot);
        if (wasBody && !rb.isKinematic()) {
            slot.body->setLinearVelocity(oldVelocity);
            slot.body->setAngularVelocity(oldSpin);
        }
        slot.written = poseOf(rb.object());
        slot.dirty = false;
        addToWorld(slot);
    }

    void addToWorld(BodySlot& slot) {
        if (slot.inWorld) return;
        if (slot.rigidbody->isKinematic()) world.addRigidBody(slot.body.get(), kKinematicGroup, kKinematicMask);
        else world.addRigidBody(slot.body.get(), kBodyGroup, kBodyMask);
        slot.inWorld = true;
    }

    // Mass, inertia and flags for the body's current kind; a kinematic body
    // is driven by its object, a dynamic one by the world.
    void applyMotionType(BodySlot& slot) {
        Rigidbody& rb = *slot.rigidbody;
        btRigidBody& body = *slot.body;
        if (rb.isKinematic()) {
            body.setMassProps(0, btVector3(0, 0, 0));
            body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            body.setActivationState(DISABLE_DEACTIVATION);
        } else {
            btVector3 inertia(0, 0, 0);
            const float mass = std::max(rb.mass, 0.001f);
            slot.compound->calculateLocalInertia(mass, inertia);
            body.setMassProps(mass, inertia);
            body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
            body.setActivationState(ACTIVE_TAG);
            body.setGravity(rb.useGravity ? world.getGravity() : btVector3(0, 0, 0));
        }
        body.setDamping(rb.linearDamping, rb.angularDamping);
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        body.updateInertiaTensor();
    }

    void setKinematic(BodySlot& slot) {
        removeBody(slot);
        applyMotionType(slot);
        slot.motion->pose = poseOf(slot.rigidbody->object()) * centreOfMass(*slot.rigidbody);
        slot.body->setWorldTransform(slot.motion->pose);
        addToWorld(slot);
    }

    // ---- the step ------------------------------------------------------------------

    void syncBeforeStep() {
        std::vector<ColliderSlot*> changed;
        for (ColliderSlot* c : watched) {
            if (!c) continue;
            c->watchedAt = ColliderSlot::kNotWatched;
            if (c->waiting || !(settingsOf(*c->collider) == c->placed)) changed.push_back(c);
        }
        watched.clear();
        inRegistrationOrder(changed);
        for (ColliderSlot* c : changed) {
            if (c->body) {
                c->placed = settingsOf(*c->collider);
                markDirty(*c->body);
            } else {
                unplaceCollider(*c);
                placeCollider(*c);
            }
        }
        // Making one body may take colliders from another, which is then
        // made again too.
        while (structureDirty) {
            structureDirty = false;
            for (auto& b : bodies)
                if (b->dirty) rebuild(*b);
        }
        for (auto& b : bodies) {
            Rigidbody& rb = *b->rigidbody;
            const btTransform pose = poseOf(rb.object());
            const btTransform com = centreOfMass(rb);
            if (rb.isKinematic()) {
                b->motion->pose = pose * com;
            } else if (!(pose == b->written)) {
                // The game placed the body by moving its object.
                b->body->setWorldTransform(pose * com);
                b->body->activate(true);
            }
            b->written = pose;
        }
        // Most volumes never move: a pose is worked out again only when
        // the volume's object or one of its parents has moved.
        for (ColliderSlot* c : triggers) {
            const std::uint64_t stamp = c->collider->object().transform().changeStamp();
            if (stamp == c->poseStamp) continue;
            c->poseStamp = stamp;
            c->object->setWorldTransform(poseOf(c->collider->object()) * shapeOffset(*c->collider));
            world.updateSingleAabb(c->object.get());
        }
    }

    void writeBackAfterStep() {
        for (auto& b : bodies) {
            Rigidbody& rb = *b->rigidbody;
            if (rb.isKinematic() || !b->inWorld) continue;
            const btTransform pose = b->body->getWorldTransform() * centreOfMass(rb).inverse();
            rb.object().transform().setPosition(vec(pose.getOrigin()));
            rb.object().transform().setRotation(quat(pose.getRotation()));
            b->written = poseOf(rb.object());
        }
    }

    struct TriggerEvent {
        enum Kind { Enter, Stay, Exit } kind;
        Ref<Collider> trigger;
        Ref<Collider> other;
    };

    // The solid colliders of moving bodies that touch the trigger's volume:
    // of each body near it, the parts that overlap the volume, in the order
    // of the body's parts.
    std::vector<Ref<Collider>> touching(ColliderSlot& trigger) {
        std::vector<Ref<Collider>> found;
        auto* ghost = static_cast<btPairCachingGhostObject*>(trigger.object.get());
        const btCollisionShape& volume = *ghost->getCollisionShape();
        const bool direct = ShapeOverlap::supported(volume);
        for (int i = 0; i < ghost->getNumOverlappingObjects(); ++i) {
            btCollisionObject* other = ghost->getOverlappingObject(i);
            if (other->getUserIndex() != kBodyRole) continue;
            auto* body = static_cast<BodySlot*>(other->getUserPointer());
            const auto add = [&](int part) {
                if (part < 0 || part >= static_cast<int>(body->colliders.size())) return;
                const ColliderSlot* slot = body->colliders[static_cast<std::size_t>(part)];
                if (!slot) return;
                Ref<Collider> c(slot->collider);
                if (std::none_of(found.begin(), found.end(), [&](auto& f) { return f.get() == c.get(); })) found.push_back(c);
            };
            const btCompoundShape& parts = *body->compound;
            const int count = std::min(parts.getNumChildShapes(), static_cast<int>(body->colliders.size()));
            if (direct) {
                for (int part = 0; part < count; ++part) {
                    const btCollisionShape& shape = *parts.getChildShape(part);
                    if (!ShapeOverlap::supported(shape)) continue;
                    if (ShapeOverlap::test(volume, ghost->getWorldTransform(), shape,
                                           other->getWorldTransform() * parts.getChildTransform(part)))
                        add(part);
                }
                continue;
            }
            struct Contacts : btCollisionWorld::ContactResultCallback {
                std::vector<int> parts;
                btScalar addSingleResult(btManifoldPoint& p, const btCollisionObjectWrapper* a, int, int,
                                         const btCollisionObjectWrapper* b, int, int) override {
                    if (p.getDistance() <= 0) parts.push_back(a->getCollisionObject()->getUserIndex() == kBodyRole ? a->m_index : b->m_index);
                    return 0;
                }
            } contacts;
            world.contactPairTest(ghost, other, contacts);
            for (int part : contacts.parts) add(part);
        }
        return found;
    }

    std::vector<TriggerEvent> triggerEvents() {
        std::vector<TriggerEvent> events;
        for (ColliderSlot* slot : triggers) {
            Ref<Collider> self(slot->collider);
            auto now = touching(*slot);
            for (auto& c : now) {
                const bool was = std::any_of(slot->inside.begin(), slot->inside.end(), [&](auto& r) { return r.get() == c.get(); });
                events.push_back({was ? TriggerEvent::Stay : TriggerEvent::Enter, self, c});
            }
            for (auto& old : slot->inside) {
                if (!old) continue;
                if (std::none_of(now.begin(), now.end(), [&](auto& r) { return r.get() == old.get(); }))
                    events.push_back({TriggerEvent::Exit, self, old});
            }
            for (auto& c : now) c->slot_->seenInside = true;
            slot->inside = std::move(now);
        }
        return events;
    }

    static void tell(Object& object, TriggerEvent::Kind kind, Collider& other) {
        std::vector<Ref<Component>> listeners;
        listeners.reserve(object.components().size());
        for (auto& c : object.components()) listeners.emplace_back(c.get());
        for (auto& ref : listeners) {
            Component* c = ref.get();
            if (!c || !c->isActiveAndEnabled()) continue;
            switch (kind) {
                case TriggerEvent::Enter: c->onTriggerEnter(other); break;
                case TriggerEvent::Stay: c->onTriggerStay(other); break;
                case TriggerEvent::Exit: c->onTriggerExit(other); break;
            }
        }
    }

    static void dispatch(const TriggerEvent& e) {
        Collider* trigger = e.trigger.get();
        Collider* other = e.other.get();
        if (!trigger || !other) return;
        Ref<Object> otherObject(&other->object());
        Rigidbody* body = other->attachedRigidbody();
        Ref<Object> bodyObject(body ? &body->object() : nullptr);
        tell(trigger->object(), e.kind, *other);
        // The trigger's side may have switched the other side off.
        if (!e.trigger || !e.other) return;
        if (otherObject) tell(*otherObject, e.kind, *trigger);
        if (bodyObject && !bodyObject.is(otherObject.get()) && e.trigger) tell(*bodyObject, e.kind, *trigger);
    }

    void step(float seconds) {
        syncBeforeStep();
        for (auto& [owner, listener] : std::vector(listeners)) listener(seconds);
        world.stepSimulation(seconds, 0, seconds);
        writeBackAfterStep();
        for (const auto& e : triggerEvents()) dispatch(e);
    }
};

// ---- PhysicsWorld -----------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Runtime& runtime) : impl_(std::make_unique<Impl>(runtime)) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::step(float seconds) {
    if (seconds > 0) impl_->step(seconds);
}

Vec3 PhysicsWorld::gravity() const { return vec(impl_->world.getGravity()); }
void PhysicsWorld::setGravity(Vec3 g) {
    impl_->world.setGravity(bt(g));
    for (auto& b : impl_->bodies)
        if (b->body && b->rigidbody->useGravity && !b->rigidbody->isKinematic()) b->body->setGravity(bt(g));
}

std::optional<RaycastHit> PhysicsWorld::raycast(Vec3 from, Vec3 to) const {
    impl_->syncBeforeStep();
    const auto hit = exactRay(impl_->world, bt(from), bt(to), [](const btCollisionObject& o) {
        return isTrigger(&o) || !o.hasContactResponse();
    });
    if (!hit) return std::nullopt;
    RaycastHit result;
    result.point = vec(bt(from).lerp(bt(to), hit->fraction));
    result.normal = vec(hit->normal);
    result.distance = distance(from, result.point);
    result.collider = colliderOf(hit->object);
    return result;
}

Collider* PhysicsWorld::colliderOf(const btCollisionObject* object) {
    if (!object || !object->getUserPointer()) return nullptr;
    if (object->getUserIndex() == kBodyRole) {
        const auto* body = static_cast<const BodySlot*>(object->getUserPointer());
        for (const ColliderSlot* c : body->colliders)
            if (c) return c->collider;
        return nullptr;
    }
    if (object->getUserIndex() == kStaticRole || object->getUserIndex() == kTriggerRole)
        return static_cast<ColliderSlot*>(object->getUserPointer())->collider;
    return nullptr;
}

bool PhysicsWorld::isTrigger(const btCollisionObject* object) {
    return object && object->getUserIndex() == kTriggerRole;
}

btDiscreteDynamicsWorld& PhysicsWorld::dynamicsWorld() {
    impl_->syncBeforeStep();
    return impl_->world;
}

void PhysicsWorld::addStepListener(const void* owner, std::function<void(float)> beforeStep) {
    removeStepListener(owner);
    impl_->listeners.emplace_back(owner, std::move(beforeStep));
}

void PhysicsWorld::removeStepListener(const void* owner) {
    std::erase_if(impl_->listeners, [&](auto& l) { return l.first == owner; });
}

void PhysicsWorld::startAfresh() {
    if (impl_->world.getNumCollisionObjects() != 0) return;
    impl_->broadphase.resetPool(&impl_->dispatcher);
    impl_->solver.reset();
}

std::size_t PhysicsWorld::bodyCount() const { return impl_->bodies.size(); }
std::size_t PhysicsWorld::colliderCount() const { return impl_->colliders.size(); }

void PhysicsWorld::addCollider(Collider& collider) { impl_->addCollider(collider); }
void PhysicsWorld::removeCollider(Collider& collider) { impl_->removeCollider(collider); }
void PhysicsWorld::watchCollider(Collider& collider) {
    if (collider.slot_) impl_->watch(*collider.slot_);
}

void PhysicsWorld::replaceCollider(Collider& collider) {
    if (!collider.slot_) return;
    impl_->unplaceCollider(*collider.slot_);
    impl_->placeCollider(*collider.slot_);
}

void PhysicsWorld::addBody(Rigidbody& rigidbody) { impl_->addBody(rigidbody); }
void PhysicsWorld::removeBody(Rigidbody& rigidbody) { impl_->deleteBody(rigidbody); }

void PhysicsWorld::motionTypeChanged(Rigidbody& rigidbody) {
    if (rigidbody.slot_ && rigidbody.slot_->body) impl_->setKinematic(*rigidbody.slot_);
}

btRigidBody* PhysicsWorld::bulletBody(const Rigidbody& rigidbody) {
    BodySlot* slot = rigidbody.slot_;
    if (!slot) return nullptr;
    if (slot->dirty) impl_->rebuild(*slot);
    return slot->body.get();
}

void PhysicsWorld::placeBody(Rigidbody& rigidbody) {
    btRigidBody* body = bulletBody(rigidbody);
    if (!body) return;
    BodySlot& slot = *rigidbody.slot_;
    const btTransform pose = poseOf(rigidbody.object()) * impl_->centreOfMass(rigidbody);
    body->setWorldTransform(pose);
    if (slot.motion) slot.motion->pose = pose;
    slot.written = poseOf(rigidbody.object());
    body->activate(true);
}

}  // namespace busrun
