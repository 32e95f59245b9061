#include "platform/engine/Engine.h"

#include <algorithm>
#include <cxxabi.h>

#include <fmt/format.h>

#include "platform/engine/detail/CopyMap.h"
#include "platform/engine/scene/SceneLoader.h"

namespace pv {

namespace {
constexpr double kStepTolerance = 1e-6;
constexpr int kMaxPhysicsStepsPerFrame = 8;

std::string TypeNameOf(const std::exception& e) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> text(abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && text ? text.get() : typeid(e).name();
    if (const auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
    return name;
}

void CollectSubtree(GameObject& root, std::vector<GameObject*>& out) {
    out.push_back(&root);
    for (Transform* child : root.GetTransform().Children()) CollectSubtree(child->GetGameObject(), out);
}
} // namespace

Engine::Engine(EngineOptions options)
    : options_(options), random_(options.seed), assets_(*this), delayed_(*this), routines_(*this), scenes_(*this) {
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
    object->isTemplate_ = isTemplate;
    return object;
}

GameObject& Engine::CreateObject(std::string name, Transform* parent) {
    std::unique_ptr<GameObject> object = NewObject(std::move(name));
    Scene& scene = parent ? *parent->GetGameObject().scene_ : scenes_.Active();
    if (parent) {
        object->isTemplate_ = parent->GetGameObject().isTemplate_;
        object->transform_->AttachTo(*parent);
    }
    GameObject& ref = scene.Adopt(std::move(object));
    if (!ref.isTemplate_) ApplyHierarchyActivity(ref);
    return ref;
}

GameObject& Engine::CreateTemplate(std::string name, Transform* parent) {
    std::unique_ptr<GameObject> object = NewObject(std::move(name), true);
    Scene& scene = parent ? *parent->GetGameObject().scene_ : scenes_.Active();
    if (parent) object->transform_->AttachTo(*parent);
    return scene.Adopt(std::move(object));
}

GameObject& Engine::Spawn(const GameObject& original) {
    return Spawn(original, original.GetTransform().Position(), original.GetTransform().Rotation());
}

GameObject& Engine::Spawn(const GameObject& original, Vec3 position, Quat rotation, Transform* parent) {
    Scene& scene = parent ? *parent->GetGameObject().scene_ : scenes_.Active();
    detail::CopyMap map;
    GameObject& copy = copier_.CopyTree(original, parent, scene, map);
    copy.transform_->SetPosition(position);
    copy.transform_->SetRotation(rotation);
    ObjectCopier::RetargetReferences(map);
    // The copied objects come parents first, so one pass sets the flags a walk of the tree would.
    ArenaVector<GameObject*> activated;
    activated.reserve(map.CopiedObjects().size());
    for (GameObject* o : map.CopiedObjects()) {
        const Transform* p = o->transform_->Parent();
        o->activeInHierarchy_ = o->activeSelf_ && (!p || p->GetGameObject().activeInHierarchy_);
        if (o->activeInHierarchy_) activated.push_back(o);
    }
    ApplyActivityChanges(activated);
    NameTagIndex::ShareBuckets(original, copy);
    return copy;
}

void Engine::Destroy(GameObject& object) {
    if (object.destroyRequested_) return;
    object.destroyRequested_ = true;
    destroyQueue_.emplace_back(object);
}

void Engine::Destroy(GameObject& object, float seconds) {
    if (seconds <= 0) return Destroy(object);
    delayed_.ScheduleDestroy(object.GetHandle(), clock_.Time() + seconds);
}

void Engine::Destroy(Component& component) {
    if (&component == component.owner_->transform_) {
        log_.Error(fmt::format("Destroying the transform of '{}' is not allowed; destroy the object instead",
                               component.Name()));
        return;
    }
    componentDestroyQueue_.emplace_back(component);
}

void Engine::MoveObjects(Scene& from, Scene& to) {
    const std::vector<Transform*> roots(from.roots_.begin(), from.roots_.end());
    for (Transform* root : roots) {
        std::vector<GameObject*> tree;
        CollectSubtree(root->GetGameObject(), tree);
        for (GameObject* o : tree) to.Adopt(from.Release(*o));
    }
    while (!from.templates_.empty()) to.Adopt(from.Release(*from.templates_.back()));
}

void Engine::KeepAcrossLoads(GameObject& object) {
    GameObject& root = object.transform_->Root().GetGameObject();
    Scene& survivors = scenes_.Survivors();
    if (root.scene_ == &survivors || root.isTemplate_) return;
    std::vector<GameObject*> tree;
    CollectSubtree(root, tree);
    for (GameObject* o : tree) survivors.Adopt(o->scene_->Release(*o));
}

GameObject* Engine::Find(std::string_view name) const { return index_.FindByName(name); }

GameObject* Engine::FindWithTag(std::string_view tag) const { return index_.FindByTag(tag); }

std::vector<GameObject*> Engine::FindAllWithTag(std::string_view tag) const { return index_.AllWithTag(tag); }

std::array<const Scene*, 2> Engine::LoadedScenes() const { return {&scenes_.Active(), &scenes_.Survivors()}; }

std::vector<Component*> Engine::FindComponents(const ClassInfo& cls, bool includeInactive) const {
    std::vector<Component*> out;
    ForEachObject([&](GameObject& go) {
        if (!includeInactive && !go.activeInHierarchy_) return;
        for (const auto& c : go.components_)
            if (c->class_->IsA(cls)) out.push_back(c.get());
    });
    return out;
}

void Engine::ForEachObject(const std::function<void(GameObject&)>& fn) const {
    auto visit = [&](auto& self, Transform& t) -> void {
        fn(t.GetGameObject());
        for (std::size_t i = 0; i < t.Children().size(); ++i) self(self, *t.Children()[i]);
    };
    for (const Scene* scene : LoadedScenes()) {
        const std::vector<Transform*> roots(scene->Roots().begin(), scene->Roots().end());
        for (Transform* root : roots) visit(visit, *root);
    }
}

// Names and tags ------------------------------------------------------------------------------

void Engine::OnRenamed(GameObject& object) { index_.NameChanged(object); }

void Engine::OnRetagged(GameObject& object) { index_.TagChanged(object); }

// Lifecycle -----------------------------------------------------------------------------------

std::string Engine::Where(const Component& component, std::string_view callback) const {
    return fmt::format("{}.{} on '{}'", component.class_->name, callback, component.owner_->name_);
}

void Engine::Create(Component& component) {
    if (component.created_) return;
    component.created_ = true;
    GuardCall(component, "OnCreate", [&] { component.OnCreate(); });
}

void Engine::TryEnable(Component& component) {
    GameObject& owner = *component.owner_;
    if (!component.created_ || component.live_ || component.destroyed_ || !owner.activeInHierarchy_ ||
        !component.IsSwitchedOn())
        return;
    component.live_ = true;
    if (&component == owner.transform_) return;
    GuardCall(component, "OnEnable", [&] { component.OnEnable(); });
    if (!component.isBehaviour_ || !component.live_) return;
    auto* behaviour = static_cast<Behaviour*>(&component);
    if (behaviour->started_) {
        AddToLists(*behaviour);
    } else if (!behaviour->pendingStart_) {
        behaviour->pendingStart_ = true;
        pendingStarts_.emplace_back(*behaviour);
    }
}

void Engine::Disable(Component& component) {
    if (!component.live_) return;
    component.live_ = false;
    if (&component == component.owner_->transform_) return;
    if (component.isBehaviour_) RemoveFromLists(static_cast<Behaviour&>(component));
    GuardCall(component, "OnDisable", [&] { component.OnDisable(); });
}

void Engine::OnAttached(Component& component) {
    if (!component.owner_->activeInHierarchy_) return;
    Create(component);
    TryEnable(component);
}

void Engine::SetBehaviourEnabled(Behaviour& behaviour, bool enabled) {
    behaviour.enabled_ = enabled;
    if (enabled) TryEnable(behaviour);
    else Disable(behaviour);
}

void Engine::SetObjectActive(GameObject& object, bool active) {
    object.activeSelf_ = active;
    if (!object.isTemplate_ && object.scene_) ApplyHierarchyActivity(object);
}

void Engine::CollectChanged(GameObject& object, bool parentActive, ArenaVector<GameObject*>& changed) {
    const bool active = parentActive && object.activeSelf_ && !object.isTemplate_;
    if (active == object.activeInHierarchy_) return; // nothing below changes either
    object.activeInHierarchy_ = active;
    changed.push_back(&object);
    for (Transform* child : object.transform_->Children()) CollectChanged(child->GetGameObject(), active, changed);
}

void Engine::ApplyHierarchyActivity(GameObject& root) {
    const Transform* parent = root.transform_->Parent();
    const bool parentActive = !parent || parent->GetGameObject().activeInHierarchy_;
    ArenaVector<GameObject*> changed;
    changed.reserve(16);
    CollectChanged(root, parentActive, changed);
    ApplyActivityChanges(changed);
}

void Engine::ApplyActivityChanges(std::span<GameObject* const> changed) {
    // Flags are final for the whole subtree before the first callback, so callbacks see them all.
    index_.Update(changed);
    for (GameObject* o : changed) {
        const Ref<GameObject> alive(o);
        if (!alive) continue;
        if (o->activeInHierarchy_) {
            o->transform_->live_ = true; // created with its object, and without callbacks
            for (std::size_t i = 1; i < o->components_.size() && o->activeInHierarchy_; ++i) {
                Component& c = *o->components_[i];
                Create(c);
                if (o->activeInHierarchy_) TryEnable(c);
            }
        } else {
            for (std::size_t i = 0; i < o->components_.size(); ++i) Disable(*o->components_[i]);
            routines_.StopOnObject(o->GetHandle());
        }
    }
}

void Engine::Reparent(GameObject& object, Transform* parent) {
    Transform& t = *object.transform_;
    Scene* oldScene = object.scene_;
    if (t.Parent()) t.DetachFromParent();
    else if (oldScene && !object.isTemplate_) oldScene->RemoveRoot(t);
    Scene* newScene = parent ? parent->GetGameObject().scene_ : oldScene;
    if (parent) t.AttachTo(*parent);
    if (newScene && newScene != oldScene) {
        std::vector<GameObject*> tree;
        CollectSubtree(object, tree);
        for (GameObject* o : tree) newScene->Adopt(o->scene_->Release(*o));
    } else if (!parent && newScene && !object.isTemplate_) {
        newScene->AddRoot(t);
    }
    if (!object.isTemplate_) ApplyHierarchyActivity(object);
}

void Engine::AddToLists(Behaviour& behaviour) {
    const unsigned bits = behaviour.class_->callbacks;
    for (int k = 0; k < kListCount; ++k) {
        if (!(bits & (1u << k)) || behaviour.listSlot_[k] >= 0) continue;
        behaviour.listSlot_[k] = static_cast<int>(lists_[k].size());
        lists_[k].push_back(&behaviour);
    }
}

void Engine::RemoveFromLists(Behaviour& behaviour) {
    for (int k = 0; k < kListCount; ++k) {
        int& slot = behaviour.listSlot_[k];
        if (slot < 0) continue;
        lists_[k][static_cast<std::size_t>(slot)] = nullptr;
        slot = -1;
        listsDirty_ = true;
    }
}

void Engine::CompactLists() {
    if (!listsDirty_) return;
    listsDirty_ = false;
    for (int k = 0; k < kListCount; ++k) {
        auto& list = lists_[k];
        std::size_t kept = 0;
        for (Behaviour* b : list) {
            if (!b) continue;
            b->listSlot_[k] = static_cast<int>(kept);
            list[kept++] = b;
        }
        list.resize(kept);
    }
}

void Engine::ActivateScene(Scene& scene) {
    const std::vector<Transform*> roots(scene.roots_.begin(), scene.roots_.end());
    for (Transform* root : roots)
        if (Ref<Transform>(root)) ApplyHierarchyActivity(root->GetGameObject());
}

void Engine::UnloadScene(Scene& scene) {
    for (auto& service : services_) Guard("scene unload", [&] { service->OnSceneUnloading(scene); });
    std::vector<GameObject*> all;
    for (Transform* root : scene.roots_) CollectSubtree(root->GetGameObject(), all);
    TearDown(all);
    scene.roots_.clear();
    scene.objects_.clear();
    scene.templates_.clear();
}

void Engine::TearDown(std::span<GameObject* const> objects) {
    // Lookups made by the callbacks below find none of these objects.
    for (GameObject* o : objects) o->destroyRequested_ = true;
    index_.RemoveMany(objects);
    // Every object is disabled before the first is destroyed; a callback may end another's life early.
    const std::vector<Ref<GameObject>> refs(objects.begin(), objects.end());
    for (const Ref<GameObject>& r : refs)
        if (GameObject* o = r.Get()) {
            o->activeInHierarchy_ = false;
            for (std::size_t i = 0; i < o->components_.size(); ++i) Disable(*o->components_[i]);
            routines_.StopOnObject(o->GetHandle());
        }
    for (const Ref<GameObject>& r : refs)
        if (GameObject* o = r.Get())
            for (std::size_t i = 0; i < o->components_.size(); ++i) {
                Component& c = *o->components_[i];
                if (c.created_ && !c.destroyed_ && &c != o->transform_) {
                    c.destroyed_ = true;
                    GuardCall(c, "OnDestroy", [&] { c.OnDestroy(); });
                }
            }
}

void Engine::DestroyNow(GameObject& object) {
    Transform& t = *object.transform_;
    if (t.Parent()) t.DetachFromParent();
    else if (object.scene_ && !object.isTemplate_) object.scene_->RemoveRoot(t);
    std::vector<GameObject*> tree;
    CollectSubtree(object, tree);
    TearDown(tree);
    // Last first: each object is then the last child of its parent, and leaves no link behind.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        GameObject* o = *it;
        o->transform_->DetachFromParent();
        if (o->scene_) std::unique_ptr<GameObject> owned = o->scene_->ReleaseDetached(*o);
    }
}

void Engine::DestroyComponentNow(Component& component) {
    GameObject& owner = *component.owner_;
    Disable(component);
    if (component.created_ && !component.destroyed_) {
        component.destroyed_ = true;
        GuardCall(component, "OnDestroy", [&] { component.OnDestroy(); });
    }
    auto& list = owner.components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == &component; });
    if (it != list.end()) list.erase(it);
}

