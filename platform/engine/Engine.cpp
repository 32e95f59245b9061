/*
 * Runs the game's objects through their life and drives the frame. Creating, spawning, reparenting
 * and switching objects set the activity flags first, then update the name and tag index, then
 * call the components. Enabled behaviours wait for OnStart and then sit in per-callback lists that
 * the frame passes walk. Destroy requests are only queued; the end of the frame carries them out,
 * applies scene work, handles a quit and closes the gaps in the lists. Callbacks may change nearly
 * anything here, so loops over game code go by index, by a copied list or through Ref.
 */
#include "platform/engine/Engine.h"

#include <algorithm>
#include <cxxabi.h>

#include <fmt/format.h>

#include "platform/engine/detail/CopyMap.h"
#include "platform/engine/scene/SceneLoader.h"

namespace pv {

namespace {
// Added when the physics time is compared with the step, so that a sum falling short by rounding
// does not push a step into the next frame.
constexpr double kStepTolerance = 1e-6;
constexpr int kMaxPhysicsStepsPerFrame = 8;

// Gives the bare class name for the log: "pv::EmptyRefError" becomes "EmptyRefError". If
// demangling fails, the raw type name is used. The demangled text comes from malloc, hence
// std::free as its deleter.
std::string TypeNameOf(const std::exception& e) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> text(abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status),
                                                std::free);
    std::string name = status == 0 && text ? text.get() : typeid(e).name();
    if (const auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
    return name;
}

// Lists the root and what is below it, parents before children. Callers take this list before they
// move or free objects, because doing so changes the links that the walk follows.
void CollectSubtree(GameObject& root, std::vector<GameObject*>& out) {
    root.GetTransform().WalkSubtree([&](Transform& t) {
        out.push_back(&t.GetGameObject());
        return Transform::Walk::Descend;
    });
}
} // namespace

Engine::Engine(EngineOptions options)
    : options_(options), random_(options.seed), assets_(*this), delayed_(*this), routines_(*this), scenes_(*this) {
    // The physics step starts out equal to the normal frame time, so a frame of that length at
    // unscaled speed makes one physics step.
    clock_.SetFixedDeltaTime(options.frameTime);
    scenes_.SetParser(&SceneLoader::Parse);
}

Engine::~Engine() {
    // Objects go first, with their callbacks, while the services they use still exist.
    UnloadScene(scenes_.Active());
    UnloadScene(scenes_.Survivors());
}

// Objects -------------------------------------------------------------------------------------

std::unique_ptr<GameObject> Engine::NewObject(std::string name, bool isTemplate) {
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    index_.Stamp(*object);
    if (isTemplate) object->MarkTemplate();
    return object;
}

GameObject& Engine::CreateObject(std::string name, Transform* parent) {
    // Under a template, a new object is part of the template.
    std::unique_ptr<GameObject> object = NewObject(std::move(name), parent && parent->GetGameObject().IsTemplate());
    Scene& scene = parent ? *parent->GetGameObject().GetScene() : scenes_.Active();
    if (parent) object->GetTransform().AttachTo(*parent);
    GameObject& ref = scene.Adopt(std::move(object));
    // Comes last, because it can run callbacks, and those need the object to have its parent and
    // its scene. A template skips it and so stays inactive.
    if (!ref.IsTemplate()) ApplyHierarchyActivity(ref);
    return ref;
}

GameObject& Engine::CreateTemplate(std::string name, Transform* parent) {
    std::unique_ptr<GameObject> object = NewObject(std::move(name), true);
    Scene& scene = parent ? *parent->GetGameObject().GetScene() : scenes_.Active();
    if (parent) object->GetTransform().AttachTo(*parent);
    return scene.Adopt(std::move(object));
}

GameObject& Engine::Spawn(const GameObject& original) {
    return Spawn(original, original.GetTransform().Position(), original.GetTransform().Rotation());
}

