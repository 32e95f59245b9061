/*
 * Takes hits that arrive by message, lowers the points and the bar that the actor's tag calls for,
 * and runs the death step once they are used up. ApplyDamage first stores the bar steps in fields,
 * then the Take methods read those fields, and the check for death comes last. A player's own HP
 * is not lowered by hits: its life is the static plHP, which the other instances read too.
 * checkonetime lets an actor be blown up once until it starts or is enabled again.
 */
#include "combat/DamageManager.h"

#include <string>

#include "combat/RocketColisionChecker.h"
#include "core/GameDialogs_KX7.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Required.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/ui/Image.h"

// Full from the beginning, since ApplyDamage checks the pool on every actor, even where no player
// has started yet.
int DamageManager::plHP = DamageManager::kPlayerPool;

void DamageManager::Bind(pv::ClassBuilder<DamageManager>& c) {
    c.Field("HitSound", &DamageManager::HitSound)
        .Field("Effect", &DamageManager::Effect)
        .Field("heath_bar", &DamageManager::heath_bar)
        .Field("plbar", &DamageManager::plbar)
        .Field("HP", &DamageManager::HP)
        .Static("plHP", &DamageManager::plHP)
        .Field("checkonetime", &DamageManager::checkonetime)
        .Field("dmgvalue", &DamageManager::dmgvalue)
        .Field("dmgvalue_all", &DamageManager::dmgvalue_all)
        .Field("dmgvalue_tank", &DamageManager::dmgvalue_tank)
        .Method("ApplyDamage", &DamageManager::ApplyDamage)
        .Method("Dead", &DamageManager::Dead)
        .Method("OnRespawn", &DamageManager::OnRespawn);
}

void DamageManager::OnStart() {
    const pv::GameObject& self = GetGameObject();
    if (IsPlayer())
        HP = kPlayerHP;
    else
        HP = self.CompareTag("tank") ? kTankHP : kActorHP;
    checkonetime = true;
    // The pool outlives scenes; a new player must not start with the last one's spent pool.
    if (IsPlayer()) FillPlayerPool();
}

void DamageManager::OnEnable() {
    // Re-arms the death step but leaves HP as it was.
    checkonetime = true;
    if (IsPlayer()) FillPlayerPool();
}

void DamageManager::OnRespawn() {
    if (IsPlayer()) FillPlayerPool();
}

void DamageManager::ApplyDamage(int damage) {
    // An HP of exactly 0 still gets through, so from there on checkonetime is what keeps the
    // blow-up from repeating.
    if (HP < 0) return;
    // Each factor is one over the full points, so bar and points run out together: 1/400 for cars,
    // enemies and turrets, 1/500 for tanks, 1/8000 for the player's pool. A hit of 100 takes 0.2
    // off a tank's bar, and five such hits use up both.
    dmgvalue_all = damage * 0.0025;
    dmgvalue_tank = damage * 0.002;
    dmgvalue = damage * 0.000125;
    PlayHitSound();
    if (IsPlayer()) TakePlayerHit(damage);
    if (HasWorldBar()) TakeActorHit(damage);
    // The shared pool counts for every armed actor: once it is spent, any hit kills.
    if (plHP <= 0 && checkonetime) Dead();
    // If the pool check above has already blown the actor up, checkonetime is now false and one
    // hit does not call Dead twice.
    if (HP <= 0 && checkonetime) Dead();
}

void DamageManager::Dead() {
    if (IsPlayer()) {
        FailMission();
        return;
    }
    checkonetime = false;
    BlowUp();
}

bool DamageManager::IsPlayer() const { return GetGameObject().CompareTag("Player"); }

bool DamageManager::HasWorldBar() const {
    const pv::GameObject& self = GetGameObject();
    return self.CompareTag("tank") || self.CompareTag("car1") || self.CompareTag("enemy") || self.CompareTag("turret");
}

void DamageManager::PlayHitSound() {
    if (HitSound.empty()) return;
    pv::Engine& engine = GetEngine();
    const int index = engine.GetRandom().Range(0, static_cast<int>(HitSound.size()));
    if (const pv::AudioClip* clip = HitSound[static_cast<std::size_t>(index)].Get())
        pv::AudioSource::PlayClipAtPoint(engine, *clip, GetTransform().Position());
}

void DamageManager::TakePlayerHit(int damage) {
    LogInfo("pl_Hitmm" + std::to_string(plHP));
    plHP -= damage;
    if (pv::Image* bar = plbar ? plbar->Get<pv::Image>() : nullptr)
        bar->SetFillAmount(bar->FillAmount() - static_cast<float>(dmgvalue));
}

void DamageManager::TakeActorHit(int damage) {
    const double step = GetGameObject().CompareTag("tank") ? dmgvalue_tank : dmgvalue_all;
    if (heath_bar) {
        pv::Transform& bar = heath_bar->GetTransform();
        bar.SetLocalScale(bar.LocalScale() - pv::Vec3(static_cast<float>(step), 0, 0));
    }
    HP -= damage;
}

void DamageManager::FillPlayerPool() {
    plHP = kPlayerPool;
    if (pv::Image* bar = plbar ? plbar->Get<pv::Image>() : nullptr) bar->SetFillAmount(1);
}

void DamageManager::FailMission() {
    pv::Engine& engine = GetEngine();
    engine.Destroy(GetGameObject(), 1.5f);
    pv::GameObject& camera = pv::Required(engine.FindWithTag("MainCamera"), "the object tagged \"MainCamera\"");
    pv::Required(camera.Get<GameDialogs_KX7>(), "the GameDialogs_KX7 on \"MainCamera\"").Dia_Failed();
    LogInfo("attacked!!!");
}

void DamageManager::BlowUp() {
    // The handler deactivates the actor and does not destroy it.
    pv::GameObject& controls = pv::Required(GetEngine().FindWithTag("controls"), "the object tagged \"controls\"");
    pv::Required(controls.Get<RocketColisionChecker>(), "the RocketColisionChecker on \"controls\"")
        .show_damgaecar(GetGameObject());
}
