/*
 * Runs a Bullet world on behalf of the engine's colliders and rigid bodies. Each step pushes
 * transforms and script velocities into the bodies, simulates, writes dynamic poses back, and then
 * hands the touching pairs to the contact tracker, which sends callbacks last. Adding a collider
 * or rigid body rebuilds the bodies of its whole object, because which collider carries the rigid
 * body depends on the others. Rays and controller sweeps use the poses the bodies hold at the time
 * of the call, so a transform changed by a script is not seen before the next sync.
 */
#include "platform/engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>
#include <fmt/format.h>

#include "platform/engine/Engine.h"
#include "platform/engine/physics/BulletMath.h"
#include "platform/engine/physics/CharacterController.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Rigidbody.h"

namespace pv {

using bullet::FromBt;
using bullet::ToBt;

namespace {
/// Two shapes this close count as touching: Bullet keeps contact points a little apart too.
constexpr float kTouchDistance = 0.015f;
/// How far short of a surface a character controller's sweep stops, so that the next sweep
/// along that surface does not start in contact with it.
constexpr float kContactOffset = 0.01f;
// Bounds both the sweeps of one controller move and the push-out rounds before it; motion left
// after the fourth sweep is dropped.
constexpr int kMaxSlides = 4;
// Longer rays, infinite ones included, are cut to this length so that the end point stays finite.
constexpr float kMaxRayDistance = 1e5f;

// BuildBody stores the collider in the body's user pointer, which this reads back.
Collider* ColliderOf(const btCollisionObject* object) {
    return object ? static_cast<Collider*>(object->getUserPointer()) : nullptr;
}

bool SameObject(const Collider& a, const Collider& b) { return &a.GetGameObject() == &b.GetGameObject(); }

/// Which colliders a ray sees: the masked layers, triggers only when asked.
bool RayAccepts(const Collider* c, std::uint32_t layerMask, bool includeTriggers) {
    if (!c || (!includeTriggers && c->IsTrigger())) return false;
    return (layerMask & LayerMatrix::Bit(c->GetGameObject().Layer())) != 0;
}

/// What a character controller's sweep can stop at: solid colliders of other objects on layers
/// that collide with its own.
bool BlocksController(const Collider& self, const Collider* other, const LayerMatrix& layers) {
    if (!other || other == &self || other->IsTrigger() || SameObject(self, *other)) return false;
    return layers.Collides(self.GetGameObject().Layer(), other->GetGameObject().Layer());
}

// The override replaces Bullet's own group and mask test, so the caller's layer mask decides what
// the ray sees and the layer matrix plays no part.
struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, std::uint32_t mask, bool triggers)
        : ClosestRayResultCallback(from, to), layerMask(mask), includeTriggers(triggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return RayAccepts(ColliderOf(static_cast<btCollisionObject*>(proxy->m_clientObject)), layerMask,
                          includeTriggers);
    }
    std::uint32_t layerMask;
    bool includeTriggers;
};

struct AllRayCallback : btCollisionWorld::AllHitsRayResultCallback {
    AllRayCallback(const btVector3& from, const btVector3& to, std::uint32_t mask, bool triggers)
        : AllHitsRayResultCallback(from, to), layerMask(mask), includeTriggers(triggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return RayAccepts(ColliderOf(static_cast<btCollisionObject*>(proxy->m_clientObject)), layerMask,
                          includeTriggers);
    }
    std::uint32_t layerMask;
    bool includeTriggers;
};

struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(const Collider& me, const LayerMatrix& matrix, const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to), self(me), layers(matrix), motion(to - from) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return BlocksController(self, ColliderOf(static_cast<btCollisionObject*>(proxy->m_clientObject)), layers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        // The normal may arrive in the hit object's local space, while motion is in world space,
        // so it is rotated before the two are compared. A skipped hit leaves the closest fraction
        // as it was, so a surface farther along can still be found.
        const btVector3 normal =
            normalInWorldSpace ? result.m_hitNormalLocal
                               : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        // A surface the motion leaves (we start touching it and move away) does not block.
        if (normal.dot(motion) >= 0) return 1;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }
    const Collider& self;
    const LayerMatrix& layers;
    btVector3 motion;
};