// Copies a tree and brings it to life in a fixed order: links, pose, references, activity flags,
// index, callbacks. The first callback therefore meets a finished copy, with its flags set and its
// active objects already findable.
GameObject& Engine::Spawn(const GameObject& original, Vec3 position, Quat rotation, Transform* parent) {
    Scene& scene = parent ? *parent->GetGameObject().GetScene() : scenes_.Active();
    // Under the original's own subtree, the copy would join the tree it is being copied from: it is
    // made top level and linked once it is complete, so that it copies the original as it was.
    const bool underOriginal = parent && parent->IsChildOf(original.GetTransform());
    detail::CopyMap map;
    GameObject& copy = copier_.CopyTree(original, underOriginal ? nullptr : parent, scene, map);
    // The copy was made without a parent and is a root of the scene, so it has to leave the root
    // list before it gets its parent.
    if (underOriginal) {
        scene.RemoveRoot(copy.GetTransform());
        copy.GetTransform().AttachTo(*parent);
    }
    copy.GetTransform().SetPosition(position);
    copy.GetTransform().SetRotation(rotation);
    ObjectCopier::RetargetReferences(map);
    // The copied objects come parents first, so one pass sets the flags a walk of the tree would.
    // Usually every copy comes to life, and the list of copies is the list to bring to life.
    const std::span<GameObject* const> copies = map.CopiedObjects();
    bool allActive = true;
    for (GameObject* o : copies) {
        const Transform* p = o->GetTransform().Parent();
        const bool active = o->IsActiveSelf() && (!p || p->GetGameObject().IsActiveInHierarchy());
        o->SetActiveInHierarchy(active);
        allActive = allActive && active;
    }
    ArenaVector<GameObject*> someActive;
    if (!allActive) {
        // Inactive copies are left out, since they were never enabled and have nothing to index or
        // call. With three copies of which one is switched off and childless, two are passed on.
        for (GameObject* o : copies)
            if (o->IsActiveInHierarchy()) someActive.push_back(o);
    }
    const std::span<GameObject* const> activated = allActive ? copies : someActive;
    index_.AddCopies(activated);
    CallActivityCallbacks(activated);
    NameTagIndex::ShareBuckets(original, copy);
    return copy;
}

// The object lives on until ProcessDestroys runs at the end of the frame, so code still running in
// this frame can use it. RequestDestroy decides whether the request is queued at all.
void Engine::Destroy(GameObject& object) {
    if (object.RequestDestroy()) destroyQueue_.emplace_back(object);
}

void Engine::Destroy(GameObject& object, float seconds) {
    if (seconds <= 0) return Destroy(object);
    // Kept by handle and in scaled time: if the object goes earlier by another way, the delayed
    // call finds nothing and does nothing.
    delayed_.ScheduleDestroy(object.GetHandle(), clock_.Time() + seconds);
}

void Engine::Destroy(Component& component) {
    // Each object needs its transform for as long as it lives; the loops over components also
    // count on finding it at index 0.
    if (&component == &component.GetTransform()) {
        log_.Error(fmt::format("Destroying the transform of '{}' is not allowed; destroy the object instead",
                               component.Name()));
        return;
    }
    // A component may be queued twice; by the second time its Ref is empty and is skipped.
    componentDestroyQueue_.emplace_back(component);
}

void Engine::MoveObjects(Scene& from, Scene& to) {
    // Copied because releasing an object to the other scene changes the list of roots being
    // walked.
    const std::vector<Transform*> roots(from.Roots().begin(), from.Roots().end());
    for (Transform* root : roots) {
        std::vector<GameObject*> tree;
        CollectSubtree(root->GetGameObject(), tree);
        for (GameObject* o : tree) to.Adopt(from.Release(*o));
    }
    while (!from.Templates().empty()) to.Adopt(from.Release(*from.Templates().back()));
}

void Engine::KeepAcrossLoads(GameObject& object) {
    // Works from the topmost parent, so asking to keep a child keeps the whole tree it hangs in. A
    // tree that already survives is left alone.
    GameObject& root = object.GetTransform().Root().GetGameObject();
    Scene& survivors = scenes_.Survivors();
    if (root.GetScene() == &survivors || root.IsTemplate()) return;
    std::vector<GameObject*> tree;
    CollectSubtree(root, tree);
    for (GameObject* o : tree) survivors.Adopt(o->GetScene()->Release(*o));
}

