#pragma once
// A tiny physics scene builder in the shared test world and a probe behaviour that journals what
// physics tells it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/CharacterController.h"
#include "platform/engine/physics/Collision.h"
#include "platform/engine/physics/ControllerHit.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/physics/SphereCollider.h"
#include "tests/support/TestWorld.h"

namespace pv::physicstest {

/// Writes "<object>:<Callback>:<other object>" for every contact callback into a shared journal.
class ContactProbe : public Behaviour {
public:
    explicit ContactProbe(std::vector<std::string>* out) : journal(out) {}
    std::vector<std::string>* journal;
    std::vector<ControllerHit> hits;

    void OnCollisionBegin(const Collision& c) override { Note("Begin", c.gameObject->Name()); }
    void OnTriggerEnter(Collider& other) override { Note("Enter", other.Name()); }
    void OnTriggerStay(Collider& other) override { Note("Stay", other.Name()); }
    void OnTriggerExit(Collider& other) override { Note("Exit", other.Name()); }
    void OnControllerHit(const ControllerHit& hit) override {
        hits.push_back(hit);
        Note("Hit", hit.gameObject->Name());
    }

private:
    void Note(const char* what, const std::string& other) { journal->push_back(Name() + ":" + what + ":" + other); }
};

using Journal = std::vector<std::string>;

class PhysicsFixture : public ::testing::Test {
protected:
    GameObject& Box(const std::string& name, Vec3 position, Vec3 size, bool trigger = false) {
        GameObject& go = engine.CreateObject(name);
        go.GetTransform().SetPosition(position);
        auto& box = go.Add<BoxCollider>();
        box.size = size;
        box.SetTrigger(trigger);
        go.Add<ContactProbe>(&journal); // the size set after creation reaches the body at the next step
        return go;
    }
    GameObject& Ball(const std::string& name, Vec3 position, float radius, float mass, bool kinematic = false) {
        GameObject& go = engine.CreateObject(name);
        go.GetTransform().SetPosition(position);
        go.Add<SphereCollider>().radius = radius;
        auto& body = go.Add<Rigidbody>();
        body.SetMass(mass);
        body.SetKinematic(kinematic);
        go.Add<ContactProbe>(&journal);
        return go;
    }
    void Frames(int n) { testWorld.Frames(n); }
    /// The journal since the last call.
    Journal Take() {
        Journal out;
        out.swap(journal);
        return out;
    }

    test::TestWorld testWorld;
    Engine& engine = testWorld.engine;
    PhysicsWorld& world = testWorld.physics;
    Journal journal;
};

} // namespace pv::physicstest