/// Sums the push that takes a controller's capsule out of the solid colliders it overlaps.
struct PenetrationCallback : btCollisionWorld::ContactResultCallback {
    PenetrationCallback(const Collider& me, const LayerMatrix& matrix, const btCollisionObject* body)
        : self(me), layers(matrix), own(body) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return BlocksController(self, ColliderOf(static_cast<btCollisionObject*>(proxy->m_clientObject)), layers);
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        // Bullet reports overlap as a negative distance. Overlaps of a tenth of a millimetre or
        // less are ignored, which keeps resting contact from causing endless small corrections.
        const float depth = -point.getDistance();
        if (depth <= 1e-4f) return 0;
        // The normal points from the second object towards the first.
        const Vec3 normal = FromBt(point.m_normalWorldOnB) * (a->getCollisionObject() == own ? 1.0f : -1.0f);
        // Only the depth not yet covered by the push is added, so several points on one floor do
        // not multiply it. With a push of 0.3 up, another upward contact 0.2 deep adds nothing,
        // and one 0.5 deep adds 0.2.
        const float along = glm::dot(push, normal);
        if (along < depth) push += normal * (depth - along);
        return 0;
    }
    const Collider& self;
    const LayerMatrix& layers;
    const btCollisionObject* own;
    Vec3 push{0, 0, 0};
};
} // namespace

PhysicsWorld::PhysicsWorld(Engine& engine)
    : engine_(engine), configuration_(std::make_unique<btDefaultCollisionConfiguration>()),
      sphereBox_(std::make_unique<btSphereBoxCollisionAlgorithm::CreateFunc>()),
      boxSphere_(std::make_unique<btSphereBoxCollisionAlgorithm::CreateFunc>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       configuration_.get())),
      contacts_(engine) {
    world_->setGravity(ToBt(gravity_));
    // Spheres on boxes (balls, wheels, the ground) take the exact test instead of the general
    // convex one: half the cost of a busy step.
    boxSphere_->m_swapped = true;
    // The dispatcher looks functions up by ordered pair of shape types, so both orders are
    // registered; m_swapped tells the box-first one that the sphere is the second object. It keeps
    // raw pointers, so sphereBox_ and boxSphere_ must stay alive while it is in use.
    dispatcher_->registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, sphereBox_.get());
    dispatcher_->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, boxSphere_.get());
}

PhysicsWorld::~PhysicsWorld() {
    // Colliders and rigid bodies can outlive the world, and a pointer left in them would make
    // their later calls reach a destroyed object. Each body leaves the Bullet world before it is
    // freed, and goes before the shape it points to.
    for (Collider* c : colliders_) {
        if (c->body_) world_->removeRigidBody(c->body_.get());
        c->body_.reset();
        c->shape_.reset();
        c->world_ = nullptr;
    }
    for (Rigidbody* rb : rigidbodies_) {
        rb->world_ = nullptr;
        rb->primary_ = nullptr;
    }
}

void PhysicsWorld::SetGravity(Vec3 gravity) {
    gravity_ = gravity;
    world_->setGravity(ToBt(gravity));
    // Bullet's own setGravity passes the new value only to bodies that are awake, so the loop
    // gives it to sleeping ones too. Bodies with gravity switched off are left out.
    for (Rigidbody* rb : rigidbodies_)
        if (rb->primary_ && rb->primary_->body_ && rb->useGravity_) rb->primary_->body_->setGravity(ToBt(gravity));
}

// The step -------------------------------------------------------------------------------------

void PhysicsWorld::OnPhysicsStep(float seconds) {
    ++steps_;
    // The order matters: transforms go in before the simulation so that it starts from where
    // scripts put things, and contacts are dispatched after the write-back so that callbacks see
    // the poses and velocities at the end of the step.
    SyncBodiesFromTransforms(seconds);
    ApplyRigidbodies(seconds);
    // With zero substeps Bullet advances once by exactly the time given, without splitting it or
    // saving a remainder.
    world_->stepSimulation(seconds, 0);
    WriteDynamicBodiesBack();
    CollectContacts();
    FeedInjectedContacts();
    contacts_.Dispatch();
}

