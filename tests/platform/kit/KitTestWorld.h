#pragma once
// A tiny world for the kit's tests: the shared test world with hooks that count what the kit
// reports in place of the game's, a line of sight the test can block and shots that hit what the
// test says.
#include <optional>
#include <string>
#include <vector>

#include "platform/kit/CharacterHealth.h"
#include "platform/kit/CharacterMotor.h"
#include "platform/kit/EnemyAI.h"
#include "platform/kit/KitHooks.h"
#include "platform/kit/KitService.h"
#include "platform/kit/MiniMapMarker.h"
#include "platform/kit/PlayerController.h"
#include "platform/kit/Weapon.h"
#include "tests/support/TestWorld.h"

struct KitTestWorld : pv::test::TestWorld {
    bool sightBlocked = false;
    bool paused = false;
    int kills = 0;
    std::vector<float> failDelays;
    std::vector<std::string> exploded;
    /// What a shot hits; none by default.
    pv::GameObject* shotTarget = nullptr;

    KitTestWorld() {
        pv::KitService& kit = pv::KitService::Of(engine);
        kit.hooks = pv::KitHooks{
            .isGamePaused = [this] { return paused; },
            .enemyKilled = [this] { ++kills; },
            .failMissionAfter = [this](float s) { failDelays.push_back(s); },
            .explode = [this](pv::GameObject& o) { exploded.push_back(o.Name()); },
        };
        kit.lineOfSight = [this](pv::Vec3, pv::Vec3, const pv::GameObject&, const pv::GameObject&) {
            return !sightBlocked;
        };
        kit.shotCast = [this](pv::Vec3, pv::Vec3, float, const pv::GameObject&) -> std::optional<pv::ShotHit> {
            if (!shotTarget) return std::nullopt;
            return pv::ShotHit{shotTarget, shotTarget->GetTransform().Position()};
        };
    }

    /// A soldier: health, motor and a gun in hand (weapon 1), built inactive so that the caller can
    /// set fields before its creation step; call Activate() on it.
    pv::GameObject& Soldier(std::string name, pv::Vec3 position) {
        pv::GameObject& go = engine.CreateObject(std::move(name));
        go.SetActive(false);
        go.GetTransform().SetPosition(position);
        go.Add<pv::CharacterHealth>();
        pv::CharacterMotor& motor = go.Add<pv::CharacterMotor>();
        pv::GameObject& gun = engine.CreateObject(go.Name() + "_gun", &go.GetTransform());
        gun.Add<pv::Weapon>();
        motor.weapons.push_back(gun);
        motor.currentWeapon = 1;
        return go;
    }

    /// The player, driven by the test through its fields (moveInput, fireHeld, the aim) as a tool
    /// would, not by the world's input: set useInput to read the keyboard and mouse.
    pv::GameObject& Player(pv::Vec3 position) {
        pv::GameObject& go = Soldier("player", position);
        go.SetTag("Player");
        go.Add<pv::PlayerController>().useInput = false;
        go.Activate();
        return go;
    }

    template <class AI = pv::EnemyAI>
    AI& Enemy(std::string name, pv::Vec3 position, bool activate = true) {
        pv::GameObject& go = Soldier(std::move(name), position);
        go.Add<pv::MiniMapMarker>();
        AI& ai = go.Add<AI>();
        if (activate) go.Activate();
        return ai;
    }
};
