/*
 * Runs the objectives of the current level in order. PreObjective applies the first objective's
 * lists, and InitObjeiveMech then spawns and tunes its enemies and lets OnFrame drive fades.
 * Progressed and EnemyKilled end the current objective through AdvanceObjective, which moves
 * Progress, the index of the current objective. If another objective follows, a fade covers the
 * view, OutOfViewProcess swaps the objects at full cover, and the view clears again; otherwise
 * success is reported. Progress equal to the list size means the level is complete, and both ways
 * of ending an objective then do nothing.
 */
#include "missions/ObjectiveHandler.h"

#include <fmt/format.h>

#include "core/state/GlobalScripts.h"
#include "core/state/PlayHooks.h"
#include "missions/MissionController.h"
#include "missions/PlayOrder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Required.h"
#include "platform/engine/animation/Animator.h"
#include "platform/kit/CharacterMotor.h"
#include "platform/kit/EnemyAI.h"

using namespace pv;

Ref<ObjectiveHandler> ObjectiveHandler::instance;

namespace {

void SetActiveIfPresent(const Ref<GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

// The enemy template carries the kit's AI on its root or on a child.
EnemyAI* AiOf(GameObject& enemy) { return enemy.GetInChildren<EnemyAI>(true); }

// Writes all five distances, so it must run before WriteOverride on the same copy or it would undo
// the tuning. An enemy without the AI is left alone.
void WriteSpawnValues(GameObject& enemy, const EnemySpawnValues& values) {
    EnemyAI* ai = AiOf(enemy);
    if (!ai) return;
    ai->sightDistance = values.sight;
    ai->noticeDistance = values.notice;
    ai->friendHurtDistance = values.friendHurt;
    ai->minStandDistance = values.minStand;
    ai->maxStandDistance = values.maxStand;
}

// Touches only the distances the override holds. Level 2's At(3).H(7).M(15) gives friend-hurt 7
// and maximum stand 15 and leaves sight at the spawned 25; notice and minimum stand cannot be
// overridden.
void WriteOverride(GameObject& enemy, const EnemyOverride& o) {
    EnemyAI* ai = AiOf(enemy);
    if (!ai) return;
    if (o.sight) ai->sightDistance = *o.sight;
    if (o.friendHurt) ai->friendHurtDistance = *o.friendHurt;
    if (o.maxStand) ai->maxStandDistance = *o.maxStand;
}

// The hint lines of level_caseScenerio, in the order of its calls; checklastobjective shows them
// on the highlight panel.
constexpr const char* kShootBarrelHint = " Now Shoot Barral to Destroy Tank ";
constexpr const char* kFinalCheckpointHint = " Go to the Final Check Point. ";
constexpr const char* kPrisonersFreeHint = "Congratulations All prisoners are free Now";
constexpr const char* kNextStationHint = "Nice Work Now Get to the Next Station ";
constexpr const char* kMissionCompletedHint = " \nYou Completed the mission";
constexpr const char* kStationSavedHint = " \nCongurlate You Saved Station";

} // namespace

void ObjectiveHandler::OnCreate() {
    // The controller must already exist here; without it, or without its player, the Player field
    // keeps the value it had.
    if (MissionController::instance && MissionController::instance->Player)
        Player = &MissionController::instance->Player->GetTransform();
    instance = this;
    // Copied before the reordering, so this list keeps the authored order.
    AllObjectivesTemp = AllObjectives;
    std::string error;
    // Uses the same LevelsOrder as the controller's arrays; currentLevel is therefore a position
    // in play order, as are the level numbers in level_caseScenerio and LevelSetupTable.
    if (!ApplyPlayOrder(AllObjectives, LevelsOrder, error))
        LogError(fmt::format("ObjectiveHandler: {}; the levels keep their authored order", error));
    currentLevel = GlobalScripts::CurrLevelIndex;
    LogInfo(fmt::format("Current Level {}", currentLevel));
}

// Holds OnFrame back until InitObjeiveMech sets Started, so that call has to come after this one.
void ObjectiveHandler::OnStart() { Started = false; }

void ObjectiveHandler::OnFrame() {
    if (!Started || !fading) return;
    if (fadeIn)
        FadingIn();
    else if (fadeOut)
        FadingOut();
}

// Level start ------------------------------------------------------------------------------------

void ObjectiveHandler::PreObjective() {
    Progress = 0;
    std::span<Objective> objectives = RunningObjectives();
    if (objectives.empty()) {
        LogError(fmt::format("ObjectiveHandler: level {} has no objectives", currentLevel));
        return;
    }
    // Only the lists are applied here, nothing is spawned; InitObjeiveMech applies them again when
    // it starts the objective.
    ApplyLists(objectives[0]);
}

void ObjectiveHandler::InitObjeiveMech() {
    Progress = 0;
    Started = true;
    currentLevel = GlobalScripts::CurrLevelIndex;
    std::span<Objective> objectives = RunningObjectives();
    if (objectives.empty()) {
        LogError(fmt::format("ObjectiveHandler: level {} has no objectives", currentLevel));
        return;
    }
    Objective& first = objectives[0];
    // Counts entries, not spawned copies: with 5 entries the objective ends at the fifth
    // EnemyKilled call.
    if (first.type == ObjectiveTypes::Kill) Enemies = static_cast<int>(first.AsociatedObjects.size());
    // Spawning comes first because ApplyLevelSetup writes into the copies that are stored in
    // Instanced here.
    SpawnObjects(first, LevelSetupTable::LevelStartValues(currentLevel));
    ApplyLevelSetup(first);
    if (first.SwitchPlayer) SwitchPlayerPosition(first.PositionRef);
    // The lists go last, so they can switch off an object that SpawnObjects has just switched on.
    ApplyLists(first);
}

void ObjectiveHandler::SwitchPlayerPosition(const Ref<Transform>& Position) {
    if (!Player || !Position) return;
    Player->SetPosition(Position->Position());
}

// Progression ------------------------------------------------------------------------------------

void ObjectiveHandler::Progressed() {
    // Once the level is complete nothing is left to end: no second success, no read past the list.
    if (IsLevelComplete()) return;
    AdvanceObjective();
    std::span<Objective> objectives = RunningObjectives();
    // With 3 objectives, Progress going from 1 to 2 starts a fade, and from 2 to 3 falls through
    // to the end of the level.
    if (Progress < static_cast<int>(objectives.size())) {
        StartFade();
        return;
    }
    Objective& last = objectives[static_cast<std::size_t>(Progress - 1)];
    // No fade follows the last objective, so the clean-up that OutOfViewProcess would do happens
    // here.
    RemoveMarkedObjects(last);
    ReportSuccess();
    // SwitchCarry runs only in the swap, so a level that ends on a Rescue has to end the carrying
    // here.
    if (last.type == ObjectiveTypes::Rescue) {
        SetCarry(false);
        SelectWeapon(w);
    }
}

void ObjectiveHandler::EnemyKilled() {
    if (IsLevelComplete()) return;
    std::span<Objective> objectives = RunningObjectives();
    if (objectives[static_cast<std::size_t>(Progress)].type != ObjectiveTypes::Kill) return;
    Enemies -= 1;
    if (Enemies > 0) return;
    AdvanceObjective();
    if (Progress < static_cast<int>(objectives.size())) {
        StartFade();
        return;
    }
    LogError("Level Complete");
    ReportSuccess();
}

// Called by AdvanceObjective with Progress already raised, so a test for 2 fires when objective 1
// has just ended. Levels without a case get no scripted step.
void ObjectiveHandler::level_caseScenerio() {
    switch (currentLevel) {
    case 0:
        LogInfo(fmt::format("Current {}", Progress));
        if (Progress == 1) LogInfo("Current Progress 1");
        break;
    case 1:
        if (Progress == 1) LogInfo("Current Progress 1");
        if (Progress == 3) checklastobjective(kShootBarrelHint);
        if (Progress == 4) checklastobjective(kFinalCheckpointHint);
        break;
    case 2:
        if (Progress == 3) {
            checklastobjective(kPrisonersFreeHint);
            // Ends this objective without the player after 3 seconds. If it ends sooner,
            // AdvanceObjective cancels the call; if the level is already complete, Progressed
            // ignores it.
            CallLater("Progressed", 3.0f);
        }
        break;
    case 10:
        LogInfo(fmt::format("Current {}", Progress));
        if (Progress == 1) {
            LogInfo("Current Progress 1");
            checklastobjective(kNextStationHint);
        }
        if (Progress == 2) checklastobjective(kMissionCompletedHint);
        if (Progress == 3) checklastobjective(kStationSavedHint);
        break;
    case 11:
    case 12:
        if (Progress == 2) {
            HideObjectiveEntry(1);
            CallLater("Progressed", 3.0f);
        }
        break;
    case 13:
        if (Progress == 2) {
            HideObjectiveEntry(2);
            HideObjectiveEntry(3);
        }
        break;
    case 14:
        if (Progress == 2) HideObjectiveEntry(1);
        break;
    default: break;
    }
}

// Fade -------------------------------------------------------------------------------------------

void ObjectiveHandler::FadingIn() {
    const float alpha = FadeAlpha();
    LogInfo(fmt::format("in: {}", alpha));
    // Each frame adds the frame time, so a fade from 0 takes about one second; at 0.02 seconds per
    // frame that is some 50 frames.
    if (alpha < 1) {
        SetFadeAlpha(alpha + GetEngine().GetClock().DeltaTime());
        return;
    }
    // The flags turn round before the swap, so OutOfViewProcess runs once per fade.
    fadeIn = false;
    fadeOut = true;
    OutOfViewProcess();
}

void ObjectiveHandler::FadingOut() {
    const float alpha = FadeAlpha();
    LogInfo(fmt::format("out: {}", alpha));
    if (alpha > 0) {
        SetFadeAlpha(alpha - GetEngine().GetClock().DeltaTime());
        return;
    }
    fadeOut = false;
    fading = false;
    fadeIn = false;
    toFade->GetGameObject().Deactivate();
}

void ObjectiveHandler::OutOfViewProcess() {
    std::span<Objective> objectives = RunningObjectives();
    // A fade that began before the level completed only finishes; there is no next objective.
    if (Progress < 1 || Progress >= static_cast<int>(objectives.size())) return;
    // Progress was raised when the fade began, so the objective being left sits one below it.
    Objective& prev = objectives[static_cast<std::size_t>(Progress - 1)];
    Objective& cur = objectives[static_cast<std::size_t>(Progress)];
    for (AssociatedObject& a : prev.AsociatedObjects) {
        if (!a.DisableOnNext) continue;
        if (a.Prefab) {
            // Only the spawned copy goes; the marker in AObject stays. There is no copy if the
            // marker was missing at spawn time.
            if (a.Instanced) GetEngine().Destroy(*a.Instanced);
        } else {
            SetActiveIfPresent(a.AObject, false);
        }
    }
    SpawnObjects(cur, LevelSetupTable::ObjectiveSwapValues(currentLevel));
    // Must follow SpawnObjects, whose base values would overwrite the tuning. A row may name
    // another objective than the current one, which is how surviving earlier enemies are retuned.
    for (const ObjectiveOverrides& row : LevelSetupTable::MidLevel(currentLevel, Progress))
        if (row.objective < static_cast<int>(objectives.size()))
            ApplyOverrides(objectives[static_cast<std::size_t>(row.objective)], row.enemies);
    if (cur.type == ObjectiveTypes::Kill) Enemies = static_cast<int>(cur.AsociatedObjects.size());
    SwitchCarry(prev.type);
    if (cur.SwitchPlayer) SwitchPlayerPosition(cur.PositionRef);
    ApplyLists(cur);
}

// Highlight panel --------------------------------------------------------------------------------

void ObjectiveHandler::checklastobjective(std::string text) {
    // The flash shows the hint it is given; the panel used to come up with whatever text it had.
    lastcheckpointtext->SetText(std::move(text));
    // The panel comes up after 3 seconds and goes at 8, so the hint is visible for 5.
    CallLater("on_highlightedtext", 3.0f);
    CallLater("off_highlightedtext", 8.0f);
}

void ObjectiveHandler::settextontext(std::string settext) {
    lastcheckpointtext->SetText(std::move(settext));
    CallLater("on_highlightedtext", 0.1f);
    CallLater("off_highlightedtext", 3.0f);
}

void ObjectiveHandler::settextontext() { settextontext(std::string()); }

// Switches the text's parent, so the text must sit directly under the panel object.
void ObjectiveHandler::on_highlightedtext() { lastcheckpointtext->GetTransform().Parent()->GetGameObject().Activate(); }

void ObjectiveHandler::off_highlightedtext() {
    lastcheckpointtext->GetTransform().Parent()->GetGameObject().Deactivate();
}

void ObjectiveHandler::Pauseenemies() { SetMarkedEnemiesActive(false); }
void ObjectiveHandler::Resumeenemies() { SetMarkedEnemiesActive(true); }

// Helpers ----------------------------------------------------------------------------------------

std::span<Objective> ObjectiveHandler::RunningObjectives() {
    // An index outside the list reads as a level without objectives. The span views AllObjectives
    // itself, so writes such as Instanced persist, and the vector must not be resized while a span
    // is in use.
    if (currentLevel < 0 || currentLevel >= static_cast<int>(AllObjectives.size())) return {};
    return AllObjectives[static_cast<std::size_t>(currentLevel)].All;
}

// Also true for a level without objectives, since 0 >= 0; callers rely on it before indexing with
// Progress.
bool ObjectiveHandler::IsLevelComplete() { return Progress >= static_cast<int>(RunningObjectives().size()); }

void ObjectiveHandler::AdvanceObjective() {
    Progress += 1;
    // A scripted advance is meant for the objective that was current when it was scheduled; that
    // objective has just ended, so the advance must not end the next one too.
    CancelCall("Progressed");
    // Comes after the cancel because it may schedule a Progressed call for the new objective,
    // which the cancel would otherwise remove.
    level_caseScenerio();
}

void ObjectiveHandler::StartFade() {
    // Alpha is not reset: a fade begun while the last one is clearing at 0.4 rises from 0.4 and
    // needs about 0.6 seconds.
    toFade->GetGameObject().Activate();
    fading = true;
    fadeIn = true;
    fadeOut = false;
}

void ObjectiveHandler::ReportSuccess() {
    // With 21 levels, index 20 gives 21 >= 21 and counts as the last.
    const bool lastLevel = currentLevel + 1 >= static_cast<int>(AllObjectives.size());
    PlayHooksService::SuccessAfter(GetEngine(), lastLevel);
}

void ObjectiveHandler::RemoveMarkedObjects(Objective& objective) {
    for (AssociatedObject& a : objective.AsociatedObjects) {
        if (!a.DisableOnNext) continue;
        // Chooses by the copy rather than by Prefab: a prefab entry that has no copy gets its
        // AObject switched off instead.
        if (a.Instanced)
            GetEngine().Destroy(*a.Instanced);
        else
            SetActiveIfPresent(a.AObject, false);
    }
}

void ObjectiveHandler::SpawnObjects(Objective& objective, const EnemySpawnValues& values) {
    for (AssociatedObject& a : objective.AsociatedObjects) {
        if (!a.Prefab) {
            SetActiveIfPresent(a.AObject, true);
            continue;
        }
        if (!a.AObject) {
            LogError(fmt::format("ObjectiveHandler: level {}: an enemy of '{}' has no spawn marker", currentLevel,
                                 a.Prefab->Name()));
            continue;
        }
        const Transform& marker = a.AObject->GetTransform();
        a.Instanced = &GetEngine().Spawn(*a.Prefab, marker.Position(), marker.Rotation());
        WriteSpawnValues(*a.Instanced, values);
    }
}

void ObjectiveHandler::ApplyLevelSetup(Objective& first) {
    const LevelSetup* setup = LevelSetupTable::Find(currentLevel);
    if (!setup) return;
    ApplyLook(setup->look);
    directionlight->intensity = setup->lightIntensity;
    ApplyOverrides(first, setup->firstObjective);
}

void ObjectiveHandler::ApplyLook(int look) {
    const Ref<Material> walls[] = {WallMatChnageLevel1, WallMatChnageLevel2, WallMatChnageLevel3,
                                   WallMatChnageLevel4, WallMatChnageLevel5, WallMatChnageLevel6};
    const Ref<Material> grounds[] = {GroundMatChnageLevel1, GroundMatChnageLevel2, GroundMatChnageLevel3,
                                     GroundMatChnageLevel4, GroundMatChnageLevel5, GroundMatChnageLevel6};
    // Look 0 falls out here; looks 1 to 6 map to indexes 0 to 5.
    if (look < 1 || look > 6) return;
    // Overwrites the shared material's properties, so objects using it change look without having
    // their material replaced.
    WallMAtOriganal->CopyPropertiesFrom(*walls[look - 1]);
    GroundMAtOriganal->CopyPropertiesFrom(*grounds[look - 1]);
}

void ObjectiveHandler::ApplyOverrides(Objective& objective, std::span<const EnemyOverride> overrides) {
    for (const EnemyOverride& o : overrides) {
        if (o.entry >= static_cast<int>(objective.AsociatedObjects.size())) {
            LogWarning(fmt::format("ObjectiveHandler: level {} has no enemy entry {} to tune", currentLevel, o.entry));
            continue;
        }
        const Ref<GameObject>& copy = objective.AsociatedObjects[static_cast<std::size_t>(o.entry)].Instanced;
        if (copy) WriteOverride(*copy, o);
    }
}

void ObjectiveHandler::ApplyLists(const Objective& objective) {
    if (!objective.Use) return;
    for (const Ref<GameObject>& o : objective.AsociatedObjectsToEnable) SetActiveIfPresent(o, true);
    // Disabling runs second, so an object in both lists ends up off.
    for (const Ref<GameObject>& o : objective.AsociatedObjectsToDisable) SetActiveIfPresent(o, false);
}

// Takes the type of the objective just left. Leaving Secure stores the weapon, say 2, selects 0
// and starts the carry pose; leaving Rescue selects 2 again and ends the pose. A Kill changes
// neither.
void ObjectiveHandler::SwitchCarry(ObjectiveTypes left) {
    switch (left) {
    case ObjectiveTypes::Rescue:
        SelectWeapon(w);
        SetCarry(false);
        break;
    case ObjectiveTypes::Secure:
        // Read before weapon 0 is selected, otherwise the weapon to restore would be lost.
        w = CurrentWeapon();
        SelectWeapon(0);
        SetCarry(true);
        break;
    case ObjectiveTypes::Kill: break;
    }
}

// The image's own colour is the only record of how far the fade has got.
float ObjectiveHandler::FadeAlpha() const { return toFade->GetColor().a; }

void ObjectiveHandler::SetFadeAlpha(float alpha) {
    Color color = toFade->GetColor();
    color.a = alpha;
    toFade->SetColor(color);
}

CharacterMotor& ObjectiveHandler::PlayerMotor() const {
    return pv::Required(MissionController::instance->Player->Get<CharacterMotor>(), "the player's CharacterMotor");
}

void ObjectiveHandler::SetCarry(bool carry) {
    pv::GameObject& player = *MissionController::instance->Player;
    pv::Required(player.GetInChildren<Animator>(true), "the player's Animator").SetBool("Carry", carry);
}

int ObjectiveHandler::CurrentWeapon() { return PlayerMotor().currentWeapon; }
void ObjectiveHandler::SelectWeapon(int index) { PlayerMotor().SelectWeapon(index); }

// Works on objective 0 whatever Progress is, and on the entry's AObject, not on a spawned copy.
void ObjectiveHandler::HideObjectiveEntry(int entry) {
    std::span<Objective> objectives = RunningObjectives();
    if (objectives.empty() || entry >= static_cast<int>(objectives[0].AsociatedObjects.size())) return;
    SetActiveIfPresent(objectives[0].AsociatedObjects[static_cast<std::size_t>(entry)].AObject, false);
}

void ObjectiveHandler::SetMarkedEnemiesActive(bool active) {
    // Also covers an empty list, so the index on the next line exists.
    if (IsLevelComplete()) return;
    Objective& current = RunningObjectives()[static_cast<std::size_t>(Progress)];
    if (current.type != ObjectiveTypes::Kill) return;
    for (AssociatedObject& a : current.AsociatedObjects)
        if (a.DisableOnNext) SetActiveIfPresent(a.AObject, active);
}

// The strings given to CallLater and CancelCall match method names bound here, so a rename must
// change both places. The casts pick one settextontext overload each, since the plain name is
// ambiguous.
void ObjectiveHandler::Bind(ClassBuilder<ObjectiveHandler>& c) {
    c.Static("instance", &ObjectiveHandler::instance)
        .Field("AllObjectives", &ObjectiveHandler::AllObjectives)
        .Field("toFade", &ObjectiveHandler::toFade)
        .Field("currentLevel", &ObjectiveHandler::currentLevel)
        .Field("Started", &ObjectiveHandler::Started)
        .Field("Progress", &ObjectiveHandler::Progress)
        .Field("Enemies", &ObjectiveHandler::Enemies)
        .Field("lastcheckpointtext", &ObjectiveHandler::lastcheckpointtext)
        .Field("fading", &ObjectiveHandler::fading)
        .Field("fadeIn", &ObjectiveHandler::fadeIn)
        .Field("fadeOut", &ObjectiveHandler::fadeOut)
        .Field("LevelsOrder", &ObjectiveHandler::LevelsOrder)
        .Field("AllObjectivesTemp", &ObjectiveHandler::AllObjectivesTemp)
        .Field("missionobj", &ObjectiveHandler::missionobj)
        .Field("WallMAtOriganal", &ObjectiveHandler::WallMAtOriganal)
        .Field("WallMatChnageLevel1", &ObjectiveHandler::WallMatChnageLevel1)
        .Field("WallMatChnageLevel2", &ObjectiveHandler::WallMatChnageLevel2)
        .Field("WallMatChnageLevel3", &ObjectiveHandler::WallMatChnageLevel3)
        .Field("WallMatChnageLevel4", &ObjectiveHandler::WallMatChnageLevel4)
        .Field("WallMatChnageLevel5", &ObjectiveHandler::WallMatChnageLevel5)
        .Field("WallMatChnageLevel6", &ObjectiveHandler::WallMatChnageLevel6)
        .Field("GroundMAtOriganal", &ObjectiveHandler::GroundMAtOriganal)
        .Field("GroundMatChnageLevel1", &ObjectiveHandler::GroundMatChnageLevel1)
        .Field("GroundMatChnageLevel2", &ObjectiveHandler::GroundMatChnageLevel2)
        .Field("GroundMatChnageLevel3", &ObjectiveHandler::GroundMatChnageLevel3)
        .Field("GroundMatChnageLevel4", &ObjectiveHandler::GroundMatChnageLevel4)
        .Field("GroundMatChnageLevel5", &ObjectiveHandler::GroundMatChnageLevel5)
        .Field("GroundMatChnageLevel6", &ObjectiveHandler::GroundMatChnageLevel6)
        .Field("directionlight", &ObjectiveHandler::directionlight)
        .Field("Player", &ObjectiveHandler::Player)
        .Field("w", &ObjectiveHandler::w)
        .Method("PreObjective", &ObjectiveHandler::PreObjective)
        .Method("InitObjeiveMech", &ObjectiveHandler::InitObjeiveMech)
        .Method("Progressed", &ObjectiveHandler::Progressed)
        .Method("EnemyKilled", &ObjectiveHandler::EnemyKilled)
        .Method("level_caseScenerio", &ObjectiveHandler::level_caseScenerio)
        .Method("FadingIn", &ObjectiveHandler::FadingIn)
        .Method("FadingOut", &ObjectiveHandler::FadingOut)
        .Method("OutOfViewProcess", &ObjectiveHandler::OutOfViewProcess)
        .Method("checklastobjective", &ObjectiveHandler::checklastobjective)
        .Method("settextontext", static_cast<void (ObjectiveHandler::*)(std::string)>(&ObjectiveHandler::settextontext))
        .Method("settextontext", static_cast<void (ObjectiveHandler::*)()>(&ObjectiveHandler::settextontext))
        .Method("on_highlightedtext", &ObjectiveHandler::on_highlightedtext)
        .Method("off_highlightedtext", &ObjectiveHandler::off_highlightedtext)
        .Method("Pauseenemies", &ObjectiveHandler::Pauseenemies)
        .Method("Resumeenemies", &ObjectiveHandler::Resumeenemies);
}
