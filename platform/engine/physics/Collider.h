#pragma once
#include <cstdint>
#include <memory>

#include "platform/engine/Math.h"
#include "platform/engine/object/Component.h"
#include "platform/engine/reflection/ClassBuilder.h"

class btCollisionShape;
class btRigidBody;

namespace pv {

class PhysicsWorld;
class Rigidbody;

/// How a collider's body moves in the world.
enum class BodyKind {
    Static,    ///< no rigid body: follows its transform when the transform is moved
    Kinematic, ///< moved by its transform (kinematic rigid body, character controller, extra colliders)
    Dynamic,   ///< simulated: its transform follows the body
};

/// A shape in the physics world on the object's layer. A trigger reports enter, stay and exit;
/// a solid collider blocks and reports collision begin. Present in the world while its object is
/// active; deactivating or destroying it ends its contacts (trigger exits are sent at once).
class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger = false;
    Vec3 center{0, 0, 0}; ///< offset of the shape from the object's origin, in local space

    bool IsTrigger() const { return isTrigger; }
    /// Takes effect on the body at once.
    void SetTrigger(bool trigger);
    /// The rigid body this collider belongs to (on its own object), if any.
    Rigidbody* AttachedRigidbody() const;
    bool IsInWorld() const { return body_ != nullptr; }
    BodyKind Kind() const { return kind_; }

    static void Bind(ClassBuilder<Collider>& c);

protected:
    Collider();
    void OnEnable() override;
    void OnDisable() override;

    /// The shape for the current world scale of the object.
    virtual std::unique_ptr<btCollisionShape> MakeShape(Vec3 scale) const = 0;
    /// The authored dimensions the shape is made from; a change rebuilds the body at the next step.
    virtual Vec4 ShapeParameters() const = 0;
    /// Character controllers are always kinematic.
    virtual bool IsController() const { return false; }

private:
    friend class PhysicsWorld;
    friend class ContactTracker;
    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btRigidBody> body_;
    BodyKind kind_ = BodyKind::Static;
    std::uint64_t sequence_ = 0; ///< registration order: orders contact callbacks deterministically
    int layerInWorld_ = -1;
    std::uint64_t filterVersion_ = 0;
    Vec3 builtScale_{1, 1, 1};
    Vec4 builtParameters_{0, 0, 0, 0};
    Vec3 builtCenter_{0, 0, 0};
    Vec3 syncedPosition_{0, 0, 0}; ///< the object's pose when the body was last synced
    Quat syncedRotation_{1, 0, 0, 0};
};

} // namespace pv