GameObject* Engine::Find(std::string_view name) const { return index_.FindByName(name); }

GameObject* Engine::FindWithTag(std::string_view tag) const { return index_.FindByTag(tag); }

std::vector<GameObject*> Engine::FindAllWithTag(std::string_view tag) const { return index_.AllWithTag(tag); }

std::array<const Scene*, 2> Engine::LoadedScenes() const { return {&scenes_.Active(), &scenes_.Survivors()}; }

std::vector<Component*> Engine::FindComponents(const ClassInfo& cls, bool includeInactive) const {
    std::vector<Component*> out;
    ForEachObject([&](GameObject& go) {
        if (!includeInactive && !go.IsActiveInHierarchy()) return;
        for (const auto& c : go.Components())
            if (c->Class().IsA(cls)) out.push_back(c.get());
    });
    return out;
}

// The roots are copied before each scene is walked, so the function may add roots; those added to
// the scene during its walk are not visited.
void Engine::ForEachObject(const std::function<void(GameObject&)>& fn) const {
    auto visit = [&](Transform& t) {
        fn(t.GetGameObject());
        return Transform::Walk::Descend;
    };
    for (const Scene* scene : LoadedScenes()) {
        const std::vector<Transform*> roots(scene->Roots().begin(), scene->Roots().end());
        for (Transform* root : roots) root->WalkSubtree(visit);
    }
}

// Names and tags ------------------------------------------------------------------------------

void Engine::OnRenamed(GameObject& object) { index_.NameChanged(object); }

void Engine::OnRetagged(GameObject& object) { index_.TagChanged(object); }

// Lifecycle -----------------------------------------------------------------------------------

std::string Engine::Where(const Component& component, std::string_view callback) const {
    return fmt::format("{}.{} on '{}'", component.Class().name, callback, component.Name());
}

// BeginCreate decides whether OnCreate is due, so the attach path and the activity pass can both
// call this without checking first.
void Engine::Create(Component& component) {
    if (component.BeginCreate()) GuardCall(component, "OnCreate", [&] { component.OnCreate(); });
}

// Enables a component if its object is active and BeginEnable agrees. A behaviour that has started
// before goes straight back to the callback lists; a new one is queued for RunStarts, which adds
// it to the lists after OnStart.
void Engine::TryEnable(Component& component) {
    GameObject& owner = component.GetGameObject();
    if (!owner.IsActiveInHierarchy() || !component.BeginEnable()) return;
    if (&component == &owner.GetTransform()) return;
    GuardCall(component, "OnEnable", [&] { component.OnEnable(); });
    // OnEnable may have disabled or destroyed the component, which must then not enter a list or
    // the start queue.
    if (!component.IsBehaviour() || !component.IsLive()) return;
    auto& behaviour = static_cast<Behaviour&>(component);
    if (behaviour.HasStarted())
        AddToLists(behaviour);
    else if (behaviour.QueueStart())
        pendingStarts_.emplace_back(behaviour);
}

void Engine::Disable(Component& component) {
    if (!component.BeginDisable()) return;
    if (&component == &component.GetGameObject().GetTransform()) return;
    // Taken off the lists before OnDisable, so the passes of this frame that are still to come
    // already skip it.
    if (component.IsBehaviour()) RemoveFromLists(static_cast<Behaviour&>(component));
    GuardCall(component, "OnDisable", [&] { component.OnDisable(); });
}

void Engine::OnAttached(Component& component) {
    // On an inactive object nothing is called yet; OnCreate and OnEnable follow when the object
    // first becomes active.
    if (!component.GetGameObject().IsActiveInHierarchy()) return;
    Create(component);
    TryEnable(component);
}

void Engine::OnEnabledChanged(Behaviour& behaviour) {
    if (behaviour.IsEnabled())
        TryEnable(behaviour);
    else
        Disable(behaviour);
}

void Engine::OnActiveSelfChanged(GameObject& object) {
    // An object that has no scene yet is still being put together; its activity is worked out when
    // it joins one.
    if (!object.IsTemplate() && object.GetScene()) ApplyHierarchyActivity(object);
}