void PhysicsWorld::SyncBodiesFromTransforms(float seconds) {
    // Syncing can rebuild bodies (a changed scale), which never adds or removes colliders.
    for (Collider* c : colliders_) SyncCollider(*c, seconds);
}

void PhysicsWorld::SyncCollider(Collider& c, float seconds) {
    if (!c.body_) return;
    const Transform& t = c.GetTransform();
    // Scale, dimensions and center are built into the shape and its pose, so a change in one of
    // them needs new bodies. The rebuild records the current pose itself, which is why the rest of
    // the sync can be skipped.
    if (t.LossyScale() != c.builtScale_ || c.ShapeParameters() != c.builtParameters_ || c.center != c.builtCenter_)
        return RebuildBodiesOf(c.GetGameObject());
    if (c.GetGameObject().Layer() != c.layerInWorld_ || c.filterVersion_ != layers_.Version()) RefreshFilter(c);

    const Vec3 position = t.Position();
    const Quat rotation = t.Rotation();
    // For a dynamic body the synced pose is what the last write-back left in the transform, so a
    // difference here means that something else moved the object since. The comparison is exact,
    // and even a tiny change counts.
    const bool moved = position != c.syncedPosition_ || rotation != c.syncedRotation_;
    btRigidBody& body = *c.body_;
    if (c.kind_ == BodyKind::Kinematic)
        body.setLinearVelocity(moved && seconds > 0 ? ToBt((position - c.syncedPosition_) / seconds)
                                                    : btVector3(0, 0, 0));
    // A dynamic body keeps its velocity when its transform is moved by hand, but it is woken,
    // since Bullet does not simulate a sleeping body at its new place.
    if (moved) {
        const btTransform pose = PoseOf(c);
        body.setWorldTransform(pose);
        body.setInterpolationWorldTransform(pose);
        if (c.kind_ == BodyKind::Dynamic) body.activate(true);
    }
    c.syncedPosition_ = position;
    c.syncedRotation_ = rotation;
}

void PhysicsWorld::ApplyRigidbodies(float seconds) {
    for (Rigidbody* rb : rigidbodies_) {
        // Called before the kinematic test, so a kinematic rigid body is asked as well and its
        // result is discarded.
        const Vec3 dv = rb->TakeVelocityChange(seconds);
        if (rb->isKinematic_) continue;
        Collider* primary = rb->primary_;
        // A rigid body that has no dynamic collider to carry it, for example one without any
        // collider, is moved without Bullet and so passes through everything.
        if (!primary || !primary->body_ || primary->kind_ != BodyKind::Dynamic) {
            IntegrateFreeBody(*rb, seconds, dv);
            continue;
        }
        btRigidBody& body = *primary->body_;
        const btVector3 velocity = ToBt(rb->velocity_ + dv);
        const btVector3 spin = ToBt(rb->angularVelocity_);
        // After a step velocity_ equals the body's own velocity, so the two differ only if a force
        // or a script changed something. Writing and waking without this test would keep a resting
        // body from ever falling asleep.
        if (velocity != body.getLinearVelocity() || spin != body.getAngularVelocity()) {
            body.setLinearVelocity(velocity);
            body.setAngularVelocity(spin);
            body.activate(true);
        }
    }
}

void PhysicsWorld::IntegrateFreeBody(Rigidbody& rb, float seconds, Vec3 dv) {
    rb.velocity_ += dv;
    if (rb.useGravity_) rb.velocity_ += gravity_ * seconds;
    // The same damping rule as Bullet uses, independent of the step length: a drag of 0.5 halves
    // the speed in one second, which is a factor of about 0.986 for a step of 0.02 s. The clamp
    // keeps the base of the power from going negative.
    rb.velocity_ *= std::pow(1.0f - std::clamp(rb.drag, 0.0f, 1.0f), seconds);
    Transform& t = rb.GetTransform();
    t.SetPosition(t.Position() + rb.velocity_ * seconds);
    // The vector's length is the turning rate and its direction the axis, so a nearly zero spin is
    // skipped before the division. Multiplying from the left turns the object about world axes.
    const float spin = glm::length(rb.angularVelocity_);
    if (spin > 1e-6f && !rb.freezeRotation)
        t.SetRotation(glm::angleAxis(spin * seconds, rb.angularVelocity_ / spin) * t.Rotation());
}