void Engine::ProcessDestroys() {
    for (int round = 0; round < 16 && (!destroyQueue_.empty() || !componentDestroyQueue_.empty()); ++round) {
        std::vector<Ref<Component>> components;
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
        for (const Ref<GameObject>& o : objects)
            if (GameObject* alive = o.Get()) DestroyNow(*alive);
    }
}

// Calls into game code --------------------------------------------------------------------------

void Engine::ReportError(std::exception_ptr error, std::string_view where) noexcept {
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
        log_.Warning(fmt::format("{} has no operation {} that takes {}", target.Class().name, operation, TypeNameOf(arg)));
        return false;
    }
    GuardCall(target, operation, [&] { method->invoke(target, arg); });
    return true;
}

void Engine::SendMessage(GameObject& object, std::string_view message, const Value& arg) {
    const Ref<GameObject> alive(object);
    for (std::size_t i = 0; alive && i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (const MethodInfo* method = c.Class().FindMethod(message, arg))
            GuardCall(c, message, [&] { method->invoke(c, arg); });
    }
}

void Engine::RequestDebugPause() {
    if (options_.developmentBuild) log_.Info("Debug pause requested");
    else log_.Info("Debug pause requested; ignored outside a development build");
}

// Frame loop ----------------------------------------------------------------------------------