// Sets the new flags below a root and lists the objects whose flag really changed, parents first.
// If a parent is switched off while its child was already off by itself, only the parent is listed
// and the walk does not go below the child.
void Engine::CollectChanged(GameObject& root, bool parentActive, ArenaVector<GameObject*>& changed) {
    const Transform& top = root.GetTransform();
    top.WalkSubtree([&](Transform& t) {
        GameObject& object = t.GetGameObject();
        // Below the root, the walk has just set the parent's flag.
        const bool above = &t == &top ? parentActive : t.Parent()->GetGameObject().IsActiveInHierarchy();
        const bool active = above && object.IsActiveSelf() && !object.IsTemplate();
        if (active == object.IsActiveInHierarchy())
            return Transform::Walk::SkipChildren; // nothing below changes either
        object.SetActiveInHierarchy(active);
        changed.push_back(&object);
        return Transform::Walk::Descend;
    });
}

void Engine::ApplyHierarchyActivity(GameObject& root) {
    const Transform* parent = root.GetTransform().Parent();
    const bool parentActive = !parent || parent->GetGameObject().IsActiveInHierarchy();
    ArenaVector<GameObject*> changed;
    changed.reserve(16);
    CollectChanged(root, parentActive, changed);
    ApplyActivityChanges(changed);
}

void Engine::ApplyActivityChanges(std::span<GameObject* const> changed) {
    // The index is brought up to date before the callbacks, so that a lookup made in one of them
    // already sees the new state.
    index_.Update(changed);
    CallActivityCallbacks(changed);
}

namespace {
[[gnu::always_inline]] inline void FetchLines(const void* at, std::size_t bytes) {
    const auto* first = static_cast<const char*>(at);
    // Steps by 64 bytes, one cache line, so 128 bytes take two fetches. A prefetch is only a hint
    // and does not fault on a bad address.
    for (std::size_t line = 0; line < bytes; line += 64) __builtin_prefetch(first + line);
}

// Starts reading the roots of a scene that the walk setting their flags reaches soon after `at`:
// a loaded scene's objects were built long before and are out of the caches.
[[gnu::always_inline]] inline void FetchRootsAhead(std::span<Transform* const> roots, std::size_t at) {
    // The transform is fetched further ahead than the object because it has to be read to find the
    // object's address.
    constexpr std::size_t kTransformAhead = 8, kObjectAhead = 4;
    if (at + kTransformAhead < roots.size()) FetchLines(roots[at + kTransformAhead], sizeof(Transform));
    if (at + kObjectAhead < roots.size()) {
        const Transform& root = *roots[at + kObjectAhead]; // fetched four steps ago
        FetchLines(&root.GetGameObject(), sizeof(GameObject));
        for (const Transform* child : root.Children()) FetchLines(child, sizeof(Transform));
    }
}

// Starts reading the objects and components that the activity callbacks reach soon after `at`.
[[gnu::always_inline]] inline void FetchAhead(std::span<GameObject* const> changed, std::size_t at) {
    // The object eight places on, and the components of the one four places on (whose object
    // was fetched four steps ago). A destroyed object's memory stays until the end of the frame,
    // as the callbacks' own check of each object relies on.
    constexpr std::size_t kObjectAhead = 8, kComponentsAhead = 4;
    if (at + kObjectAhead < changed.size()) FetchLines(changed[at + kObjectAhead], sizeof(GameObject));
    if (at + kComponentsAhead < changed.size())
        for (const auto& component : changed[at + kComponentsAhead]->Components()) FetchLines(component.get(), 128);
}
} // namespace

