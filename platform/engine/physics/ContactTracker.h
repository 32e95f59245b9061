#pragma once
#include <compare>
#include <cstdint>
#include <functional>
#include <map>

#include "platform/engine/Math.h"
#include "platform/engine/object/Ref.h"

namespace pv {

class Behaviour;
class Collider;
class Engine;
class GameObject;

/// Turns the touching pairs of each physics step into callbacks: collision begin once per
/// contact, trigger enter, stay (once per step) and exit, always on both sides. Pairs are kept in
/// the colliders' registration order, so the callbacks come in the same order on every run.
class ContactTracker {
public:
    explicit ContactTracker(Engine& engine) : engine_(engine) {}

    /// A touch of this step. normal points from b towards a. A pulse (an injected one-step contact)
    /// begins and ends within the step unless the pair also really touches.
    void Touch(Collider& a, Collider& b, Vec3 point, Vec3 normal, bool injected, bool pulse);
    /// Compares this step's touches with the previous step's and sends the callbacks.
    void Dispatch();
    /// Ends every contact of a collider that leaves the world; its trigger exits go out at once.
    void Forget(Collider& collider);
    /// The same without callbacks, for a collider that is being torn down.
    void Drop(Collider& collider);
    bool IsTouching(const Collider& a, const Collider& b) const;
    std::size_t Count() const { return previous_.size(); }

    /// Calls fn on every active and enabled behaviour of the object, each under the engine's catch.
    static void Notify(Engine& engine, GameObject& object, const char* callback,
                       const std::function<void(Behaviour&)>& fn);

private:
    struct Key {
        std::uint64_t a = 0, b = 0;
        auto operator<=>(const Key&) const = default;
    };
    struct Contact {
        Ref<Collider> a, b;
        bool trigger = false;
        Vec3 point{0, 0, 0};
        Vec3 normal{0, 1, 0};
        bool injected = false;
        bool pulse = false;
    };
    enum class Phase { Begin, Stay, Exit };

    static Key KeyOf(const Collider& a, const Collider& b);
    void Send(const Contact& contact, Phase phase);
    void SendTrigger(Collider& self, Collider& other, Phase phase);
    void SendCollision(Collider& self, Collider& other, const Contact& contact, bool selfIsA);

    Engine& engine_;
    std::map<Key, Contact> previous_;
    std::map<Key, Contact> current_;
};

} // namespace pv