void PhysicsWorld::WriteDynamicBodiesBack() {
    for (Rigidbody* rb : rigidbodies_) {
        Collider* c = rb->primary_;
        if (!c || c->kind_ != BodyKind::Dynamic || !c->body_) continue;
        const btTransform& pose = c->body_->getWorldTransform();
        const Quat rotation = FromBt(pose.getRotation());
        Transform& t = c->GetTransform();
        t.SetRotation(rotation);
        // Undoes PoseOf: the body sits at the shape's centre, so the scaled and rotated offset is
        // taken off again. With center (0, 1, 0), scale 2 and no rotation, a body at height 5 puts
        // the object at height 3.
        t.SetPosition(FromBt(pose.getOrigin()) - rotation * (c->center * c->builtScale_));
        // Read back from the transform, because a value rounded on its way through would otherwise
        // look like a move by hand at the next sync.
        c->syncedPosition_ = t.Position();
        c->syncedRotation_ = t.Rotation();
        rb->velocity_ = FromBt(c->body_->getLinearVelocity());
        rb->angularVelocity_ = FromBt(c->body_->getAngularVelocity());
    }
}

void PhysicsWorld::CollectContacts() {
    const int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        Collider* a = ColliderOf(m->getBody0());
        Collider* b = ColliderOf(m->getBody1());
        if (!a || !b || SameObject(*a, *b)) continue;
        // Bullet keeps manifolds for pairs that are merely near each other, so a pair counts only
        // if it has a point within kTouchDistance. The first such point is enough, since the
        // tracker holds one contact per pair.
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            if (p.getDistance() > kTouchDistance) continue;
            contacts_.Touch(*a, *b, FromBt(p.getPositionWorldOnB()), FromBt(p.m_normalWorldOnB), false, false);
            break;
        }
    }
}

void PhysicsWorld::FeedInjectedContacts() {
    for (Injected& contact : injected_) {
        Collider* a = contact.a.Get();
        Collider* b = contact.b.Get();
        // Counted down before the checks, so the time runs on even in a step where the pair cannot
        // be reported.
        --contact.stepsLeft;
        if (!a || !b || a->world_ != this || b->world_ != this) continue;
        const Vec3 pa = a->GetTransform().Position();
        const Vec3 pb = b->GetTransform().Position();
        // An injected contact has no real geometry: its point is midway between the two objects
        // and its normal runs from b to a. Objects in the same place give no direction, so up is
        // used instead of normalising a zero vector.
        const Vec3 apart = pa - pb;
        const Vec3 normal = glm::length(apart) > 1e-6f ? glm::normalize(apart) : kUp;
        contacts_.Touch(*a, *b, (pa + pb) * 0.5f, normal, true, contact.pulse);
    }
    std::erase_if(injected_, [](const Injected& c) { return c.stepsLeft <= 0 || !c.a || !c.b; });
}

void PhysicsWorld::InjectContact(Collider& a, Collider& b, float seconds) {
    if (&a == &b) return;
    if (a.world_ != this || b.world_ != this) {
        engine_.GetLog().Warning(
            fmt::format("Physics: no contact between '{}' and '{}': both need an active collider", a.Name(), b.Name()));
        return;
    }
    const double step = engine_.GetClock().FixedDeltaTime();
    // A time of zero or less gives a single step marked as a pulse. Other times are rounded to
    // whole steps, but at least one: with steps of 0.02 s, 0.1 s lasts 5 steps and 0.005 s lasts
    // 1.
    const int steps = seconds <= 0 || step <= 0 ? 1 : std::max(1, static_cast<int>(std::lround(seconds / step)));
    // A new injection replaces one still running for the same pair in either order, so durations
    // do not add up.
    std::erase_if(injected_, [&](const Injected& c) { return (c.a == &a && c.b == &b) || (c.a == &b && c.b == &a); });
    injected_.push_back({&a, &b, steps, seconds <= 0});
}

