#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "app/scenario/CommandRegistry.h"
#include "app/scenario/LineCheck.h"
#include "app/scenario/ScenarioCommands.h"
#include "app/scenario/ScenarioContext.h"
#include "app/scenario/ScenarioError.h"
#include "app/scenario/Steering.h"
#include "app/scenario/Target.h"
#include "platform/engine/Engine.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/input/KeyCode.h"
#include "platform/engine/object/Ref.h"
#include "platform/engine/physics/Collider.h"
#include "platform/kit/CharacterHealth.h"
#include "platform/kit/CharacterMotor.h"
#include "platform/kit/PlayerController.h"
#include "platform/kit/Weapon.h"

namespace pv::app {

namespace {
// How a person plays, in numbers (docs/scenario.md, "Playing as a person does").
constexpr float kReachMetres = 1.0f;           // walk-to is there within this, on the ground
constexpr float kProgressMetres = 0.25f;       // closer by less than this is no progress
constexpr double kStuckSeconds = 2;            // without progress for this long: stuck
constexpr float kTurnDegreesPerSecond = 360;   // the fastest the view turns
constexpr float kFacingDegrees = 30;           // walks forward while heading this close to the target
constexpr float kFireDegrees = 1;              // fires while aiming this close to the target's centre
constexpr float kAimHeightWithoutCollider = 1; // above the feet of a target that has no collider

// Metres and places as a person reads them: to a tenth, without "-0".
std::string Metres(float value) { return fmt::format("{:g}", std::round(value * 10.0f) / 10.0f + 0.0f); }
std::string Place(Vec3 p) { return fmt::format("({}, {}, {})", Metres(p.x), Metres(p.y), Metres(p.z)); }

ScenarioError Failure(const ScenarioLine& line, const std::string& what) {
    return {kExitFailed, fmt::format("{} {}: {}", line.command, line.Arg(0).text, what)};
}

void CheckPlayLine(const ScenarioLine& line, const ClassDB& classes) {
    Target::Parse(line.Arg(0).text).Check(classes);
    LineCheck::OptionalMax(line, 1);
}

// The player as the game has it: the first active object tagged "Player" with a player controller.
PlayerController& FindPlayer(const Engine& engine) {
    PlayerController* found = nullptr;
    engine.ForEachObject([&](GameObject& go) {
        if (found || go.IsBeingDestroyed() || !go.IsActiveInHierarchy() || !go.CompareTag("Player")) return;
        found = go.Get<PlayerController>();
    });
    if (!found) throw ScenarioError::Failed("an active object tagged Player with a PlayerController", "none");
    if (!found->useInput)
        throw ScenarioError::Failed("a player that reads the controls",
                                    fmt::format("PlayerController.useInput false on '{}'", found->Name()));
    if (found->aimSensitivity == 0)
        throw ScenarioError::Failed("a player whose view the pointer turns",
                                    fmt::format("PlayerController.aimSensitivity 0 on '{}'", found->Name()));
    return *found;
}

Input& InputOf(ScenarioContext& context, const ScenarioLine& line) {
    Input* input = context.GetEngine().Service<Input>();
    if (!input) throw ScenarioError::Unavailable(line.command);
    return *input;
}

bool IsDead(const PlayerController& player) {
    const CharacterHealth* health = player.Health();
    return health && health->IsDead();
}

// A control held down as a finger holds it, and let go when the command ends, however it ends.
class HeldKey {
public:
    HeldKey(Input& input, KeyCode key) : input_(input), key_(key) {}
    HeldKey(const HeldKey&) = delete;
    HeldKey& operator=(const HeldKey&) = delete;
    ~HeldKey() { Hold(false); }

    void Hold(bool down) {
        if (down == down_) return;
        input_.FeedKey(key_, down);
        down_ = down;
    }

private:
    Input& input_;
    KeyCode key_;
    bool down_ = false;
};

// Moves the pointer so that the player's view turns towards `wanted` in the next frame, no faster
// than a person turns it. Returns the aim the player will have after that frame.
Steering::Aim LookTowards(Input& input, const PlayerController& player, Steering::Aim wanted, double frameTime) {
    const Steering::Aim current{player.aimYaw, player.aimPitch};
    wanted.pitch = std::clamp(wanted.pitch, player.minPitch, player.maxPitch);
    const Steering::Aim turn = Steering::Step(current, wanted, static_cast<float>(kTurnDegreesPerSecond * frameTime));
    input.Look(Steering::PointerFor(turn, player.aimSensitivity));
    return {current.yaw + turn.yaw, current.pitch + turn.pitch};
}

// walk-to ---------------------------------------------------------------------------------------

struct Walk {
    Ref<GameObject> target;
    Vec3 goal; // where the target is, or was last seen before it went away

