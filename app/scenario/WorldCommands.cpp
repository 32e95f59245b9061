/*
 * Registers touch, touch-hold and damage. Their parse functions check target syntax, class names
 * and numbers, and their run functions look the objects up through the context. Both touch
 * commands meet in InjectContact and differ only in the duration they pass. Damage does not go
 * through the physics world: it is dealt straight to the target.
 */
#include <fmt/format.h>

#include "app/scenario/CommandRegistry.h"
#include "app/scenario/LineCheck.h"
#include "app/scenario/ScenarioCommands.h"
#include "app/scenario/ScenarioContext.h"
#include "app/scenario/ScenarioError.h"
#include "app/scenario/Target.h"
#include "platform/engine/Engine.h"
#include "platform/engine/QuotedText.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/kit/GunHit.h"

namespace pv::app {

namespace {
void CheckTarget(const ScenarioLine& line, const ClassDB& classes, std::size_t i) {
    // The parsed target is dropped, as only its exceptions matter here; the object is looked up
    // again when the command runs.
    Target::Parse(line.Arg(i).text).Check(classes);
}

void CheckTouch(const ScenarioLine& line, const ClassDB& classes) {
    for (std::size_t i = 0; i < line.Count(); ++i) CheckTarget(line, classes, i);
}

void CheckTouchHold(const ScenarioLine& line, const ClassDB& classes) {
    CheckTarget(line, classes, 0);
    // OTHER is optional and sits in the middle, so the count decides: "touch-hold @Enemy 2" has
    // its seconds at index 1, "touch-hold @Enemy Wall 2" at index 2.
    if (line.Count() == 3) CheckTarget(line, classes, 1);
    LineCheck::Seconds(line, line.Count() - 1, "SECONDS");
}

void CheckDamage(const ScenarioLine& line, const ClassDB& classes) {
    CheckTarget(line, classes, 0);
    LineCheck::Number(line, 1, "N");
}

Collider& ColliderOf(GameObject& object) {
    Collider* collider = object.Get<Collider>();
    // Both a missing collider and an inactive object fail the script, and the second text tells
    // which of the two it was.
    if (!collider || !object.IsActiveInHierarchy())
        throw ScenarioError::Failed(fmt::format("an active collider on {}", QuotedText::Single(object.Name())),
                                    collider ? "an inactive object" : "none");
    return *collider;
}

// The other party of a contact: OTHER when given, else the player (the active object tagged "Player").
GameObject& OtherParty(ScenarioContext& context, const ScenarioLine& line, bool hasOther) {
    // The player is looked up only when OTHER is left out, so a script that names both parties
    // also works in a scene without a player.
    if (hasOther) return context.Object(line.Arg(1));
    GameObject* player = Target::Parse("@Player").Find(context.GetEngine());
    if (!player) throw ScenarioError::Failed("an active object tagged Player", "none");
    return *player;
}

void InjectContact(ScenarioContext& context, const ScenarioLine& line, bool hasOther, float seconds) {
    PhysicsWorld* world = context.GetEngine().Service<PhysicsWorld>();
    // Tested before the lookups, so a missing physics world is reported as unavailable rather than
    // as a missing object.
    if (!world) throw ScenarioError::Unavailable(line.command);
    GameObject& target = context.Object(line.Arg(0));
    GameObject& other = OtherParty(context, line, hasOther);
    // C++ does not fix the order of the two ColliderOf calls, so when both objects lack a collider
    // the error may name either one.
    world->InjectContact(ColliderOf(target), ColliderOf(other), seconds);
}

void RunTouch(ScenarioContext& context, const ScenarioLine& line) {
    // A plain touch is a contact with a duration of 0.
    InjectContact(context, line, line.Count() == 2, 0);
}

void RunTouchHold(ScenarioContext& context, const ScenarioLine& line) {
    const float seconds = static_cast<float>(line.Arg(line.Count() - 1).Number());
    InjectContact(context, line, line.Count() == 3, seconds);
}

void RunDamage(ScenarioContext& context, const ScenarioLine& line) {
    // The target and points are read before Guard is entered, so a failed lookup is thrown outside
    // it.
    GameObject& target = context.Object(line.Arg(0));
    const auto points = static_cast<float>(line.Arg(1).Number());
    context.GetEngine().Guard("damage", [&] { GunHit::Deal(target, points); });
}
} // namespace

// Contacts are injected into the physics world, which must be an engine service; without it these
// stop the run as not available. A contact takes effect in the next physics step.
void ScenarioCommands::RegisterWorld(CommandRegistry& commands) {
    commands.Add({.name = "touch",
                  .usage = "touch TARGET [OTHER]",
                  .minArgs = 1,
                  .maxArgs = 2,
                  .parse = CheckTouch,
                  .run = RunTouch});
    commands.Add({.name = "touch-hold",
                  .usage = "touch-hold TARGET [OTHER] SECONDS",
                  .minArgs = 2,
                  .maxArgs = 3,
                  .parse = CheckTouchHold,
                  .run = RunTouchHold});
    commands.Add({.name = "damage",
                  .usage = "damage TARGET N",
                  .minArgs = 2,
                  .maxArgs = 2,
                  .parse = CheckDamage,
                  .run = RunDamage});
}

} // namespace pv::app