// Bodies ---------------------------------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider& c) {
    if (c.world_) return;
    c.world_ = this;
    // Numbered only once, so a collider that is switched off and on again keeps its place in the
    // order of callbacks.
    if (c.sequence_ == 0) c.sequence_ = nextSequence_++;
    colliders_.push_back(&c);
    RebuildBodiesOf(c.GetGameObject());
}

void PhysicsWorld::RemoveCollider(Collider& c, bool notify) {
    if (c.world_ != this) return;
    DestroyBody(c);
    std::erase(colliders_, &c);
    c.world_ = nullptr;
    std::erase_if(injected_, [&](const Injected& i) { return i.a.Get() == &c || i.b.Get() == &c; });
    if (!notify) return contacts_.Drop(c);
    // The rigid body may take another collider of the object as its shape.
    if (Rigidbody* rb = RigidbodyOf(c.GetGameObject()); rb && !rb->primary_) RebuildBodiesOf(c.GetGameObject());
    // Comes last because the exit callbacks run script code, which may add or remove colliders; by
    // now the lists and bodies are consistent again.
    contacts_.Forget(c);
}

void PhysicsWorld::AddRigidbody(Rigidbody& rb) {
    if (rb.world_) return;
    rb.world_ = this;
    rigidbodies_.push_back(&rb);
    RebuildBodiesOf(rb.GetGameObject());
}

void PhysicsWorld::RemoveRigidbody(Rigidbody& rb, bool rebuild) {
    if (rb.world_ != this) return;
    std::erase(rigidbodies_, &rb);
    rb.world_ = nullptr;
    rb.primary_ = nullptr;
    // Without the rigid body, the object's colliders become static again, except for character
    // controllers.
    if (rebuild) RebuildBodiesOf(rb.GetGameObject());
}

// Both look only at what is registered, never at the object's components, so that they are safe
// while an object is being torn down.
Rigidbody* PhysicsWorld::RigidbodyOf(const GameObject& object) const {
    for (Rigidbody* rb : rigidbodies_)
        if (&rb->GetGameObject() == &object) return rb;
    return nullptr;
}

std::vector<Collider*> PhysicsWorld::CollidersOf(const GameObject& object) const {
    std::vector<Collider*> out;
    for (Collider* c : colliders_)
        if (&c->GetGameObject() == &object) out.push_back(c);
    return out;
}

Collider* PhysicsWorld::PrimaryColliderOf(const GameObject& object) const {
    Collider* firstTrigger = nullptr;
    // The first solid collider in registration order wins, and a trigger is taken only when there
    // is no solid one. With a trigger, a box and a sphere registered in that order, the box
    // carries the rigid body.
    for (Collider* c : CollidersOf(object)) {
        if (c->IsController()) continue;
        if (!c->isTrigger) return c;
        if (!firstTrigger) firstTrigger = c;
    }
    return firstTrigger;
}

BodyKind PhysicsWorld::KindOf(const Collider& c) const {
    if (c.IsController()) return BodyKind::Kinematic;
    const Rigidbody* rb = RigidbodyOf(c.GetGameObject());
    if (!rb) return BodyKind::Static;
    // Only the primary collider can be dynamic. The object's other colliders get kinematic bodies
    // that follow the transform it writes.
    if (PrimaryColliderOf(c.GetGameObject()) != &c) return BodyKind::Kinematic;
    return rb->isKinematic_ ? BodyKind::Kinematic : BodyKind::Dynamic;
}

void PhysicsWorld::RebuildBodiesOf(GameObject& object) {
    const std::vector<Collider*> mine = CollidersOf(object);
    // All old bodies go before the first new one is built, because the primary role may pass from
    // one collider to another. The contact tracker is not told, so a pair that still touches after
    // the next step gets no second begin.
    for (Collider* c : mine) DestroyBody(*c);
    for (Collider* c : mine) BuildBody(*c);
    // Colliders of one object never push one another.
    for (Collider* a : mine)
        for (Collider* b : mine)
            if (a != b) a->body_->setIgnoreCollisionCheck(b->body_.get(), true);
}