// The fetching variant serves a whole scene coming to life; spawning and switching single trees
// pass short lists and go without it.
template <bool kFetchAhead>
void Engine::CallActivityCallbacks(std::span<GameObject* const> changed) {
    // Flags are final for the whole list before the first callback, so callbacks see them all.
    // A scene coming to life lists thousands of objects the loader built long before, out of the
    // caches by now: those a few places on are fetched while the earlier ones are called.
    for (std::size_t at = 0; at < changed.size(); ++at) {
        if constexpr (kFetchAhead) FetchAhead(changed, at);
        GameObject* o = changed[at];
        const Ref<GameObject> alive(o);
        if (!alive) continue;
        // The flag is read now, not when the list was made: if an earlier callback switched this
        // object off, it is disabled here instead of being created and enabled.
        if (o->IsActiveInHierarchy()) {
            o->GetTransform().BeginEnable(); // created with its object, and without callbacks
            // By index: a callback may add components, and a later one sees them.
            for (std::size_t i = 1; i < o->Components().size() && o->IsActiveInHierarchy(); ++i) {
                // Counting starts at 1 to pass over the transform. The activity test is repeated
                // between OnCreate and OnEnable because OnCreate may switch its own object off.
                Component& c = *o->Components()[i];
                Create(c);
                if (o->IsActiveInHierarchy()) TryEnable(c);
            }
        } else {
            DisableAll(*o);
        }
    }
}

// Moves an object under another parent, or to the top of its scene if the parent is null. It
// leaves its old parent or root list before it gets a new place, and activity is worked out last,
// since the new parent may be inactive.
void Engine::Reparent(GameObject& object, Transform* parent) {
    Transform& t = object.GetTransform();
    Scene* oldScene = object.GetScene();
    if (t.Parent())
        t.DetachFromParent();
    else if (oldScene && !object.IsTemplate())
        oldScene->RemoveRoot(t);
    Scene* newScene = parent ? parent->GetGameObject().GetScene() : oldScene;
    if (parent) t.AttachTo(*parent);
    if (newScene && newScene != oldScene) {
        // The new parent lives in another scene, so ownership of the whole subtree has to move
        // with it, not just that of the top object.
        std::vector<GameObject*> tree;
        CollectSubtree(object, tree);
        for (GameObject* o : tree) newScene->Adopt(o->GetScene()->Release(*o));
    } else if (!parent && newScene && !object.IsTemplate()) {
        newScene->AddRoot(t);
    }
    if (!object.IsTemplate()) ApplyHierarchyActivity(object);
}

// Bit k of the class's callbacks stands for list k, so a value of 5 means lists 0 and 2. A slot of
// zero or more says the behaviour is already in that list, which keeps a second call from adding
// it twice.
void Engine::AddToLists(Behaviour& behaviour) {
    const unsigned bits = behaviour.Class().callbacks;
    for (int k = 0; k < kListCount; ++k) {
        int& slot = behaviour.ListSlot(k);
        if (!(bits & (1u << k)) || slot >= 0) continue;
        slot = static_cast<int>(lists_[k].size());
        lists_[k].push_back(&behaviour);
    }
}

void Engine::RemoveFromLists(Behaviour& behaviour) {
    for (int k = 0; k < kListCount; ++k) {
        int& slot = behaviour.ListSlot(k);
        if (slot < 0) continue;
        // The entry is emptied, not erased: RunList may be walking this list by index, and other
        // behaviours hold their own positions in it. CompactLists closes the gap later.
        lists_[k][static_cast<std::size_t>(slot)] = nullptr;
        slot = -1;
        listsDirty_ = true;
    }
}

// Closes the gaps without changing the order and writes the new positions back: with A, null, B
// the kept list is A, B, and B's slot goes from 2 to 1. It must not run inside a pass, because
// entries would move under the index; EndFrame calls it after the last one.
void Engine::CompactLists() {
    if (!listsDirty_) return;
    listsDirty_ = false;
    for (int k = 0; k < kListCount; ++k) {
        auto& list = lists_[k];
        std::size_t kept = 0;
        for (Behaviour* b : list) {
            if (!b) continue;
            b->ListSlot(k) = static_cast<int>(kept);
            list[kept++] = b;
        }
        list.resize(kept);
    }
}

