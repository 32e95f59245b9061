#pragma once
#include <array>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/EngineService.h"
#include "platform/engine/Log.h"
#include "platform/engine/files/AssetLibrary.h"
#include "platform/engine/object/Behaviour.h"
#include "platform/engine/object/GameObject.h"
#include "platform/engine/object/ObjectCopier.h"
#include "platform/engine/reflection/ClassDB.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/engine/time/Clock.h"
#include "platform/engine/time/DelayedCalls.h"
#include "platform/engine/time/Random.h"
#include "platform/engine/time/RoutineRunner.h"

namespace pv {

struct EngineOptions {
    double frameTime = 1.0 / 60.0; ///< the fixed frame time of headless runs
    std::uint64_t seed = 0;
    bool developmentBuild = false; ///< debugger pauses are honoured only here
};

/// The engine runtime: it owns the scenes and their objects, the reflection registry, the clock,
/// the log, the random numbers and the services, and runs the frame loop:
///
///   frame begin (services, input) -> first-frame starts -> fixed physics steps (behaviours, then
///   the physics service with its contacts) -> per-frame steps -> services after the steps (tweens,
///   web requests) -> due delayed calls -> routines -> late per-frame steps -> GUI pass -> destroys
///   -> scene loads -> quit -> frame end (the store commits).
///
/// Everything runs on the main thread. Every game callback runs under a catch that logs one error
/// line and goes on with the frame.
class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    ClassDB& Classes() { return classes_; }
    const ClassDB& Classes() const { return classes_; }
    Log& GetLog() { return log_; }
    Clock& GetClock() { return clock_; }
    const Clock& GetClock() const { return clock_; }
    Random& GetRandom() { return random_; }
    SceneManager& Scenes() { return scenes_; }
    AssetLibrary& Assets() { return assets_; }
    DelayedCalls& Delayed() { return delayed_; }
    RoutineRunner& Routines() { return routines_; }
    const EngineOptions& Options() const { return options_; }

    // Services -------------------------------------------------------------------------------
    template <class S>
    S& AddService(std::unique_ptr<S> service) {
        S& ref = *service;
        serviceByType_[typeid(S)] = &ref;
        services_.push_back(std::move(service));
        return ref;
    }
    /// Registers an extra interface under which an added service is found.
    template <class Interface, class S>
    void ExposeService(S& service) {
        serviceByType_[typeid(Interface)] = static_cast<Interface*>(&service);
    }
    template <class S>
    S* Service() const {
        auto it = serviceByType_.find(typeid(S));
        return it == serviceByType_.end() ? nullptr : static_cast<S*>(it->second);
    }

    // Objects --------------------------------------------------------------------------------
    /// A new active object in the active scene (or under parent); top level when parent is null.
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    /// A new template in the active scene: spawnable, never in the hierarchy.
    GameObject& CreateTemplate(std::string name, Transform* parent = nullptr);
    /// A copy of an object or template (children, components, field values; references into the
    /// original point into the copy), at a world position and rotation. Created and enabled at once.
    GameObject& Spawn(const GameObject& original, Vec3 position, Quat rotation, Transform* parent = nullptr);
    GameObject& Spawn(const GameObject& original);
    /// Destroys the object and its children at the end of the frame (or after seconds of game time).
    void Destroy(GameObject& object);
    void Destroy(GameObject& object, float seconds);
    /// Removes a component at the end of the frame.
    void Destroy(Component& component);
    /// The object (its top-level object) survives scene loads from now on.
    void KeepAcrossLoads(GameObject& object);

