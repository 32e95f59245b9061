/*
 * Builds a scene object around its transform and passes its later changes on to the engine. The
 * setters return early on an equal value; otherwise they store the new value first and then notify
 * the engine. Components added by type or by class meet in Attach, which fills in owner and class
 * before the engine hears of them.
 */
#include "platform/engine/object/GameObject.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/engine/Engine.h"

namespace pv {

GameObject::GameObject(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {
    AttachTransform();
}

GameObject::GameObject(Engine& engine, const GameObject& original, std::uint64_t order)
    : engine_(&engine), name_(original.name_), tag_(original.tag_), layer_(original.layer_),
      activeSelf_(original.activeSelf_) {
    indexEntry_.order = order;
    // Only the bucket pointers are taken over; indexed stays false, so the copy is not yet in the
    // index.
    indexEntry_.name = original.indexEntry_.name;
    indexEntry_.tag = original.indexEntry_.tag;
    AttachTransform();
}

void GameObject::AttachTransform() {
    // The transform bypasses Attach, so owner, class and the created flag are set here and
    // OnAttached is not called for it.
    auto transform = std::make_unique<Transform>();
    transform->owner_ = this;
    transform->class_ = &engine_->Classes().TransformClass();
    transform->created_ = true;
    transform_ = transform.get();
    components_.push_back(std::move(transform));
}

// Components go in reverse order, the transform (first) last; nothing here touches the hierarchy.
GameObject::~GameObject() {
    while (!components_.empty()) components_.pop_back();
}

void GameObject::SetName(std::string name) {
    if (name == name_) return;
    name_ = std::move(name);
    engine_->OnRenamed(*this);
}

void GameObject::SetTag(std::string tag) {
    if (tag == tag_) return;
    tag_ = std::move(tag);
    engine_->OnRetagged(*this);
}

void GameObject::SetActive(bool active) {
    if (active == activeSelf_) return;
    // Only the object's own switch changes here; activeInHierarchy_ is left as it was.
    activeSelf_ = active;
    engine_->OnActiveSelfChanged(*this);
}

Component& GameObject::Add(const ClassInfo& cls) {
    std::unique_ptr<Component> component = engine_->Classes().Create(cls);
    Component& ref = *component;
    Attach(std::move(component), cls);
    return ref;
}

void GameObject::Attach(std::unique_ptr<Component> component, const ClassInfo& cls) {
    component->owner_ = this;
    component->class_ = &cls;
    // Taken before the move empties the pointer; the component itself stays put when the list
    // moves its owners.
    Component& ref = *component;
    components_.push_back(std::move(component));
    if (!isTemplate_) engine_->OnAttached(ref);
}

void GameObject::RemoveComponent(const Component& component) {
    auto it =
        std::find_if(components_.begin(), components_.end(), [&](const auto& c) { return c.get() == &component; });
    // A component not on this object is ignored; otherwise erase destroys it, so the caller's
    // reference dangles afterwards.
    if (it != components_.end()) components_.erase(it);
}

const ClassInfo* GameObject::FindClass(std::type_index type) const { return engine_->Classes().Find(type); }

const ClassInfo& GameObject::RegisterUnnamed(std::type_index type, bool behaviour, unsigned callbacks,
                                             std::function<std::unique_ptr<Component>()> create) const {
    return engine_->Classes().RegisterUnnamed(type, behaviour, callbacks, std::move(create));
}

void GameObject::SendMessage(std::string_view message, const Value& arg) { engine_->SendMessage(*this, message, arg); }

} // namespace pv