void Engine::RunFrame() { RunFrame(options_.frameTime); }

void Engine::RunFrame(double frameSeconds) {
    if (hasQuit_) return;
    // Calls scheduled between frames (start-up, tests, scenario commands) join before this frame.
    delayed_.MergeScheduled();
    BeginFrame(frameSeconds);
    RunStarts();
    RunPhysicsSteps();
    RunList(kFrameList, &Behaviour::OnFrame, "OnFrame");
    for (auto& service : services_) Guard("service step", [&] { service->OnAfterFrameSteps(); });
    delayed_.RunDue(clock_.Time());
    routines_.StepAll();
    RunList(kLateList, &Behaviour::OnLateFrame, "OnLateFrame");
    RunList(kGuiList, &Behaviour::OnGui, "OnGui");
    for (auto& service : services_) Guard("GUI pass", [&] { service->OnGuiPass(); });
    EndFrame();
}

void Engine::BeginFrame(double frameSeconds) {
    clock_.BeginFrame(frameSeconds);
    log_.SetFrame(clock_.FrameCount());
    for (auto& service : services_) Guard("frame begin", [&] { service->OnFrameBegin(); });
}

void Engine::RunStarts() {
    for (int round = 0; round < 64 && !pendingStarts_.empty(); ++round) {
        std::vector<Ref<Behaviour>> starting;
        starting.swap(pendingStarts_);
        for (const Ref<Behaviour>& ref : starting) {
            Behaviour* b = ref.Get();
            if (!b) continue;
            b->pendingStart_ = false;
            if (!b->live_ || b->started_) continue;
            b->started_ = true;
            GuardCall(*b, "OnStart", [&] { b->OnStart(); });
            if (b->live_) AddToLists(*b);
        }
    }
}