void Engine::ActivateScene(Scene& scene) {
    // The whole scene at once: every flag is set and every object indexed before the first
    // callback, so that a callback finds any object of the scene, and the index grows once.
    ArenaVector<GameObject*> changed;
    changed.reserve(scene.ObjectCount());
    const std::span<Transform* const> roots = scene.Roots();
    for (std::size_t i = 0; i < roots.size(); ++i) {
        FetchRootsAhead(roots, i);
        CollectChanged(roots[i]->GetGameObject(), true, changed);
    }
    index_.Update(changed);
    CallActivityCallbacks<true>(changed);
}

void Engine::UnloadScene(Scene& scene) {
    // Services hear of the unload first, while the scene's objects are still whole.
    for (auto& service : services_) Guard("scene unload", [&] { service->OnSceneUnloading(scene); });
    std::vector<GameObject*> all;
    for (Transform* root : scene.Roots()) CollectSubtree(root->GetGameObject(), all);
    TearDown(all);
    scene.FreeAll();
}

// Runs the last callbacks of a set of objects but frees nothing; the callers do that afterwards.
// The marks and the removal from the index come first, then OnDisable throughout, then OnDestroy
// for the components that BeginDestroy lets through.
void Engine::TearDown(std::span<GameObject* const> objects) {
    // Lookups made by the callbacks below find none of these objects.
    for (GameObject* o : objects) o->MarkBeingDestroyed();
    index_.RemoveMany(objects);
    // Every object is disabled before the first is destroyed; a callback may end another's life early.
    const std::vector<Ref<GameObject>> refs(objects.begin(), objects.end());
    for (const Ref<GameObject>& r : refs)
        if (GameObject* o = r.Get()) {
            o->SetActiveInHierarchy(false);
            DisableAll(*o);
        }
    for (const Ref<GameObject>& r : refs)
        if (GameObject* o = r.Get())
            for (std::size_t i = 0; i < o->Components().size(); ++i) {
                Component& c = *o->Components()[i];
                if (&c != &o->GetTransform() && c.BeginDestroy()) GuardCall(c, "OnDestroy", [&] { c.OnDestroy(); });
            }
}

void Engine::DisableAll(GameObject& object) {
    for (std::size_t i = 0; i < object.Components().size(); ++i) Disable(*object.Components()[i]);
    // Stopped after the OnDisable calls, so a routine that one of them starts on this object ends
    // as well.
    routines_.StopOnObject(object.GetHandle());
}

// Cuts the tree loose from its parent or scene, runs its callbacks while the objects are intact,
// and only then frees them.
void Engine::DestroyNow(GameObject& object) {
    Transform& t = object.GetTransform();
    if (t.Parent())
        t.DetachFromParent();
    else if (object.GetScene() && !object.IsTemplate())
        object.GetScene()->RemoveRoot(t);
    std::vector<GameObject*> tree;
    CollectSubtree(object, tree);
    TearDown(tree);
    // Last first: each object is then the last child of its parent, and leaves no link behind.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        GameObject* o = *it;
        o->GetTransform().DetachFromParent();
        // The returned owner dies at the end of this statement, and the object with it.
        if (Scene* scene = o->GetScene()) std::unique_ptr<GameObject> owned = scene->ReleaseDetached(*o);
    }
}

void Engine::DestroyComponentNow(Component& component) {
    GameObject& owner = component.GetGameObject();
    Disable(component);
    if (component.BeginDestroy()) GuardCall(component, "OnDestroy", [&] { component.OnDestroy(); });
    owner.RemoveComponent(component);
}

// Works in rounds because callbacks may ask for more destroys while the queues are being emptied.
// The limit of 16 keeps callbacks that destroy something new each time from hanging the frame;
// what is left stays queued for the next call.
void Engine::ProcessDestroys() {
    for (int round = 0; round < 16 && (!destroyQueue_.empty() || !componentDestroyQueue_.empty()); ++round) {
        std::vector<Ref<Component>> components;
        // Swapped out first, so that a request made by a callback lands in the emptied queue and
        // does not disturb the list being walked.
        components.swap(componentDestroyQueue_);
        for (const Ref<Component>& c : components)
            if (Component* alive = c.Get()) DestroyComponentNow(*alive);
        std::vector<Ref<GameObject>> objects;
        objects.swap(destroyQueue_);
        // Everything this round destroys leaves the index first, together.
        std::vector<GameObject*> leaving;
        for (const Ref<GameObject>& o : objects)
            if (GameObject* alive = o.Get()) CollectSubtree(*alive, leaving);
        index_.RemoveMany(leaving);
        // If a parent and its child are both queued, the parent takes the child along, and the
        // child's Ref is empty when its turn comes.
        for (const Ref<GameObject>& o : objects)
            if (GameObject* alive = o.Get()) DestroyNow(*alive);
    }
}

