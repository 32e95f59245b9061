#pragma once
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/engine/object/Behaviour.h"
#include "platform/engine/object/Component.h"
#include "platform/engine/object/ComponentList.h"
#include "platform/engine/object/NameTagIndex.h"
#include "platform/engine/object/Transform.h"
#include "platform/engine/reflection/TypeDescs.h"

namespace pv {

class Scene;

/// A scene object: name, tag, layer, active switch, a transform and components in order.
/// The engine owns it; game code holds Ref<GameObject>.
class GameObject final : public Object {
public:
    GameObject(Engine& engine, std::string name);
    ~GameObject() override;

    // Objects come from the same arena as components (see ComponentArena.h).
    static void* operator new(std::size_t size) { return ComponentArena::Allocate(size); }
    static void operator delete(void* memory, std::size_t size) noexcept { ComponentArena::Release(memory, size); }

    const std::string& Name() const { return name_; }
    void SetName(std::string name);
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag);
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    /// The object's own switch.
    bool IsActiveSelf() const { return activeSelf_; }
    /// Active, and every parent active too.
    bool IsActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    void Activate() { SetActive(true); }
    void Deactivate() { SetActive(false); }

    Transform& GetTransform() const { return *transform_; }
    Engine& GetEngine() const { return *engine_; }
    Scene* GetScene() const { return scene_; }
    /// True once destruction has been requested or has started.
    bool IsBeingDestroyed() const { return destroyRequested_; }
    /// A spawnable template: never in the hierarchy, never called back.
    bool IsTemplate() const { return isTemplate_; }

    std::span<const std::unique_ptr<Component>> Components() const { return components_; }

    /// The first component of type T (or derived), or null.
    template <class T>
    T* Get() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetAll() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    /// The first T on this object or its descendants, depth first; inactive ones only when asked.
    template <class T>
    T* GetInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetAllInChildren(bool includeInactive = false) const;
    /// The first T on this object or its ancestors.
    template <class T>
    T* GetInParent() const;

    /// Adds a component built from the arguments; created and enabled at once if the object is active.
    template <class T, class... Args>
    T& Add(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component), ClassOf<T>());
        return ref;
    }
    /// Adds a component of a registered class by its reflection data.
    Component& Add(const ClassInfo& cls);

    /// Calls a bound operation by name on every component that has it (message dispatch).
    void SendMessage(std::string_view message, const Value& arg = {});

private:
    friend class Engine;
    friend class Scene;
    friend class Transform;
    friend class NameTagIndex;
    friend class ObjectCopier;
    /// A spawned copy's start: the original's name, tag, layer and switch, and a fresh transform.
    /// Components and children are the engine's to copy.
    GameObject(Engine& engine, const GameObject& original, std::uint64_t order);
    void AttachTransform();
    void MarkTemplate() { isTemplate_ = true; }
    void SetActiveInHierarchy(bool active) { activeInHierarchy_ = active; }
    /// True the first time: the object is to go at the end of the frame.
    bool RequestDestroy() {
        if (destroyRequested_) return false;
        destroyRequested_ = true;
        return true;
    }
    void MarkBeingDestroyed() { destroyRequested_ = true; }
    /// Takes a component off the object (and destroys it), keeping the order of the others.
    void RemoveComponent(const Component& component);
    void Attach(std::unique_ptr<Component> component, const ClassInfo& cls);
    /// A copied component joins its copied object; nothing of it is called before the spawn brings it to life.
    void AddCopiedComponent(std::unique_ptr<Component> component) {
        component->owner_ = this;
        components_.push_back(std::move(component));
    }
    template <class T>
    const ClassInfo& ClassOf() const;
    const ClassInfo* FindClass(std::type_index type) const;
    const ClassInfo& RegisterUnnamed(std::type_index type, bool behaviour, unsigned callbacks,
                                     std::function<std::unique_ptr<Component>()> create) const;
    template <class T>
    static void Collect(const Transform& t, bool includeInactive, bool firstOnly, std::vector<T*>& out);

    Engine* engine_;
    Scene* scene_ = nullptr;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyRequested_ = false;
    bool isTemplate_ = false;
    std::size_t sceneSlot_ = 0; ///< position in its scene's object list
    /// Its place in the engine's name and tag index (its buckets are shared with its copies).
    mutable NameTagIndex::Entry indexEntry_;
    Transform* transform_ = nullptr;
    ComponentList components_;
};

template <class T>
void GameObject::Collect(const Transform& t, bool includeInactive, bool firstOnly, std::vector<T*>& out) {
    t.WalkSubtree([&](Transform& at) {
        const GameObject& go = at.GetGameObject();
        if (!includeInactive && !go.activeInHierarchy_) return Transform::Walk::SkipChildren;
        for (const auto& c : go.components_)
            if (auto* found = dynamic_cast<T*>(c.get())) {
                out.push_back(found);
                if (firstOnly) return Transform::Walk::Stop;
            }
        return Transform::Walk::Descend;
    });
}

template <class T>
T* GameObject::GetInChildren(bool includeInactive) const {
    std::vector<T*> out;
    Collect(*transform_, includeInactive, true, out);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> GameObject::GetAllInChildren(bool includeInactive) const {
    std::vector<T*> out;
    Collect(*transform_, includeInactive, false, out);
    return out;
}

template <class T>
T* GameObject::GetInParent() const {
    for (const Transform* t = transform_; t; t = t->Parent())
        if (T* found = t->GetGameObject().template Get<T>()) return found;
    return nullptr;
}

template <class T>
const ClassInfo& GameObject::ClassOf() const {
    if (const ClassInfo* known = FindClass(typeid(T))) return *known;
    // A class nobody registered (a test's helper behaviour): it still gets its callbacks.
    std::function<std::unique_ptr<Component>()> create;
    if constexpr (std::is_default_constructible_v<T>) create = [] { return std::unique_ptr<Component>(new T()); };
    if constexpr (std::is_base_of_v<Behaviour, T>)
        return RegisterUnnamed(typeid(T), true, detail::CallbacksOf<T>(), create);
    else
        return RegisterUnnamed(typeid(T), false, 0, create);
}

template <class T>
T* Component::Get() const {
    return owner_->Get<T>();
}

} // namespace pv
