#pragma once
#include <string>
#include <string_view>

#include "platform/engine/object/ComponentArena.h"
#include "platform/engine/object/Object.h"
#include "platform/engine/object/Ref.h"
#include "platform/engine/reflection/Value.h"

namespace pv {

class ClassInfo;
class Engine;
class GameObject;
class Transform;

/// Something attached to a scene object. The engine owns it through its object.
///
/// Lifecycle contract (the same for every component and behaviour):
///  - OnCreate: once, when the object is first active in the hierarchy (at scene load, in file order,
///    or when first activated, or at once when added or spawned into an active object). Fields are set.
///  - OnEnable: right after OnCreate, and whenever the component becomes active and enabled again.
///  - OnStart (behaviours): once, at the start of the first frame that follows OnEnable, before that
///    frame's physics steps and per-frame steps. Nothing else of a behaviour is called before it.
///  - OnDisable: when it stops being active and enabled (object deactivated, behaviour disabled,
///    object destroyed or its scene unloaded).
///  - OnDestroy: once, when its object is destroyed or unloaded, if OnCreate ran.
/// Every callback runs under a catch that logs one error line and goes on.
class Component : public Object {
public:
    ~Component() override;

    GameObject& GetGameObject() const { return *owner_; }
    Transform& GetTransform() const;
    Engine& GetEngine() const;
    const ClassInfo& Class() const { return *class_; }
    /// The owner's name, for messages.
    const std::string& Name() const;

    /// Another component of the same object.
    template <class T>
    T* Get() const;

    /// Calls a bound operation by name on every component of the owner that has it; no receiver, no effect.
    void SendMessage(std::string_view message, const Value& arg = {}) const;

    void LogInfo(std::string_view text) const;
    void LogWarning(std::string_view text) const;
    void LogError(std::string_view text) const;

    bool IsCreated() const { return created_; }
    /// Enabled and called back: OnEnable has run and OnDisable has not.
    bool IsLive() const { return live_; }
    bool IsBehaviour() const { return isBehaviour_; }

    // Components come from the component arena (see ComponentArena.h).
    static void* operator new(std::size_t size) { return ComponentArena::Allocate(size); }
    static void operator delete(void* memory, std::size_t size) noexcept { ComponentArena::Release(memory, size); }

protected:
    Component() = default;

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    /// Whether this component's own switch is on: behaviours have one, and only theirs is asked;
    /// other components always are.
    virtual bool IsSwitchedOn() const { return true; }

    /// Set by Behaviour, so that the frame loop need not ask the type system.
    bool isBehaviour_ = false;

private:
    friend class Engine;
    friend class GameObject;
    friend class ClassDB;
    // Steps of the lifecycle. The engine takes them and makes the callbacks; each says whether its
    // callback is due, so that none runs twice or out of order.
    bool BeginCreate() {
        if (created_) return false;
        created_ = true;
        return true;
    }
    bool BeginEnable() {
        // Only behaviours have a switch: the others (the transform of every object) skip the call.
        if (!created_ || live_ || destroyed_ || (isBehaviour_ && !IsSwitchedOn())) return false;
        live_ = true;
        return true;
    }
    bool BeginDisable() {
        if (!live_) return false;
        live_ = false;
        return true;
    }
    bool BeginDestroy() {
        if (!created_ || destroyed_) return false;
        destroyed_ = true;
        return true;
    }

    GameObject* owner_ = nullptr;
    const ClassInfo* class_ = nullptr;
    bool created_ = false;
    bool live_ = false;      ///< OnEnable has run and OnDisable has not
    bool destroyed_ = false; ///< teardown has started
};

} // namespace pv
