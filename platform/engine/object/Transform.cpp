/*
 * Derives world poses from local ones and edits the hierarchy. Only the local position, rotation
 * and scale are stored; a world value is computed on request from the chain of parents, so nothing
 * needs refreshing when an ancestor moves, but a read costs more the deeper the object is. World
 * setters go the other way and write local values through the parent's inverse.
 */
#include "platform/engine/object/Transform.h"

#include <algorithm>
#include <array>
#include <glm/gtc/matrix_transform.hpp>
#include <iterator>

#include "platform/engine/Engine.h"
#include "platform/engine/object/GameObject.h"

namespace pv {

namespace {
// Calls fn on each transform from the top-level ancestor down to bottom. World poses are built top
// down in the order a recursion up the chain would build them, so the results are the same to the
// bit, and a chain of any depth costs no stack.
template <class Fn>
void FromTopDown(const Transform& bottom, Fn&& fn) {
    std::array<const Transform*, 16> near; // most chains are short: no allocation for them
    std::vector<const Transform*> far;
    std::size_t depth = 0;
    // The chain is met bottom first: of 20 transforms, the lowest 16 land in near and the upper 4
    // in far.
    for (const Transform* t = &bottom; t; t = t->Parent(), ++depth) {
        if (depth < near.size())
            near[depth] = t;
        else
            far.push_back(t);
    }
    // far holds the upper ancestors, so it is replayed first, and both lists run backwards to end
    // at bottom.
    for (auto it = far.rbegin(); it != far.rend(); ++it) fn(**it);
    for (std::size_t i = std::min(depth, near.size()); i-- > 0;) fn(*near[i]);
}
} // namespace

glm::mat4 Transform::LocalMatrix() const {
    // The rightmost matrix acts on a point first: scale, then rotation, then translation.
    return glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
           glm::scale(glm::mat4(1.0f), localScale_);
}

glm::mat4 Transform::LocalToWorld() const {
    if (!parent_) return LocalMatrix();
    glm::mat4 world(1.0f);
    bool top = true;
    FromTopDown(*this, [&](const Transform& t) {
        world = top ? t.LocalMatrix() : world * t.LocalMatrix();
        top = false;
    });
    return world;
}

Vec3 Transform::Position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void Transform::SetPosition(Vec3 world) { localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world; }

Quat Transform::Rotation() const {
    if (!parent_) return localRotation_;
    Quat world{1, 0, 0, 0};
    bool top = true;
    FromTopDown(*this, [&](const Transform& t) {
        // Normalizing after each product keeps rounding error from building up along a long chain.
        world = top ? t.localRotation_ : glm::normalize(world * t.localRotation_);
        top = false;
    });
    return world;
}

void Transform::SetRotation(Quat world) {
    world = glm::normalize(world);
    // Solves parent * local = world for the local rotation.
    localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->Rotation()) * world) : world;
}

// Multiplies the scales axis by axis and ignores the rotations between levels, so under a rotated,
// unevenly scaled parent the result is only approximate.
Vec3 Transform::LossyScale() const {
    if (!parent_) return localScale_;
    Vec3 world{1, 1, 1};
    bool top = true;
    FromTopDown(*this, [&](const Transform& t) {
        world = top ? t.localScale_ : world * t.localScale_;
        top = false;
    });
    return world;
}

Vec3 Transform::TransformPoint(Vec3 local) const { return Vec3(LocalToWorld() * glm::vec4(local, 1.0f)); }

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    return Vec3(glm::inverse(LocalToWorld()) * glm::vec4(world, 1.0f));
}

void Transform::LookAt(Vec3 worldTarget, Vec3 up) {
    const Vec3 direction = worldTarget - Position();
    // With the target this close there is no usable direction, so the rotation is left alone.
    if (glm::length(direction) < 1e-6f) return;
    SetRotation(LookRotation(direction, up));
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    if (parent == parent_ || parent == this) return;
    if (parent && parent->IsChildOf(*this)) return; // would make a cycle
    // Read before the links change, since all three depend on the current chain of parents.
    const Vec3 position = Position();
    const Quat rotation = Rotation();
    const Vec3 scale = LossyScale();

    GameObject& self = GetGameObject();
    self.GetEngine().Reparent(self, parent);

    if (keepWorld) {
        SetPosition(position);
        SetRotation(rotation);
        if (parent_) {
            // Divides the parent's scale out: world scale 6 under a parent scale of 2 becomes
            // local 3. An axis the parent scales to zero cannot be divided, so it takes the world
            // value as it is.
            const Vec3 parentScale = parent_->LossyScale();
            localScale_ = {parentScale.x != 0 ? scale.x / parentScale.x : scale.x,
                           parentScale.y != 0 ? scale.y / parentScale.y : scale.y,
                           parentScale.z != 0 ? scale.z / parentScale.z : scale.z};
        } else {
            localScale_ = scale;
        }
    }
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    // From the back: a destroyed subtree unlinks its children last first, so each is found at once.
    auto& siblings = parent_->children_;
    auto it = std::find(siblings.rbegin(), siblings.rend(), this);
    // A reverse iterator's base() is one element further on, so stepping once more first yields
    // the forward iterator to this very child.
    if (it != siblings.rend()) siblings.erase(std::next(it).base());
    parent_ = nullptr;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty names are skipped, so "/Panel//Button" finds what "Panel/Button" does, and an
        // empty path yields this transform.
        if (name.empty()) continue;
        const Transform* next = nullptr;
        for (Transform* child : at->children_)
            if (child->GetGameObject().Name() == name) {
                // The first match is final: a later sibling of the same name is not tried if the
                // rest of the path fails below this one.
                next = child;
                break;
            }
        if (!next) return nullptr;
        at = next;
    }
    return const_cast<Transform*>(at);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    // The walk starts at this transform, so it counts as a child of itself.
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

int Transform::SiblingIndex() const {
    // A top-level transform has no sibling list here and reports 0 wherever it stands in its
    // scene.
    if (!parent_) return 0;
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

} // namespace pv