// Calls into game code --------------------------------------------------------------------------

void Engine::ReportError(std::exception_ptr error, std::string_view where) noexcept {
    // The outer try is needed because formatting can itself throw, and an exception leaving a
    // noexcept function ends the program.
    try {
        try {
            std::rethrow_exception(error);
        } catch (const EmptyRefError& e) {
            log_.Error(fmt::format("EmptyRefError: {} ({})", e.what(), where));
        } catch (const std::exception& e) {
            log_.Error(fmt::format("{}: {} ({})", TypeNameOf(e), e.what(), where));
        } catch (...) {
            log_.Error(fmt::format("unknown error ({})", where));
        }
    } catch (...) {
        // Logging itself failed (out of memory); nothing more can be done.
    }
}

bool Engine::Invoke(Component& target, std::string_view operation, const Value& arg) {
    const MethodInfo* method = target.Class().FindMethod(operation, arg);
    if (!method) {
        log_.Warning(
            fmt::format("{} has no operation {} that takes {}", target.Class().name, operation, TypeNameOf(arg)));
        return false;
    }
    GuardCall(target, operation, [&] { method->invoke(target, arg); });
    // True means that the operation was found and called; what happened inside the call is not
    // looked at.
    return true;
}

// Calls the matching operation on each component that has one; finding none is not reported,
// unlike in Invoke. The object is checked again before each component, since a handler may have
// ended it.
void Engine::SendMessage(GameObject& object, std::string_view message, const Value& arg) {
    const Ref<GameObject> alive(object);
    for (std::size_t i = 0; alive && i < object.Components().size(); ++i) {
        Component& c = *object.Components()[i];
        if (const MethodInfo* method = c.Class().FindMethod(message, arg))
            GuardCall(c, message, [&] { method->invoke(c, arg); });
    }
}

void Engine::RequestDebugPause() {
    if (options_.developmentBuild)
        log_.Info("Debug pause requested");
    else
        log_.Info("Debug pause requested; ignored outside a development build");
}

// Frame loop ----------------------------------------------------------------------------------

void Engine::RunFrame() { RunFrame(options_.frameTime); }

void Engine::RunFrame(double frameSeconds) {
    if (hasQuit_) return;
    // Calls scheduled between frames (start-up, tests, scenario commands) join before this frame.
    delayed_.MergeScheduled();
    // Time moves on before anything else runs. Starts come before the passes, so a behaviour
    // started now also gets its first OnFrame in this frame.
    BeginFrame(frameSeconds);
    RunStarts();
    RunPhysicsSteps();
    RunList(kFrameList, &Behaviour::OnFrame, "OnFrame");
    for (auto& service : services_) Guard("service step", [&] { service->OnAfterFrameSteps(); });
    // Calls scheduled by the passes above are still in the incoming list, so even one with no
    // delay waits for a later frame.
    delayed_.RunDue(clock_.Time());
    routines_.StepAll();
    RunList(kLateList, &Behaviour::OnLateFrame, "OnLateFrame");
    RunList(kGuiList, &Behaviour::OnGui, "OnGui");
    for (auto& service : services_) Guard("GUI pass", [&] { service->OnGuiPass(); });
    EndFrame();
}

void Engine::BeginFrame(double frameSeconds) {
    // The clock goes first because the log takes its frame number from it.
    clock_.BeginFrame(frameSeconds);
    log_.SetFrame(clock_.FrameCount());
    for (auto& service : services_) Guard("frame begin", [&] { service->OnFrameBegin(); });
}