void Engine::RunPhysicsSteps() {
    physicsAccumulator_ += clock_.scaledDelta_;
    const double step = clock_.FixedStep();
    for (int n = 0; physicsAccumulator_ + kStepTolerance >= step && step > 0; ++n) {
        physicsAccumulator_ -= step;
        if (n >= kMaxPhysicsStepsPerFrame) {
            physicsAccumulator_ = 0; // a slow frame: drop the backlog rather than spiral
            break;
        }
        clock_.inPhysicsStep_ = true;
        RunList(kPhysicsList, &Behaviour::OnPhysicsStep, "OnPhysicsStep");
        const float seconds = clock_.FixedDeltaTime();
        for (auto& service : services_) Guard("physics step", [&] { service->OnPhysicsStep(seconds); });
        clock_.inPhysicsStep_ = false;
    }
}

void Engine::RunList(ListKind kind, void (Behaviour::*callback)(), const char* name) {
    auto& list = lists_[kind];
    const std::size_t count = list.size(); // behaviours enabled during this pass wait for the next frame
    // Behaviours live all over the heap: fetch them (their first two cache lines) before they are needed.
    constexpr std::size_t kAhead = 24;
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
            ReportError(std::current_exception(), Where(*b, name));
        }
    }
}

void Engine::EndFrame() {
    ProcessDestroys();
    scenes_.EndOfFrame();
    ProcessDestroys();
    if (quitRequested_ && !hasQuit_) RunQuit();
    for (auto& service : services_) Guard("frame end", [&] { service->OnFrameEnd(); });
    delayed_.MergeScheduled();
    CompactLists();
}

void Engine::RunQuit() {
    hasQuit_ = true;
    std::vector<Ref<Behaviour>> live;
    ForEachObject([&](GameObject& go) {
        for (const auto& c : go.components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->live_) live.emplace_back(*b);
    });
    for (const Ref<Behaviour>& ref : live)
        if (Behaviour* b = ref.Get()) GuardCall(*b, "OnQuit", [&] { b->OnQuit(); });
    for (auto& service : services_) Guard("quit", [&] { service->OnQuit(); });
}

} // namespace pv
