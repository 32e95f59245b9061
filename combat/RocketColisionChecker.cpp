/*
 * Blows objects up and smashes traffic cars. show_damgaecar explodes the object it is given, then
 * goes by its tag: a mission object advances the objective and takes the level's Mission_OBJ entry
 * with it, and an explosive takes the objects linked to it. These all go through Explode, which
 * deactivates an object and does not destroy it. A collision with a traffic car takes another
 * path, which swaps the car for a wreck and throws its parts apart.
 */
#include "combat/RocketColisionChecker.h"

#include <string>

#include "core/state/GlobalScripts.h"
#include "missions/ObjectiveHandler.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Required.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/physics/Collision.h"
#include "platform/engine/physics/Rigidbody.h"

pv::Ref<RocketColisionChecker> RocketColisionChecker::instance;

namespace {

// The wreck's transforms in hierarchy order, the root first, taken before any of them moves.
void CollectTransforms(pv::Transform& t, std::vector<pv::Transform*>& out) {
    // A parent goes in before its children: a root with children A and B, where A holds A1, gives
    // root, A, A1, B.
    out.push_back(&t);
    for (pv::Transform* child : t.Children()) CollectTransforms(*child, out);
}

} // namespace

void RocketColisionChecker::Bind(pv::ClassBuilder<RocketColisionChecker>& c) {
    c.Static("instance", &RocketColisionChecker::instance)
        .Field("bulletCarExplosion", &RocketColisionChecker::bulletCarExplosion)
        .Field("dummyCar", &RocketColisionChecker::dummyCar)
        .Field("bulletImpactFX", &RocketColisionChecker::bulletImpactFX)
        .Field("Mission_OBJ", &RocketColisionChecker::Mission_OBJ)
        .Field("Explosives", &RocketColisionChecker::Explosives)
        .Field("Assosiated_Obj", &RocketColisionChecker::Assosiated_Obj)
        .Field("expsound", &RocketColisionChecker::expsound)
        .Field("curLevel", &RocketColisionChecker::curLevel)
        .Field("temp", &RocketColisionChecker::temp);
}

void RocketColisionChecker::OnStart() { curLevel = GlobalScripts::CurrLevelIndex; }

void RocketColisionChecker::OnCollisionBegin(const pv::Collision& collision) {
    pv::GameObject* other = collision.gameObject.Get();
    if (other && other->CompareTag("TrafficCar")) SmashTrafficCar(*other);
}

// Blow-ups ---------------------------------------------------------------------------------------

void RocketColisionChecker::show_damgaecar(pv::GameObject& colinfo) {
    // Read again because the level index may have changed since OnStart; DestroyMissionObject
    // picks its entry by it.
    curLevel = GlobalScripts::CurrLevelIndex;
    Explode(colinfo);
    if (colinfo.CompareTag("MissionObj")) {
        DestroyMissionObject();
        return;
    }
    if (colinfo.CompareTag("explosive")) BlowUpLinkedObjects(colinfo);
}

void RocketColisionChecker::DestroyMissionObject() {
    // Counted before the lookup, so the objective advances even when the level has no entry below.
    pv::Required(ObjectiveHandler::instance.Get(), "ObjectiveHandler.instance").Progressed();
    const auto level = static_cast<std::size_t>(curLevel);
    // With three entries, level 2 picks the last one, while 3 and -1 both give null and end in the
    // error.
    pv::GameObject* missionObject = curLevel >= 0 && level < Mission_OBJ.size() ? Mission_OBJ[level].Get() : nullptr;
    if (!missionObject) {
        LogError("RocketColisionChecker: Mission_OBJ has no object for level " + std::to_string(curLevel) +
                 "; give every level whose mission object can be destroyed an entry");
        return;
    }
    Explode(*missionObject);
    LogInfo("Mission OBj Destroyed ");
}

void RocketColisionChecker::BlowUpLinkedObjects(const pv::GameObject& explosive) {
    for (std::size_t i = 0; i < Explosives.size(); ++i) {
        temp = Explosives[i];
        // The search goes on after a match, so an explosive listed at 0 and 2 blows up the linked
        // objects at both indices.
        if (Explosives[i].Get() != &explosive) continue;
        pv::GameObject* linked = i < Assosiated_Obj.size() ? Assosiated_Obj[i].Get() : nullptr;
        if (!linked) {
            LogError("RocketColisionChecker: Explosives[" + std::to_string(i) +
                     "] has no object in Assosiated_Obj at the same index");
            continue;
        }
        // Calls Explode and not show_damgaecar, so a linked object that is itself an explosive
        // does not set off its own links.
        Explode(*linked);
        LogInfo("Obj Destroyed");
    }
}

void RocketColisionChecker::Explode(pv::GameObject& object) {
    SpawnExplosion(object.GetTransform().Position());
    PlayExplosionSound();
    object.Deactivate();
}

void RocketColisionChecker::SpawnExplosion(pv::Vec3 position) {
    // The effect is only what the player sees: without one the blow-up still happens.
    if (bulletCarExplosion) GetEngine().Spawn(*bulletCarExplosion, position, pv::Quat(1, 0, 0, 0));
}

void RocketColisionChecker::PlayExplosionSound() {
    // The sound plays from the UI object's source, so deactivating the exploding object does not
    // cut it off; without that source or a clip the blast is silent.
    pv::GameObject* ui = GetEngine().FindWithTag("UI");
    pv::AudioSource* source = ui ? ui->Get<pv::AudioSource>() : nullptr;
    if (source && expsound) source->PlayOneShot(*expsound);
}

// Traffic cars -----------------------------------------------------------------------------------

void RocketColisionChecker::SmashTrafficCar(pv::GameObject& car) {
    const pv::Transform& at = car.GetTransform();
    const pv::Vec3 position = at.Position();
    const pv::Quat rotation = at.Rotation();
    SpawnExplosion(position);
    car.Deactivate();
    if (!dummyCar) {
        LogError("RocketColisionChecker: dummyCar is missing; the traffic car leaves no wreck");
        return;
    }
    ScatterWreck(GetEngine().Spawn(*dummyCar, position, rotation));
}

void RocketColisionChecker::ScatterWreck(pv::GameObject& wreck) {
    std::vector<pv::Transform*> parts;
    CollectTransforms(wreck.GetTransform(), parts);
    pv::Engine& engine = GetEngine();
    for (pv::Transform* part : parts) {
        // Detaching changes the child lists, so the loop runs over the list made beforehand.
        part->Detach();
        pv::GameObject& piece = part->GetGameObject();
        pv::Rigidbody* body = piece.Get<pv::Rigidbody>();
        if (!body) body = &piece.Add<pv::Rigidbody>(); // a part authored with a body keeps it
        body->AddForce(WreckPartImpulse(), pv::ForceMode::Impulse);
        // Once detached, a part no longer goes when the root is destroyed, so each one gets its
        // own timer.
        engine.Destroy(piece, kWreckPartLifetime);
    }
}

pv::Vec3 RocketColisionChecker::WreckPartImpulse() {
    // Drawn one after the other: x, then y, then z.
    pv::Random& random = GetEngine().GetRandom();
    const float x = random.Range(-10.0f, 10.0f);
    // This range starts at 0, so no part is pushed downwards, while x and z can go either way.
    const float y = random.Range(0.0f, 10.0f);
    const float z = random.Range(-10.0f, 10.0f);
    return {x, y, z};
}