void Engine::RunStarts() {
    // A behaviour enabled by another's OnStart is picked up by the next round and still starts in
    // this frame. After 64 rounds the rest waits for the next frame.
    for (int round = 0; round < 64 && !pendingStarts_.empty(); ++round) {
        std::vector<Ref<Behaviour>> starting;
        starting.swap(pendingStarts_);
        for (const Ref<Behaviour>& ref : starting) {
            Behaviour* b = ref.Get();
            if (!b) continue;
            if (!b->TakeStart()) continue;
            GuardCall(*b, "OnStart", [&] { b->OnStart(); });
            // OnStart may have switched its own behaviour off, which then stays out of the lists.
            if (b->IsLive()) AddToLists(*b);
        }
    }
}

// Turns the frame's scaled time into whole physics steps and carries the rest over. With a step of
// 0.02, a frame of 0.05 makes two steps and keeps 0.01; a second such frame then makes three.
void Engine::RunPhysicsSteps() {
    physicsAccumulator_ += clock_.ScaledDelta();
    const double step = clock_.FixedStep();
    for (int n = 0; physicsAccumulator_ + kStepTolerance >= step && step > 0; ++n) {
        physicsAccumulator_ -= step;
        // At a step of 0.02, a frame of one second would need 50 steps; 8 are run and the other 42
        // are dropped.
        if (n >= kMaxPhysicsStepsPerFrame) {
            physicsAccumulator_ = 0; // a slow frame: drop the backlog rather than spiral
            break;
        }
        clock_.SetInPhysicsStep(true);
        RunList(kPhysicsList, &Behaviour::OnPhysicsStep, "OnPhysicsStep");
        const float seconds = clock_.FixedDeltaTime();
        for (auto& service : services_) Guard("physics step", [&] { service->OnPhysicsStep(seconds); });
        clock_.SetInPhysicsStep(false);
    }
}

void Engine::RunList(ListKind kind, void (Behaviour::*callback)(), const char* name) {
    auto& list = lists_[kind];
    const std::size_t count = list.size(); // behaviours enabled during this pass wait for the next frame
    // Behaviours live all over the heap: fetch them (their first two cache lines) before they are needed.
    constexpr std::size_t kAhead = 24;
    // Read by index on each turn because a callback can enable behaviours, and the growing list
    // may then move in memory.
    for (std::size_t i = 0; i < count; ++i) {
        if (i + kAhead < count) {
            const char* ahead = reinterpret_cast<const char*>(list[i + kAhead]);
            __builtin_prefetch(ahead);
            __builtin_prefetch(ahead + 64);
        }
        Behaviour* b = list[i];
        if (!b) continue;
        try {
            (b->*callback)();
        } catch (...) {
            // The text naming the place is built only after a throw, so normal calls pay nothing
            // for it.
            ReportError(std::current_exception(), Where(*b, name));
        }
    }
}

void Engine::EndFrame() {
    ProcessDestroys();
    scenes_.EndOfFrame();
    // A second pass, so that objects queued for destroying during the scenes' end-of-frame work go
    // in this frame too.
    ProcessDestroys();
    if (quitRequested_ && !hasQuit_) RunQuit();
    for (auto& service : services_) Guard("frame end", [&] { service->OnFrameEnd(); });
    delayed_.MergeScheduled();
    CompactLists();
}

void Engine::RunQuit() {
    // Set before the callbacks: it keeps the quit from running twice and makes later RunFrame
    // calls return at once.
    hasQuit_ = true;
    std::vector<Ref<Behaviour>> live;
    ForEachObject([&](GameObject& go) {
        for (const auto& c : go.Components())
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->IsLive()) live.emplace_back(*b);
    });
    // The live behaviours were listed beforehand, so an OnQuit that changes the scenes does not
    // upset the walk; one that was destroyed meanwhile is skipped.
    for (const Ref<Behaviour>& ref : live)
        if (Behaviour* b = ref.Get()) GuardCall(*b, "OnQuit", [&] { b->OnQuit(); });
    for (auto& service : services_) Guard("quit", [&] { service->OnQuit(); });
}

} // namespace pv
