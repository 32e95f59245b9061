#pragma once
#include <span>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/object/ArenaAllocator.h"
#include "platform/engine/object/Component.h"

namespace pv {

/// Position, rotation and scale of an object relative to its parent, and the parent/child links.
/// Every object has exactly one, created with it. Children are kept in hierarchy order.
class Transform final : public Component {
public:
    Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) { localPosition_ = p; }
    Quat LocalRotation() const { return localRotation_; }
    void SetLocalRotation(Quat q) { localRotation_ = glm::normalize(q); }
    Vec3 LocalEulerAngles() const { return QuatToEuler(localRotation_); }
    void SetLocalEulerAngles(Vec3 degrees) { localRotation_ = EulerToQuat(degrees); }
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) { localScale_ = s; }

    /// World-space position, rotation and Euler angles.
    Vec3 Position() const;
    void SetPosition(Vec3 world);
    Quat Rotation() const;
    void SetRotation(Quat world);
    Vec3 EulerAngles() const { return QuatToEuler(Rotation()); }
    void SetEulerAngles(Vec3 degrees) { SetRotation(EulerToQuat(degrees)); }
    Vec3 LossyScale() const;

    Vec3 Forward() const { return Rotation() * kForward; }
    Vec3 Right() const { return Rotation() * kRight; }
    Vec3 Up() const { return Rotation() * kUp; }

    /// Local-to-world matrix.
    glm::mat4 LocalToWorld() const;
    /// Local-to-parent matrix.
    glm::mat4 LocalMatrix() const;
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const { return Rotation() * local; }

    void Translate(Vec3 worldOffset) { SetPosition(Position() + worldOffset); }
    /// Rotates by Euler angles in degrees about the object's own axes.
    void Rotate(Vec3 degrees) { SetLocalRotation(localRotation_ * EulerToQuat(degrees)); }
    void LookAt(Vec3 worldTarget, Vec3 up = kUp);

    Transform* Parent() const { return parent_; }
    /// Re-parents this object (null: top level of its scene); keepWorld keeps its world pose.
    void SetParent(Transform* parent, bool keepWorld = true);
    /// Makes the object top level, keeping its world pose.
    void Detach() { SetParent(nullptr, true); }
    std::span<Transform* const> Children() const { return children_; }
    int ChildCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    /// A descendant by slash-separated path of names ("Panel/Button"), or null.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;
    int SiblingIndex() const;
    Transform& Root();

    /// How a walk of the hierarchy goes on after it has visited an object.
    enum class Walk { Descend, SkipChildren, Stop };
    /// Visits this transform and its descendants depth first, each parent before its children and
    /// children in order, with visit(Transform&) returning a Walk; false when a visit stopped it.
    /// It keeps its path in a list, not on the call stack, so a chain of any depth can be walked;
    /// a parent's children are read as the walk reaches them, as a recursive walk would.
    template <class Visit>
    bool WalkSubtree(Visit&& visit) const;

private:
    friend class Engine;
    friend class GameObject;
    friend class SceneLoader;
    friend class ObjectCopier;
    /// Links this top-level transform under parent as its last child. Only the link: the scene
    /// the object belongs to, its activity and its pose are the caller's to keep.
    void AttachTo(Transform& parent) {
        parent_ = &parent;
        parent.children_.push_back(this);
    }
    /// Unlinks this transform from its parent; nothing when it is top level.
    void DetachFromParent();
    void ReserveChildren(std::size_t count) { children_.reserve(count); }
    /// The local position, rotation and scale of another transform, as they are (a copy's).
    void CopyLocalPose(const Transform& from) {
        localPosition_ = from.localPosition_;
        localRotation_ = from.localRotation_;
        localScale_ = from.localScale_;
    }

    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    ArenaVector<Transform*> children_;
};

template <class Visit>
bool Transform::WalkSubtree(Visit&& visit) const {
    auto* self = const_cast<Transform*>(this); // the walk hands out the transforms it reaches, as Children() does
    const Walk first = visit(*self);
    if (first != Walk::Descend || children_.empty()) return first != Walk::Stop;
    struct Step {
        const Transform* parent;
        std::size_t next; ///< the child to visit next
    };
    ArenaVector<Step> path;
    path.reserve(8);
    path.push_back({this, 0});
    while (!path.empty()) {
        Step& step = path.back();
        if (step.next >= step.parent->children_.size()) {
            path.pop_back();
            continue;
        }
        Transform* child = step.parent->children_[step.next++];
        const Walk next = visit(*child);
        if (next == Walk::Stop) return false;
        if (next == Walk::Descend && !child->children_.empty()) path.push_back({child, 0});
    }
    return true;
}

} // namespace pv
