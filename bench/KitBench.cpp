// Character kit workloads: the enemy AI's per-frame step on a physics world (sight by ray casts).
// Target: the AI steps of 100 enemies in one frame take under 0.5 ms.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "combat/EnemyPatrol.h"
#include "combat/Register.h"
#include "platform/engine/Engine.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/CharacterController.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/Register.h"
#include "platform/kit/CharacterHealth.h"
#include "platform/kit/CharacterMotor.h"
#include "platform/kit/MiniMapMarker.h"
#include "platform/kit/PlayerController.h"
#include "platform/kit/Weapon.h"

using namespace pv;

namespace {

// Fields are authored before creation, as a scene load does it.
GameObject& Soldier(Engine& engine, const std::string& name, Vec3 position) {
    GameObject& go = engine.CreateObject(name);
    go.SetActive(false);
    go.GetTransform().SetPosition(position);
    auto& capsule = go.Add<CharacterController>();
    capsule.center = {0, 1, 0};
    capsule.radius = 0.4f;
    go.Add<CharacterHealth>().health = 1e9f;
    auto& motor = go.Add<CharacterMotor>();
    GameObject& gun = engine.CreateObject(name + "_gun", &go.GetTransform());
    gun.Add<Weapon>();
    motor.weapons.push_back(gun);
    motor.currentWeapon = 1;
    return go;
}

void Block(Engine& engine, const std::string& name, Vec3 position, Vec3 size) {
    GameObject& go = engine.CreateObject(name);
    go.SetActive(false);
    go.GetTransform().SetPosition(position);
    go.Add<BoxCollider>().size = size;
    go.Activate();
}

/// A yard of 100 enemies in a 10 x 10 grid, 4 m apart, with walls between some rows; half of them
/// patrol, the player stands at one corner, so that some see him and fight, some are walled off
/// and some are too far: the mix of a busy objective.
struct Yard {
    Engine engine;
    std::vector<EnemyAI*> enemies;

    Yard() {
        RegisterCombatClasses(engine.Classes()); // the kit, then the patrol AI
        InstallPhysics(engine);
        Block(engine, "ground", {0, -0.5f, 0}, {400, 1, 400});
        for (int w = 0; w < 4; ++w) Block(engine, "wall" + std::to_string(w), {w * 9.0f, 1.5f, 10}, {6, 3, 0.4f});
        GameObject& player = Soldier(engine, "player", {-3, 0, -3});
        player.SetTag("Player");
        player.Add<PlayerController>();
        player.Activate();
        GameObject& back = engine.CreateObject("back");
        back.GetTransform().SetPosition({-50, 0, 0});
        GameObject& far = engine.CreateObject("far");
        far.GetTransform().SetPosition({50, 0, 0});
        for (int i = 0; i < 100; ++i) {
            const Vec3 at{(i % 10) * 4.0f, 0, (i / 10) * 4.0f};
            GameObject& enemy = Soldier(engine, "enemy" + std::to_string(i), at);
            enemy.Add<MiniMapMarker>();
            EnemyPatrol& ai = enemy.Add<EnemyPatrol>();
            if (i % 2 == 0) {
                ai.targetobj = far;
                ai.back = back;
                ai.pathdictance = 5;
            }
            enemy.GetTransform().SetEulerAngles({0, 180.0f + (i % 7) * 20.0f, 0});
            enemy.Activate();
            enemies.push_back(&ai);
        }
        for (int i = 0; i < 10; ++i) engine.RunFrame(); // starts, first awareness, bodies synced
    }
};

void BM_EnemyAISteps(benchmark::State& state) {
    Yard yard;
    for (auto _ : state)
        for (EnemyAI* ai : yard.enemies) ai->OnFrame();
    int aware = 0;
    for (const EnemyAI* ai : yard.enemies) aware += ai->IsAware() ? 1 : 0;
    state.counters["aware"] = aware;
    state.counters["enemies"] = static_cast<double>(yard.enemies.size());
}
BENCHMARK(BM_EnemyAISteps)->Unit(benchmark::kMicrosecond);

// The whole frame of the same yard: AI, motors, capsule moves, physics step.
void BM_YardFrame(benchmark::State& state) {
    Yard yard;
    for (auto _ : state) yard.engine.RunFrame();
}
BENCHMARK(BM_YardFrame)->Unit(benchmark::kMicrosecond);

} // namespace
