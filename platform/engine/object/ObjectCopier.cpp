#include "platform/engine/object/ObjectCopier.h"

#include <cstring>

#include <fmt/format.h>

#include "platform/engine/Engine.h"
#include "platform/engine/detail/CopyMap.h"

namespace pv {

namespace {
// Fields of the usual sizes are copied inline; anything else goes through its type.
bool CopyPlainBytes(void* dst, const void* src, std::size_t size) {
    switch (size) {
    case 1: std::memcpy(dst, src, 1); return true;
    case 4: std::memcpy(dst, src, 4); return true;
    case 8: std::memcpy(dst, src, 8); return true;
    case 12: std::memcpy(dst, src, 12); return true;
    case 16: std::memcpy(dst, src, 16); return true;
    default: return false;
    }
}

// The copy of an original is of the original's class, so the reference still fits.
void RetargetReference(void* field, const detail::CopyMap& map) {
    Handle& handle = Ref<Object>::HandleIn(field);
    if (const Handle copy = map.Find(handle); copy.index != 0) handle = copy;
}

void RetargetValue(void* field, const TypeDesc& type, const detail::CopyMap& map, int depth) {
    if (depth > 16) return;
    switch (type.Kind()) {
    case FieldKind::ObjectRef:
    case FieldKind::ComponentRef: RetargetReference(field, map); return;
    case FieldKind::Array: {
        const std::size_t n = type.Size(field);
        for (std::size_t i = 0; i < n; ++i) RetargetValue(type.At(field, i), *type.Element(), map, depth + 1);
        return;
    }
    case FieldKind::Record:
        if (const ClassInfo* cls = type.Class())
            cls->ForEachField([&](const FieldInfo& f) {
                if (!f.IsProperty()) RetargetValue(f.access(field), *f.type, map, depth + 1);
            });
        return;
    default: return;
    }
}
} // namespace

[[gnu::always_inline]] inline void ObjectCopier::CopyComponents(const GameObject& original, GameObject& copy,
                                                                detail::CopyMap& map) const {
    const auto components = original.Components();
    for (std::size_t i = 1; i < components.size(); ++i) { // the transform (first) is copied with its object
        const Component& source = *components[i];
        if (!source.Class().create) {
            engine_.GetLog().Warning(
                fmt::format("Spawn: component {} of '{}' cannot be copied", source.Class().name, original.Name()));
            continue;
        }
        std::unique_ptr<Component> component = engine_.Classes().Create(source.Class());
        Component& target = *component;
        copy.AddCopiedComponent(std::move(component));
        const FieldLayout& layout = CopyFields(source, target);
        if (source.IsBehaviour()) static_cast<Behaviour&>(target).CopySwitch(static_cast<const Behaviour&>(source));
        map.Add(source, target);
        if (!layout.References().empty()) map.AddCopyWithReferences(&target);
    }
}

[[gnu::always_inline]] inline GameObject& ObjectCopier::CopyObject(const GameObject& original, Transform* parent,
                                                                   Scene& scene, detail::CopyMap& map) const {
    std::unique_ptr<GameObject> object(new GameObject(engine_, original, index_.NextOrder()));
    GameObject& copy = *object;
    Transform& t = copy.GetTransform();
    const Transform& from = original.GetTransform();
    t.CopyLocalPose(from);
    if (parent) t.AttachTo(*parent);
    scene.Adopt(std::move(object));
    map.AddObject(original, copy);
    map.Add(from, t);
    CopyComponents(original, copy, map);
    t.ReserveChildren(from.Children().size());
    return copy;
}

GameObject& ObjectCopier::CopyTree(const GameObject& original, Transform* parent, Scene& scene,
                                   detail::CopyMap& map) const {
    return CopyNested(original, parent, scene, map, 0);
}

GameObject& ObjectCopier::CopyNested(const GameObject& original, Transform* parent, Scene& scene, detail::CopyMap& map,
                                     int depth) const {
    if (depth >= kNestedDepth) [[unlikely]]
        return CopyDeep(original, parent, scene, map);
    // The next original comes from the original's own list of children, so that finding it does
    // not wait on the copy just made (the deep walk reads the way on from the copies).
    GameObject& copy = CopyObject(original, parent, scene, map);
    Transform* const to = &copy.GetTransform();
    for (const Transform* child : original.GetTransform().children_)
        CopyNested(child->GetGameObject(), to, scene, map, depth + 1);
    return copy;
}

GameObject& ObjectCopier::CopyDeep(const GameObject& original, Transform* parent, Scene& scene,
                                   detail::CopyMap& map) const {
    // Depth first, children in order, as the nested copy goes, but with neither the call stack
    // nor a list of originals to copy: a hierarchy may be deeper than the stack, and a spawn
    // should not allocate for its walk. The copies show the way: the copy of an original's parent
    // is the copy's parent, and the children that copy has so far say which original comes next.
    const Transform* from = &original.GetTransform();
    Transform* to = &CopyObject(original, parent, scene, map).GetTransform();
    const Transform* const top = to;
    for (;;) {
        const Transform* next = nullptr; // the next original to copy, under `under`
        Transform* under = nullptr;
        if (!from->children_.empty()) {
            next = from->children_.front();
            under = to;
        } else {
            for (; to != top; from = from->parent_, to = to->parent_) {
                const std::size_t copied = to->parent_->children_.size();
                if (copied < from->parent_->children_.size()) {
                    next = from->parent_->children_[copied];
                    under = to->parent_;
                    break;
                }
            }
            if (!next) return top->GetGameObject();
        }
        from = next;
        to = &CopyObject(next->GetGameObject(), under, scene, map).GetTransform();
    }
}

const FieldLayout& ObjectCopier::CopyFields(const Component& from, Component& to) {
    void* dst = static_cast<void*>(&to);
    void* src = static_cast<void*>(const_cast<Component*>(&from));
    const FieldLayout& layout = from.Class().Layout(src);
    for (const FieldLayout::Slot& slot : layout.Fields()) {
        if (!CopyPlainBytes(FieldLayout::At(dst, slot), FieldLayout::At(src, slot), slot.plainSize))
            slot.type->Copy(FieldLayout::At(dst, slot), FieldLayout::At(src, slot));
    }
    for (const FieldInfo* f : layout.Properties()) f->set(dst, f->get(src));
    return layout;
}

[[gnu::always_inline]] inline void ObjectCopier::RetargetReferencesOf(Component& component,
                                                                      const detail::CopyMap& map) {
    void* self = static_cast<void*>(&component);
    for (const FieldLayout::Slot& slot : component.Class().Layout(self).References()) {
        void* field = FieldLayout::At(self, slot);
        if (slot.isReference)
            RetargetReference(field, map);
        else
            RetargetValue(field, *slot.type, map, 0);
    }
}

void ObjectCopier::RetargetReferences(const detail::CopyMap& map) {
    for (Component* c : map.CopiesWithReferences()) RetargetReferencesOf(*c, map);
}

} // namespace pv