    std::string Where(Vec3 at) const {
        return fmt::format("{}, {} m from the target", Place(at), Metres(Steering::HorizontalDistance(at, goal)));
    }
};

void RunWalkTo(ScenarioContext& context, const ScenarioLine& line) {
    Engine& engine = context.GetEngine();
    Input& input = InputOf(context, line);
    Walk walk{Ref<GameObject>(context.Object(line.Arg(0))), {}};
    walk.goal = walk.target->GetTransform().Position();
    const Ref<PlayerController> player(FindPlayer(engine));
    HeldKey forward(input, KeyCode::W);

    const double frameTime = engine.Options().frameTime;
    const double maxSeconds = LineCheck::MaxSeconds(line, 1);
    const long long maxFrames = context.FramesFor(maxSeconds);
    const long long stuckFrames = context.FramesFor(kStuckSeconds);
    float best = std::numeric_limits<float>::infinity();
    long long sinceProgress = 0;
    for (long long frame = 0;; ++frame) {
        if (!player) throw Failure(line, "the player is gone");
        if (const GameObject* target = walk.target.Get(); target && !target->IsBeingDestroyed())
            walk.goal = target->GetTransform().Position();
        const Vec3 at = player->GetTransform().Position();
        const float distance = Steering::HorizontalDistance(at, walk.goal);
        if (distance <= kReachMetres) return;
        if (IsDead(*player)) throw Failure(line, "the player died at " + walk.Where(at));
        if (distance < best - kProgressMetres) {
            best = distance;
            sinceProgress = 0;
        } else if (sinceProgress >= stuckFrames) {
            throw Failure(line, "stuck at " + walk.Where(at));
        }
        if (frame == maxFrames)
            throw Failure(line, fmt::format("not there within {} s, at {}", maxSeconds, walk.Where(at)));
        if (context.GameHasQuit()) throw Failure(line, "the game has quit, at " + walk.Where(at));

        const Steering::Aim wanted{Steering::YawTo(at, walk.goal), player->aimPitch};
        const Steering::Aim next = LookTowards(input, *player, wanted, frameTime);
        forward.Hold(Steering::Error(next, wanted) <= kFacingDegrees);
        context.RunFrames(1);
        ++sinceProgress;
    }
}

// shoot -----------------------------------------------------------------------------------------

// The first solid, active collider of the object or its children: what a shot has to hit.
const Collider* BodyOf(const GameObject& object) {
    for (const Collider* collider : object.GetAllInChildren<Collider>())
        if (!collider->IsTrigger()) return collider;
    return nullptr;
}

Vec3 AimPoint(const GameObject& target) {
    if (const Collider* body = BodyOf(target)) return body->GetTransform().TransformPoint(body->center);
    return target.GetTransform().Position() + kUp * kAimHeightWithoutCollider;
}

Component* FindUp(const GameObject& object, const ClassInfo& cls) {
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent())
        for (const auto& component : t->GetGameObject().Components())
            if (component->Class().IsA(cls)) return component.get();
    return nullptr;
}

// The combat layer's hit points ("DamageManager.HP" on the target or a parent, as gun hits find
// them); read by reflection, since the scenario language sits below the game.
std::optional<double> HitPointsOf(const Engine& engine, const GameObject& target) {
    const ClassInfo* cls = engine.Classes().Find("DamageManager");
    const FieldInfo* field = cls ? cls->FindField("HP") : nullptr;
    Component* component = cls && field && !field->IsProperty() ? FindUp(target, *cls) : nullptr;
    double points = 0;
    if (!component || !TryGetNumber(field->type->Get(field->access(component)), points)) return std::nullopt;
    return points;
}

// Dead, as each kind of target shows it: gone, inactive, its kit health dead, its hit points used up.
bool HasDied(const Engine& engine, const Ref<GameObject>& target) {
    const GameObject* object = target.Get();
    if (!object || object->IsBeingDestroyed() || !object->IsActiveInHierarchy()) return true;
    if (const CharacterHealth* health = object->GetInParent<CharacterHealth>(); health && health->IsDead()) return true;
    const auto hitPoints = HitPointsOf(engine, *object);
    return hitPoints && *hitPoints <= 0;
}

std::string VitalsOf(const Engine& engine, const GameObject& target) {
    std::string vitals;
    if (const CharacterHealth* health = target.GetInParent<CharacterHealth>())
        vitals = fmt::format("health {:g} of {:g}", health->health, health->maxHealth);
    if (const auto hitPoints = HitPointsOf(engine, target))
        vitals += fmt::format("{}hit points {:g}", vitals.empty() ? "" : ", ", *hitPoints);
    return vitals.empty() ? "no health to take" : vitals;
}

// The gun the player can fire now; a failure saying why there is none.
Weapon& GunInHand(const ScenarioLine& line, const PlayerController& player) {
    const CharacterMotor* motor = player.Motor();
    Weapon* weapon = motor ? motor->CurrentWeapon() : nullptr;
    if (!weapon || !weapon->IsActiveAndEnabled()) throw Failure(line, "the player has no gun in hand");
    if (player.IsCarrying()) throw Failure(line, "the player is carrying someone and cannot fire");
    return *weapon;
}

void RunShoot(ScenarioContext& context, const ScenarioLine& line) {
    Engine& engine = context.GetEngine();
    Input& input = InputOf(context, line);
    const Ref<GameObject> target(context.Object(line.Arg(0)));
    const Ref<PlayerController> player(FindPlayer(engine));
    HeldKey trigger(input, KeyCode::PointerPrimary);

    const double frameTime = engine.Options().frameTime;
    const double maxSeconds = LineCheck::MaxSeconds(line, 1);
    const long long maxFrames = context.FramesFor(maxSeconds);
    int shots = 0;
    for (long long frame = 0;; ++frame) {
        if (HasDied(engine, target)) return;
        if (!player) throw Failure(line, "the player is gone");
        if (IsDead(*player)) throw Failure(line, fmt::format("the player died ({})", VitalsOf(engine, *target)));
        Weapon& gun = GunInHand(line, *player);
        const Vec3 shoulder = player->GetTransform().Position() + kUp * player->shoulderHeight;
        const Vec3 centre = AimPoint(*target);
        if (context.GameHasQuit())
            throw Failure(line, fmt::format("the game has quit ({})", VitalsOf(engine, *target)));
        if (frame == maxFrames) {
            std::string why = fmt::format("still alive after {} s ({}, {} shots fired)", maxSeconds,
                                          VitalsOf(engine, *target), shots);
            if (const float distance = glm::length(centre - shoulder); distance > gun.range)
                why += fmt::format("; it is {} m away, beyond the gun's range of {:g} m", Metres(distance), gun.range);
            throw Failure(line, why);
        }

        const Steering::Aim wanted{Steering::YawTo(shoulder, centre), Steering::PitchTo(shoulder, centre)};
        const Steering::Aim next = LookTowards(input, *player, wanted, frameTime);
        trigger.Hold(Steering::Error(next, wanted) <= kFireDegrees);
        const int firedBefore = gun.shotsFired;
        const Ref<Weapon> firing(gun);
        context.RunFrames(1);
        if (firing) shots += firing->shotsFired - firedBefore;
    }
}
} // namespace

// Both play through the player's own controls, frame by frame, as a person at the keyboard and
// mouse would: pointer movement turns the view, W walks, the primary button fires. Neither moves
// an object or calls the game.
void ScenarioCommands::RegisterPlay(CommandRegistry& commands) {
    commands.Add({.name = "walk-to",
                  .usage = "walk-to TARGET [MAX]",
                  .minArgs = 1,
                  .maxArgs = 2,
                  .advancesTime = true,
                  .parse = CheckPlayLine,
                  .run = RunWalkTo});
    commands.Add({.name = "shoot",
                  .usage = "shoot TARGET [MAX]",
                  .minArgs = 1,
                  .maxArgs = 2,
                  .advancesTime = true,
                  .parse = CheckPlayLine,
                  .run = RunShoot});
}

} // namespace pv::app
