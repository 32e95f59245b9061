#pragma once
#include <vector>

#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/object/Behaviour.h"
#include "platform/engine/object/GameObject.h"
#include "platform/engine/reflection/ClassBuilder.h"

/// Hit points of a destructible actor (tank, car, turret, armoured enemy) with its health bar in
/// the world, a hit sound and a death step. Damage arrives by message ("ApplyDamage"), usually
/// from a gun hit. The actor's tag decides what a hit does: "tank" and "car1" / "enemy" /
/// "turret" lose hit points and shrink their bar; "Player" draws on the shared pool `plHP` and its
/// screen bar; any other tag only plays the hit sound. A dead vehicle is blown up by the explosion
/// handler on the object tagged "controls"; a dead player opens the failed dialog.
class DamageManager : public pv::Behaviour {
public:
    /// One clip is played at random, at the actor's position, on every hit; may be empty.
    std::vector<pv::Ref<pv::AudioClip>> HitSound;
    /// Authored; not read.
    pv::Ref<pv::GameObject> Effect;
    /// The health bar in the world: its x scale goes from 1 (full) to 0 (used up).
    pv::Ref<pv::GameObject> heath_bar;
    /// The player's screen bar, a filled UI image; only on the player's object.
    pv::Ref<pv::GameObject> plbar;
    /// Hit points; set by tag when the actor starts.
    int HP = 200;
    /// The player's hit points, one pool for the process. Full (8000) again whenever a player's
    /// DamageManager starts, is enabled or respawns.
    static int plHP;
    /// The death step is armed.
    bool checkonetime = false;
    /// The last hit's step of the player's screen bar (damage x 0.000125).
    double dmgvalue = 0;
    /// The last hit's step of a non-tank world bar (damage x 0.0025).
    double dmgvalue_all = 0;
    /// The last hit's step of a tank's world bar (damage x 0.002).
    double dmgvalue_tank = 0;

    static constexpr int kPlayerPool = 8000;
    static constexpr int kPlayerHP = 40000;
    static constexpr int kTankHP = 500;
    static constexpr int kActorHP = 400;

    static void Bind(pv::ClassBuilder<DamageManager>& c);

    void OnStart() override;
    /// Deals one hit (message dispatch, by gun hits and other damage dealers).
    void ApplyDamage(int damage);
    /// The death step: the failed dialog for the player, the explosion for any other actor.
    void Dead();
    /// The kit's respawn message: a respawned player starts with a full pool.
    void OnRespawn();

protected:
    void OnEnable() override;

private:
    bool IsPlayer() const;
    bool HasWorldBar() const;
    void PlayHitSound();
    void TakePlayerHit(int damage);
    void TakeActorHit(int damage);
    void FillPlayerPool();
    void FailMission();
    void BlowUp();
};
