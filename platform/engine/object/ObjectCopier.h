#pragma once

namespace pv {

class Component;
class Engine;
class FieldLayout;
class GameObject;
class NameTagIndex;
class Scene;
class Transform;
namespace detail {
class CopyMap;
}

/// Makes the copies of a spawn: the original's tree in hierarchy order, each object with its
/// name, tag, layer, switch and local pose, each component of its class with its field values.
/// Fields are copied by their offsets in the class's layout (plain ones as bytes), then the
/// properties through their operations, so that a setter sees the copied state. The copies are
/// built only: bringing them to life is the engine's.
class ObjectCopier {
public:
    ObjectCopier(Engine& engine, NameTagIndex& index) : engine_(engine), index_(index) {}

    /// Copies the original's tree under parent (top level when null) into scene. The map lists the
    /// copies in the order they were made, parents first, and matches originals to copies.
    GameObject& CopyTree(const GameObject& original, Transform* parent, Scene& scene, detail::CopyMap& map) const;
    /// Points the copies' references that reach into the original at the matching copies;
    /// references to anything else are kept.
    static void RetargetReferences(const detail::CopyMap& map);

private:
    /// Levels copied by nested calls; below them the copy goes on without the call stack.
    static constexpr int kNestedDepth = 32;

    GameObject& CopyNested(const GameObject& original, Transform* parent, Scene& scene, detail::CopyMap& map,
                           int depth) const;
    GameObject& CopyDeep(const GameObject& original, Transform* parent, Scene& scene, detail::CopyMap& map) const;
    /// One object and its components, linked under parent.
    GameObject& CopyObject(const GameObject& original, Transform* parent, Scene& scene, detail::CopyMap& map) const;
    void CopyComponents(const GameObject& original, GameObject& copy, detail::CopyMap& map) const;
    /// Copies the bound fields; returns the class's layout, which says where references may be.
    static const FieldLayout& CopyFields(const Component& from, Component& to);
    static void RetargetReferencesOf(Component& component, const detail::CopyMap& map);

    Engine& engine_;
    NameTagIndex& index_;
};

} // namespace pv
