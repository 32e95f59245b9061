#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/EngineService.h"
#include "platform/engine/Math.h"
#include "platform/engine/object/Ref.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/ContactTracker.h"
#include "platform/engine/physics/ControllerHit.h"
#include "platform/engine/physics/LayerMatrix.h"
#include "platform/engine/physics/RaycastHit.h"

class btBroadphaseInterface;
struct btCollisionAlgorithmCreateFunc;
class btCollisionDispatcher;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btSequentialImpulseConstraintSolver;
class btTransform;

namespace pv {

class CharacterController;
class Collider;
class Engine;
class GameObject;
class Rigidbody;

/// The physics service on Bullet: every active collider is a body in one world. Each physics step
/// it moves static and kinematic bodies to their transforms, applies the rigid bodies' velocities
/// and forces, steps the world, writes the simulated bodies back to their transforms and then
/// delivers collision begin and trigger enter/stay/exit through the ContactTracker.
class PhysicsWorld final : public EngineService {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;

    void OnPhysicsStep(float seconds) override;

    Vec3 Gravity() const { return gravity_; }
    void SetGravity(Vec3 gravity);
    LayerMatrix& Layers() { return layers_; }
    const LayerMatrix& Layers() const { return layers_; }

    /// The nearest collider along the ray within maxDistance on the masked layers; triggers only if asked.
    bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, std::uint32_t layerMask = kAllLayers,
                 bool includeTriggers = false) const;
    /// Every collider along the ray, nearest first.
    std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                       std::uint32_t layerMask = kAllLayers, bool includeTriggers = false) const;

    /// A contact between a and b in the next physics step, as if they touched: trigger enter (and
    /// exit) when either is a trigger, collision begin otherwise. seconds <= 0: enter and exit in that
    /// one step; otherwise the contact lasts that long (at least one step), with a stay every step
    /// after the first, and exits in the step after it ends.
    void InjectContact(Collider& a, Collider& b, float seconds);

    /// Physics steps run so far.
    std::uint64_t StepCount() const { return steps_; }
    std::size_t BodyCount() const { return colliders_.size(); }
    const ContactTracker& Contacts() const { return contacts_; }

    // Used by the colliders, rigid bodies and character controllers ---------------------------
    void AddCollider(Collider& collider);
    /// notify: send the trigger exits of its contacts (not while the collider is being torn down).
    void RemoveCollider(Collider& collider, bool notify = true);
    void AddRigidbody(Rigidbody& body);
    /// rebuild: turn the object's colliders back into plain ones (not while it is being torn down).
    void RemoveRigidbody(Rigidbody& body, bool rebuild = true);
    /// Rebuilds the bodies of an object's colliders after its rigid body or a trigger flag changed.
    void RebuildBodiesOf(GameObject& object);
    /// Collide-and-slide of a controller by motion; fills hits (once per collider) and returns the flags.
    int MoveController(CharacterController& controller, Vec3 motion, std::vector<ControllerHit>& hits, bool& grounded);

private:
    struct Injected {
        Ref<Collider> a, b;
        int stepsLeft = 1;
        bool pulse = false;
    };

    Rigidbody* RigidbodyOf(const GameObject& object) const;
    std::vector<Collider*> CollidersOf(const GameObject& object) const;
    btTransform PoseOf(const Collider& collider) const;
    void BuildBody(Collider& collider);
    void DestroyBody(Collider& collider);
    void InsertBody(Collider& collider);
    BodyKind KindOf(const Collider& collider) const;
    Collider* PrimaryColliderOf(const GameObject& object) const;
    void SyncBodiesFromTransforms(float seconds);
    void SyncCollider(Collider& collider, float seconds);
    void ApplyRigidbodies(float seconds);
    void IntegrateFreeBody(Rigidbody& body, float seconds, Vec3 velocityChange);
    void WriteDynamicBodiesBack();
    void CollectContacts();
    void FeedInjectedContacts();
    void RefreshFilter(Collider& collider);
    void Depenetrate(CharacterController& controller, Vec3& position);

    Engine& engine_;
    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionAlgorithmCreateFunc> sphereBox_; ///< before the dispatcher, which uses them
    std::unique_ptr<btCollisionAlgorithmCreateFunc> boxSphere_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    Vec3 gravity_{0, -9.81f, 0};
    LayerMatrix layers_;
    ContactTracker contacts_;
    std::vector<Collider*> colliders_; ///< in registration order
    std::vector<Rigidbody*> rigidbodies_;
    std::vector<Injected> injected_;
    std::uint64_t nextSequence_ = 1;
    std::uint64_t steps_ = 0;
};

} // namespace pv