    /// The first active object with that exact name (in creation order), or null.
    GameObject* Find(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
    /// Components of a type over the loaded scenes in hierarchy order; active ones unless asked.
    template <class T>
    T* FindComponent(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindComponents(bool includeInactive = false) const;
    std::vector<Component*> FindComponents(const ClassInfo& cls, bool includeInactive = false) const;
    /// Every object of the loaded scenes in hierarchy order (survivors last).
    void ForEachObject(const std::function<void(GameObject&)>& fn) const;
    /// The active scene and the survivors' scene, in search order.
    std::array<const Scene*, 2> LoadedScenes() const;

    // Frame loop ------------------------------------------------------------------------------
    /// Runs one frame of frameSeconds of unscaled time (default: the options' frame time).
    void RunFrame();
    void RunFrame(double frameSeconds);
    /// Asks the application to quit at the end of the frame.
    void Quit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }
    bool HasQuit() const { return hasQuit_; }
    /// A debugger pause: honoured only in a development build, logged otherwise.
    void RequestDebugPause();

    // Calls into game code ---------------------------------------------------------------------
    /// Runs fn under the engine's catch: an error logs "<Type>: <message> (<where>)" and the frame goes on.
    template <class Fn>
    bool Guard(std::string_view where, Fn&& fn) noexcept {
        try {
            fn();
            return true;
        } catch (...) {
            ReportError(std::current_exception(), where);
            return false;
        }
    }
    /// The same for a callback or operation of a component; the place is only spelled out on error.
    template <class Fn>
    bool GuardCall(const Component& component, std::string_view callback, Fn&& fn) noexcept {
        try {
            fn();
            return true;
        } catch (...) {
            ReportError(std::current_exception(), Where(component, callback));
            return false;
        }
    }
    void ReportError(std::exception_ptr error, std::string_view where) noexcept;
    /// "Class.callback on 'object'", as error lines name the place.
    std::string Where(const Component& component, std::string_view callback) const;
    /// Calls a bound operation by name with an optional argument; false (and a warning) when the
    /// class has no operation of that name that takes the argument.
    bool Invoke(Component& target, std::string_view operation, const Value& arg = {});
    /// Message dispatch: the operation on every component of the object that binds it.
    void SendMessage(GameObject& object, std::string_view message, const Value& arg = {});

private:
    // What the object model tells the engine: objects, components and transforms about their
    // changes, the scene manager about loads, the loader about new objects.
    friend class GameObject;
    friend class Behaviour;
    friend class Transform;
    friend class SceneManager;
    friend class SceneLoader;
    /// Creation and enable of a component just attached to an active object.
    void OnAttached(Component& component);
    void OnActiveSelfChanged(GameObject& object);
    void OnEnabledChanged(Behaviour& behaviour);
    void Reparent(GameObject& object, Transform* parent);
    void OnRenamed(GameObject& object);
    void OnRetagged(GameObject& object);
    /// Brings every object of a just attached scene to life, in hierarchy order.
    void ActivateScene(Scene& scene);
    /// Disables then destroys every object of a scene, with their callbacks.
    void UnloadScene(Scene& scene);
    /// A new object outside any scene (loaders build scenes from these); a template when asked.
    std::unique_ptr<GameObject> NewObject(std::string name, bool isTemplate = false);
    /// Moves every object of one scene into another (top-level order kept).
    void MoveObjects(Scene& from, Scene& to);

    enum ListKind { kFrameList, kLateList, kPhysicsList, kGuiList, kListCount };

    void BeginFrame(double frameSeconds);
    void RunStarts();
    void RunPhysicsSteps();
    void RunList(ListKind kind, void (Behaviour::*callback)(), const char* name);
    void EndFrame();
    void RunQuit();

    void TryEnable(Component& component);
    void Disable(Component& component);
    void Create(Component& component);
    void ApplyHierarchyActivity(GameObject& root);
    /// Sets the active-in-hierarchy flags of a subtree and lists the objects whose flag changed, parents first.
    void CollectChanged(GameObject& root, bool parentActive, ArenaVector<GameObject*>& changed);
    /// Index and call back objects whose active-in-hierarchy flag has just changed.
    void ApplyActivityChanges(std::span<GameObject* const> changed);
    /// The callbacks of those objects, once they are indexed; for a scene coming to life (many
    /// objects, out of the caches) those a few places on are fetched ahead.
    template <bool kFetchAhead = false>
    void CallActivityCallbacks(std::span<GameObject* const> changed);
    /// Disables every component of an object that has just left the hierarchy, and stops its routines.
    void DisableAll(GameObject& object);
    void AddToLists(Behaviour& behaviour);
    void RemoveFromLists(Behaviour& behaviour);
    void CompactLists();

    void ProcessDestroys();
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    /// The one way objects end (destroyed or unloaded): they leave the index, then all are
    /// disabled, then all destroyed, with callbacks. Freeing them is the caller's.
    void TearDown(std::span<GameObject* const> objects);

    EngineOptions options_;
    ClassDB classes_;
    Log log_;
    Clock clock_;
    Random random_;
    AssetLibrary assets_;
    DelayedCalls delayed_;
    RoutineRunner routines_;
    std::vector<std::unique_ptr<EngineService>> services_;
    std::unordered_map<std::type_index, void*> serviceByType_;
    SceneManager scenes_; // after the services and routines: scenes go first on shutdown

    std::vector<Behaviour*> lists_[kListCount];
    bool listsDirty_ = false;
    std::vector<Ref<Behaviour>> pendingStarts_;
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    NameTagIndex index_;
    ObjectCopier copier_{*this, index_};
    double physicsAccumulator_ = 0;
    bool quitRequested_ = false;
    bool hasQuit_ = false;
};

template <class T>
T* Engine::FindComponent(bool includeInactive) const {
    T* found = nullptr;
    auto visit = [&](Transform& t) {
        GameObject& go = t.GetGameObject();
        if (!includeInactive && !go.IsActiveInHierarchy()) return Transform::Walk::SkipChildren;
        found = go.template Get<T>();
        return found ? Transform::Walk::Stop : Transform::Walk::Descend;
    };
    for (const Scene* scene : LoadedScenes())
        for (Transform* root : scene->Roots())
            if (!root->WalkSubtree(visit)) return found;
    return nullptr;
}

template <class T>
std::vector<T*> Engine::FindComponents(bool includeInactive) const {
    std::vector<T*> out;
    auto visit = [&](Transform& t) {
        GameObject& go = t.GetGameObject();
        if (!includeInactive && !go.IsActiveInHierarchy()) return Transform::Walk::SkipChildren;
        for (const auto& c : go.Components())
            if (auto* typed = dynamic_cast<T*>(c.get())) out.push_back(typed);
        return Transform::Walk::Descend;
    };
    for (const Scene* scene : LoadedScenes())
        for (Transform* root : scene->Roots()) root->WalkSubtree(visit);
    return out;
}

} // namespace pv

namespace pv {

template <class T>
T* AssetLibrary::Load(const std::string& path, std::string* error) {
    const ClassInfo* cls = engine_.Classes().Find<T>();
    if (!cls) {
        if (error) *error = "asset class is not registered";
        return nullptr;
    }
    return dynamic_cast<T*>(Load(*cls, path, error));
}

} // namespace pv
