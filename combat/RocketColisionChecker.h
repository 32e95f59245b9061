#pragma once
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/object/Behaviour.h"
#include "platform/engine/object/GameObject.h"
#include "platform/engine/reflection/ClassBuilder.h"

/// The explosion handler. It blows up destroyed objects (vehicles whose DamageManager ran out,
/// explosives and mission objects whose kit health ran out), turns a destroyed mission object
/// into objective progress, takes the object linked to a destroyed explosive with it, and smashes
/// traffic cars that its own object collides with into a wreck of flying parts. The damage model
/// finds it on the object tagged "controls", the kit's explosion hook on the one tagged "control".
class RocketColisionChecker : public pv::Behaviour {
public:
    /// Declared for the scene; never set or read.
    static pv::Ref<RocketColisionChecker> instance;

    /// The explosion effect spawned at every blow-up (it removes itself).
    pv::Ref<pv::GameObject> bulletCarExplosion;
    /// The traffic-car wreck: a hierarchy of parts.
    pv::Ref<pv::GameObject> dummyCar;
    /// Authored; not read.
    pv::Ref<pv::GameObject> bulletImpactFX;
    /// Per level index (play order): the mission object of that level.
    std::vector<pv::Ref<pv::GameObject>> Mission_OBJ;
    std::vector<pv::Ref<pv::GameObject>> Explosives;
    /// Parallel to Explosives: entry i blows up with explosive i.
    std::vector<pv::Ref<pv::GameObject>> Assosiated_Obj;
    /// Played on the audio source of the object tagged "UI".
    pv::Ref<pv::AudioClip> expsound;
    /// The running level, taken at start and at each blow-up.
    int curLevel = 0;
    /// The explosive examined last.
    pv::Ref<pv::GameObject> temp;

    /// Seconds a wreck part flies before it is removed.
    static constexpr float kWreckPartLifetime = 3;

    static void Bind(pv::ClassBuilder<RocketColisionChecker>& c);

    void OnStart() override;
    void OnCollisionBegin(const pv::Collision& collision) override;

    /// Blows up a destroyed object: explosion, sound, deactivation, and what its tag adds.
    void show_damgaecar(pv::GameObject& colinfo);

private:
    void DestroyMissionObject();
    void BlowUpLinkedObjects(const pv::GameObject& explosive);
    void SmashTrafficCar(pv::GameObject& car);
    void ScatterWreck(pv::GameObject& wreck);
    pv::Vec3 WreckPartImpulse();
    void SpawnExplosion(pv::Vec3 position);
    void PlayExplosionSound();
    /// Explosion, sound and deactivation of one object.
    void Explode(pv::GameObject& object);
};
