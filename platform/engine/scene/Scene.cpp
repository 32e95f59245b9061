/*
 * Keeps the objects and templates of a scene in two owning lists, and the transforms at the top of
 * the hierarchy in a third list that owns nothing. Adopt notes an object's position in sceneSlot_,
 * which Release and ReleaseDetached need to take it out without a search. Templates are never
 * listed as roots.
 */
#include "platform/engine/scene/Scene.h"

#include <algorithm>
#include <iterator>

#include "platform/engine/object/GameObject.h"

namespace pv {

Scene::~Scene() {
    // Children first, so that no object outlives the transform its parent link points at.
    roots_.clear();
    while (!objects_.empty()) objects_.pop_back();
    while (!templates_.empty()) templates_.pop_back();
}

GameObject* Scene::FindTemplate(std::string_view name) const {
    for (const auto& t : templates_)
        if (t->Name() == name && !t->GetTransform().Parent()) return t.get();
    return nullptr;
}

GameObject& Scene::Adopt(std::unique_ptr<GameObject> object) {
    GameObject& ref = *object;
    ref.scene_ = this;
    auto& list = ref.isTemplate_ ? templates_ : objects_;
    ref.sceneSlot_ = list.size();
    list.push_back(std::move(object));
    if (!ref.isTemplate_ && !ref.GetTransform().Parent()) AddRoot(ref.GetTransform());
    return ref;
}

std::unique_ptr<GameObject> Scene::Release(GameObject& object) {
    if (!object.isTemplate_ && !object.GetTransform().Parent()) RemoveRoot(object.GetTransform());
    return ReleaseDetached(object);
}

// Fills the gap with the last element and gives that one the freed slot number, so removal needs
// no shifting but changes the list's order. Of five objects, releasing slot 1 moves slot 4 there;
// releasing slot 4 moves nothing.
std::unique_ptr<GameObject> Scene::ReleaseDetached(GameObject& object) {
    auto& list = object.isTemplate_ ? templates_ : objects_;
    const std::size_t slot = object.sceneSlot_;
    std::unique_ptr<GameObject> owned = std::move(list[slot]);
    if (slot + 1 != list.size()) {
        list[slot] = std::move(list.back());
        list[slot]->sceneSlot_ = slot;
    }
    list.pop_back();
    object.scene_ = nullptr;
    return owned;
}

void Scene::FreeAll() {
    roots_.clear();
    objects_.clear();
    templates_.clear();
}

void Scene::AddRoot(Transform& t) { roots_.push_back(&t); }

void Scene::RemoveRoot(Transform& t) {
    // From the back: the objects that come and go (spawned copies) are the recent ones.
    auto it = std::find(roots_.rbegin(), roots_.rend(), &t);
    if (it != roots_.rend()) roots_.erase(std::next(it).base());
}

} // namespace pv
