/*
 * Keeps two maps of touching pairs, one for the step being collected and one for the last
 * dispatched step, and turns their difference into behaviour callbacks. Touch fills the first map,
 * then Dispatch compares the two, swaps them and sends. Callbacks run script code that can remove
 * colliders through Forget or Drop at any moment, so events are copied before sending and looked
 * up again before delivery.
 */
#include "platform/engine/physics/ContactTracker.h"

#include <utility>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Collision.h"
#include "platform/engine/physics/Rigidbody.h"

namespace pv {

namespace {
// An object without a rigid body counts as standing still, even while its transform is being
// moved.
Vec3 VelocityOf(const Collider& collider) {
    const Rigidbody* body = collider.AttachedRigidbody();
    return body ? body->Velocity() : Vec3(0);
}
} // namespace

ContactTracker::Key ContactTracker::KeyOf(const Collider& a, const Collider& b) {
    // The lower registration number goes first, so both argument orders give the same key:
    // sequences 7 and 3 make {3, 7} either way.
    return a.sequence_ < b.sequence_ ? Key{a.sequence_, b.sequence_} : Key{b.sequence_, a.sequence_};
}

void ContactTracker::Touch(Collider& a, Collider& b, Vec3 point, Vec3 normal, bool injected, bool pulse) {
    if (&a == &b) return;
    const Key key = KeyOf(a, b);
    auto [it, inserted] = current_.try_emplace(key);
    Contact& contact = it->second;
    if (inserted) {
        const bool aFirst = a.sequence_ < b.sequence_;
        contact.a = aFirst ? &a : &b;
        contact.b = aFirst ? &b : &a;
        contact.trigger = a.IsTrigger() || b.IsTrigger();
        contact.point = point;
        // Stored as pointing from contact.b towards contact.a, so it is flipped when the arguments
        // came in the other order.
        contact.normal = aFirst ? normal : -normal;
        contact.injected = injected;
        contact.pulse = pulse;
        return;
    }
    // Seen twice in one step (a real touch and an injected one): the real touch wins.
    if (!injected) {
        contact.point = point;
        contact.normal = contact.a.Get() == &a ? normal : -normal;
        contact.injected = false;
    }
    // The pair stays a pulse only while further touches are injected pulses too; a real or
    // longer-lasting touch keeps it past this step.
    contact.pulse = contact.pulse && pulse && injected;
}

void ContactTracker::Dispatch() {
    struct Event {
        Key key;
        Contact contact;
        Phase phase;
    };
    std::vector<Event> events;
    // A solid pair gets no stay or exit event. It just drops out of the map, so touching again
    // later is a new begin.
    for (const auto& [key, contact] : current_) {
        if (!previous_.contains(key))
            events.push_back({key, contact, Phase::Begin});
        else if (contact.trigger)
            events.push_back({key, contact, Phase::Stay});
    }
    for (const auto& [key, contact] : previous_)
        if (!current_.contains(key) && contact.trigger) events.push_back({key, contact, Phase::Exit});

    // Swapped before callbacks run, so that a Forget called from one of them finds this step's
    // pairs and sends their exits itself.
    previous_.swap(current_);
    current_.clear();
    // Keys rather than iterators, because a callback may erase entries in the meantime.
    std::vector<Key> pulses;
    for (const auto& [key, contact] : previous_)
        if (contact.pulse) pulses.push_back(key);

    for (const Event& event : events) {
        // A callback may have deactivated one side already; its exit has then been sent.
        if (event.phase != Phase::Exit && !previous_.contains(event.key)) continue;
        Send(event.contact, event.phase);
    }
    // One-step injected contacts end within the step that began them.
    for (const Key& key : pulses) {
        auto it = previous_.find(key);
        if (it == previous_.end()) continue;
        // Copied and erased before sending, so that a Forget inside the exit callback cannot find
        // the pair and send a second exit.
        const Contact contact = it->second;
        previous_.erase(it);
        if (contact.trigger) Send(contact, Phase::Exit);
    }
}

void ContactTracker::Forget(Collider& collider) {
    std::vector<Contact> ended;
    for (auto it = previous_.begin(); it != previous_.end();) {
        if (it->second.a.Get() == &collider || it->second.b.Get() == &collider) {
            ended.push_back(it->second);
            it = previous_.erase(it);
        } else {
            ++it;
        }
    }
    // Pairs found only in current_ have not been dispatched yet, so they vanish without an exit.
    std::erase_if(current_, [&](const auto& entry) {
        return entry.second.a.Get() == &collider || entry.second.b.Get() == &collider;
    });
    for (const Contact& contact : ended)
        if (contact.trigger) Send(contact, Phase::Exit);
}

void ContactTracker::Drop(Collider& collider) {
    auto involves = [&](const auto& entry) {
        return entry.second.a.Get() == &collider || entry.second.b.Get() == &collider;
    };
    std::erase_if(previous_, involves);
    std::erase_if(current_, involves);
}

bool ContactTracker::IsTouching(const Collider& a, const Collider& b) const { return previous_.contains(KeyOf(a, b)); }

void ContactTracker::Send(const Contact& contact, Phase phase) {
    Collider* a = contact.a.Get();
    Collider* b = contact.b.Get();
    if (!a || !b) return;
    if (contact.trigger) {
        SendTrigger(*a, *b, phase);
        // The first side's callbacks may have destroyed either collider, so both references are
        // read again before the second side is told.
        if ((a = contact.a.Get()) && (b = contact.b.Get())) SendTrigger(*b, *a, phase);
    } else if (phase == Phase::Begin) {
        SendCollision(*a, *b, contact, true);
        if ((a = contact.a.Get()) && (b = contact.b.Get())) SendCollision(*b, *a, contact, false);
    }
}

void ContactTracker::SendTrigger(Collider& self, Collider& other, Phase phase) {
    // An earlier behaviour may destroy the other collider, so the reference is tested before each
    // call.
    const Ref<Collider> otherRef(other);
    switch (phase) {
    case Phase::Begin:
        Notify(engine_, self.GetGameObject(), "OnTriggerEnter", [&](Behaviour& b) {
            if (otherRef) b.OnTriggerEnter(*otherRef);
        });
        break;
    case Phase::Stay:
        Notify(engine_, self.GetGameObject(), "OnTriggerStay", [&](Behaviour& b) {
            if (otherRef) b.OnTriggerStay(*otherRef);
        });
        break;
    case Phase::Exit:
        Notify(engine_, self.GetGameObject(), "OnTriggerExit", [&](Behaviour& b) {
            if (otherRef) b.OnTriggerExit(*otherRef);
        });
        break;
    }
}

void ContactTracker::SendCollision(Collider& self, Collider& other, const Contact& contact, bool selfIsA) {
    Collision collision;
    collision.gameObject = &other.GetGameObject();
    collision.collider = &other;
    collision.rigidbody = other.AttachedRigidbody();
    collision.transform = &other.GetTransform();
    collision.point = contact.point;
    // Negated for b's side, so that the receiver sees a normal pointing towards itself.
    collision.normal = selfIsA ? contact.normal : -contact.normal;
    collision.relativeVelocity = VelocityOf(self) - VelocityOf(other);
    collision.injected = contact.injected;
    Notify(engine_, self.GetGameObject(), "OnCollisionBegin", [&](Behaviour& b) { b.OnCollisionBegin(collision); });
}

void ContactTracker::Notify(Engine& engine, GameObject& object, const char* callback,
                            const std::function<void(Behaviour&)>& fn) {
    // Gathered before the first call, because a callback may add or remove components and so
    // disturb a loop over the object's list. Each behaviour's state is checked just before its
    // turn, which skips one that an earlier callback disabled.
    std::vector<Ref<Behaviour>> receivers;
    for (const auto& component : object.Components())
        if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) receivers.emplace_back(behaviour);
    for (const Ref<Behaviour>& ref : receivers) {
        Behaviour* behaviour = ref.Get();
        if (!behaviour || !behaviour->IsActiveAndEnabled()) continue;
        engine.GuardCall(*behaviour, callback, [&] { fn(*behaviour); });
    }
}

} // namespace pv