btTransform PhysicsWorld::PoseOf(const Collider& c) const {
    const Transform& t = c.GetTransform();
    // Reads the scale recorded by BuildBody rather than the current one, so builtScale_ must be
    // set before this is called.
    const Vec3 offset = c.center * c.builtScale_;
    // A character controller's capsule stays upright whatever the object's rotation.
    if (c.IsController()) return bullet::MakeTransform(t.Position() + offset, Quat(1, 0, 0, 0));
    const Quat rotation = t.Rotation();
    return bullet::MakeTransform(t.Position() + rotation * offset, rotation);
}

void PhysicsWorld::BuildBody(Collider& c) {
    const Transform& t = c.GetTransform();
    // These three record what the body is made from; SyncCollider compares them with the current
    // values to decide on a rebuild.
    c.builtScale_ = t.LossyScale();
    c.builtParameters_ = c.ShapeParameters();
    c.builtCenter_ = c.center;
    c.shape_ = c.MakeShape(c.builtScale_);
    c.kind_ = KindOf(c);
    Rigidbody* owner = RigidbodyOf(c.GetGameObject());
    if (owner && !c.IsController() && PrimaryColliderOf(c.GetGameObject()) == &c) owner->primary_ = &c;
    Rigidbody* rb = c.kind_ == BodyKind::Dynamic ? owner : nullptr;

    // Static and kinematic bodies get zero mass, which Bullet takes to mean that forces cannot
    // move them.
    const float mass = rb ? rb->EffectiveMass() : 0.0f;
    btVector3 inertia(0, 0, 0);
    if (rb) c.shape_->calculateLocalInertia(mass, inertia);
    // No motion state is passed: poses go in through SyncCollider and come out through
    // WriteDynamicBodiesBack.
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, c.shape_.get(), inertia);
    info.m_startWorldTransform = PoseOf(c);
    c.body_ = std::make_unique<btRigidBody>(info);
    btRigidBody& body = *c.body_;
    body.setUserPointer(&c);

    int flags = body.getCollisionFlags();
    // A trigger still produces contact points for CollectContacts to find, but the solver does not
    // push anything because of them.
    if (c.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (c.kind_ == BodyKind::Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(flags);
    // Bullet skips a pair when neither body is awake, so a kinematic body that fell asleep could
    // be moved onto a sleeping one unnoticed.
    if (c.kind_ == BodyKind::Kinematic) body.setActivationState(DISABLE_DEACTIVATION);
    if (rb) {
        body.setDamping(std::clamp(rb->drag, 0.0f, 1.0f), std::clamp(rb->angularDrag, 0.0f, 1.0f));
        if (rb->freezeRotation) body.setAngularFactor(0);
        if (!rb->useGravity_) body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setLinearVelocity(ToBt(rb->velocity_));
        body.setAngularVelocity(ToBt(rb->angularVelocity_));
    }
    // Flags must be set before this, because on insertion Bullet gives its world gravity to a
    // dynamic body unless BT_DISABLE_WORLD_GRAVITY is set.
    InsertBody(c);
    if (rb && !rb->useGravity_) body.setGravity(btVector3(0, 0, 0));
    c.syncedPosition_ = t.Position();
    c.syncedRotation_ = t.Rotation();
}

void PhysicsWorld::InsertBody(Collider& c) {
    const int layer = c.GetGameObject().Layer();
    // Two bodies are paired only if each one's group bit is in the other's mask. A layer outside 0
    // to 31 gives zero for both, so such a body touches nothing.
    const auto group = static_cast<int>(LayerMatrix::Bit(layer));
    const auto mask = static_cast<int>(layers_.MaskFor(layer));
    world_->addRigidBody(c.body_.get(), group, mask);
    c.layerInWorld_ = layer;
    c.filterVersion_ = layers_.Version();
}

void PhysicsWorld::RefreshFilter(Collider& c) {
    // Bullet takes group and mask at insertion, so the body is removed and added again. Unlike a
    // rebuild, this keeps the body with its pose and velocity.
    world_->removeRigidBody(c.body_.get());
    InsertBody(c);
}

void PhysicsWorld::DestroyBody(Collider& c) {
    if (!c.body_) return;
    // The object's other bodies hold raw pointers to this one in their ignore lists, which must be
    // cleared before it is freed.
    for (Collider* other : CollidersOf(c.GetGameObject()))
        if (other != &c && other->body_) other->body_->setIgnoreCollisionCheck(c.body_.get(), false);
    world_->removeRigidBody(c.body_.get());
    c.body_.reset();
    c.shape_.reset();
    if (Rigidbody* rb = RigidbodyOf(c.GetGameObject()); rb && rb->primary_ == &c) rb->primary_ = nullptr;
}

// Queries --------------------------------------------------------------------------------------

namespace {
RaycastHit MakeHit(Collider& c, const btVector3& point, const btVector3& normal, float distance) {
    RaycastHit hit;
    hit.collider = &c;
    hit.gameObject = &c.GetGameObject();
    hit.rigidbody = c.AttachedRigidbody();
    hit.transform = &c.GetTransform();
    hit.point = FromBt(point);
    // Normalising a zero vector would give invalid numbers, so up is reported instead.
    hit.normal = FromBt(normal.fuzzyZero() ? btVector3(0, 1, 0) : normal.normalized());
    hit.distance = distance;
    return hit;
}
} // namespace

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, std::uint32_t layerMask,
                           bool includeTriggers) const {
    // A zero direction cannot be normalised. On this and the other false returns, hit keeps
    // whatever the caller had in it.
    if (glm::length(direction) < 1e-9f || maxDistance <= 0) return false;
    const float reach = std::min(maxDistance, kMaxRayDistance);
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + glm::normalize(direction) * reach);
    RayCallback cb(from, to, layerMask, includeTriggers);
    world_->rayTest(from, to, cb);
    Collider* c = cb.hasHit() ? ColliderOf(cb.m_collisionObject) : nullptr;
    if (!c) return false;
    // The fraction runs from 0 to 1 along the shortened ray, so it is scaled by reach, not by
    // maxDistance: 0.25 of a 40 m ray is 10 m.
    hit = MakeHit(*c, cb.m_hitPointWorld, cb.m_hitNormalWorld, cb.m_closestHitFraction * reach);
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                                 std::uint32_t layerMask, bool includeTriggers) const {
    std::vector<RaycastHit> hits;
    if (glm::length(direction) < 1e-9f || maxDistance <= 0) return hits;
    const float reach = std::min(maxDistance, kMaxRayDistance);
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + glm::normalize(direction) * reach);
    AllRayCallback cb(from, to, layerMask, includeTriggers);
    world_->rayTest(from, to, cb);
    for (int i = 0; i < cb.m_collisionObjects.size(); ++i)
        if (Collider* c = ColliderOf(cb.m_collisionObjects[i]))
            hits.push_back(MakeHit(*c, cb.m_hitPointWorld[i], cb.m_hitNormalWorld[i], cb.m_hitFractions[i] * reach));
    // Bullet reports hits in the order it visits objects, not by distance.
    std::sort(hits.begin(), hits.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

// Character controllers ------------------------------------------------------------------------

void PhysicsWorld::Depenetrate(CharacterController& controller, Vec3& origin) {
    btRigidBody& body = *controller.body_;
    // Leaving one collider can push the capsule into another, so the test is repeated from the new
    // place until nothing notable overlaps or the rounds run out. The body is moved each time
    // because contactTest reads its own pose.
    for (int i = 0; i < kMaxSlides; ++i) {
        body.setWorldTransform(bullet::MakeTransform(origin, Quat(1, 0, 0, 0)));
        PenetrationCallback cb(controller, layers_, &body);
        world_->contactTest(&body, cb);
        if (glm::length(cb.push) <= 1e-4f) return;
        origin += cb.push;
    }
}

int PhysicsWorld::MoveController(CharacterController& controller, Vec3 motion, std::vector<ControllerHit>& hits,
                                 bool& grounded) {
    Transform& t = controller.GetTransform();
    grounded = false;
    // A controller without a body moves freely, with no flags, no hits and no ground.
    if (!controller.body_) {
        t.SetPosition(t.Position() + motion);
        return CharacterController::kNone;
    }
    const Vec3 offset = controller.center * controller.builtScale_;
    Vec3 origin = t.Position() + offset;
    Depenetrate(controller, origin);

    const float length = glm::length(motion);
    const Vec3 direction = length > 0 ? motion / length : Vec3(0);
    // A surface counts as ground when its normal is no farther from up than slopeLimit. At 45
    // degrees the cosine is about 0.707, so a normal with y 0.8 is ground and one with 0.6 is a
    // side; ceilings use the same limit mirrored.
    const float groundCos = std::cos(glm::radians(std::clamp(controller.slopeLimit, 0.0f, 90.0f)));
    // The cast relies on the controller's MakeShape returning a convex shape, the only kind that
    // convexSweepTest accepts.
    const auto* shape = static_cast<const btConvexShape*>(controller.shape_.get());
    int flags = CharacterController::kNone;
    Vec3 remaining = motion;
    for (int i = 0; i < kMaxSlides && glm::length(remaining) > 1e-6f; ++i) {
        const btVector3 from = ToBt(origin);
        const btVector3 to = ToBt(origin + remaining);
        SweepCallback cb(controller, layers_, from, to);
        world_->convexSweepTest(shape, btTransform(btQuaternion::getIdentity(), from),
                                btTransform(btQuaternion::getIdentity(), to), cb);
        Collider* other = cb.hasHit() ? ColliderOf(cb.m_hitCollisionObject) : nullptr;
        if (!other) {
            origin += remaining;
            break;
        }
        const float distance = glm::length(remaining);
        const Vec3 along = remaining / distance;
        const float travel = cb.m_closestHitFraction * distance;
        // The capsule stops a little before the surface and never moves backwards: a hit after
        // 0.505 m moves it 0.495 m, and one within the first centimetre does not move it.
        origin += along * std::max(0.0f, travel - kContactOffset);
        Vec3 normal = glm::normalize(FromBt(cb.m_hitNormalWorld));
        if (glm::dot(normal, along) > 0) normal = -normal;

        // Sliding can meet the same collider in several sweeps; only the first meeting is
        // recorded, with the normal it had then.
        if (std::none_of(hits.begin(), hits.end(), [&](const ControllerHit& h) { return h.collider == other; })) {
            ControllerHit hit;
            hit.gameObject = &other->GetGameObject();
            hit.controller = &controller;
            hit.collider = other;
            hit.rigidbody = other->AttachedRigidbody();
            hit.transform = &other->GetTransform();
            hit.point = FromBt(cb.m_hitPointWorld);
            hit.normal = normal;
            hit.moveDirection = direction;
            hit.moveLength = length;
            hits.push_back(hit);
        }
        if (normal.y >= groundCos) {
            flags |= CharacterController::kBelow;
            grounded = true;
        } else if (normal.y <= -groundCos) {
            flags |= CharacterController::kAbove;
        } else {
            flags |= CharacterController::kSides;
        }
        // What is left beyond the hit loses its part into the surface and slides on. Moving by (1,
        // -1, 0) and meeting a level floor halfway leaves (0.5, -0.5, 0), which becomes (0.5, 0,
        // 0). The centimetre held back above is not carried over.
        remaining = along * (distance - travel);
        remaining -= normal * glm::dot(remaining, normal);
    }
    // origin is the capsule's centre, so the offset added at the start is taken off again.
    t.SetPosition(origin - offset);
    // Later sweeps this frame see the controller where it now is; the next step's sync works out
    // its velocity from where it was at the last step.
    controller.body_->setWorldTransform(bullet::MakeTransform(origin, Quat(1, 0, 0, 0)));
    // Bullet refreshes bounds by itself during a step, so without this call rays and sweeps made
    // before the next one could miss the controller at its new place.
    world_->updateSingleAabb(controller.body_.get());
    return flags;
}

} // namespace pv
