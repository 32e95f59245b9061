/*
 * Picks the level to play and brings up its intro. On creation it reads the saved selection,
 * checks it against the objective lists and publishes itself, then sorts its per-level arrays with
 * the same order the objective runner uses, so that one index means the same level in both. On
 * start it shows the statement and switches the intro on. Creation must come before the objective
 * runner's, which reads the level index and the player set up here.
 */
#include "missions/MissionController.h"

#include <fmt/format.h>

#include "core/state/GlobalScripts.h"
#include "core/state/ProgressKeys.h"
#include "core/state/SavedProgress.h"
#include "missions/ObjectiveHandler.h"
#include "missions/PlayOrder.h"
#include "platform/engine/Engine.h"

using namespace pv;

Ref<MissionController> MissionController::instance;

namespace {

// The per-level arrays are scene data with one entry per level; a missing entry reads as none, so
// using it raises the engine's empty-reference error instead of reading past the array.
Ref<GameObject> EntryOf(const std::vector<Ref<GameObject>>& perLevel, int level) {
    if (level < 0 || level >= static_cast<int>(perLevel.size())) return {};
    return perLevel[static_cast<std::size_t>(level)];
}

} // namespace

void MissionController::OnCreate() {
    TakeSelectedLevel();
    instance = this;
    PutInPlayOrder(EnemyinLevels, "EnemyinLevels");
    PutInPlayOrder(IntroLevels, "IntroLevels");
    PutInPlayOrder(Levels, "Levels");
}

template <class T>
void MissionController::PutInPlayOrder(std::vector<T>& perLevel, const char* name) {
    std::string error;
    // A failed ordering is logged and the scene still starts; without MH an empty order is passed.
    if (!ApplyPlayOrder(perLevel, MH ? MH->LevelsOrder : std::vector<int>{}, error))
        LogError(fmt::format("MissionController: {}: {}; it keeps its authored order", name, error));
}

void MissionController::TakeSelectedLevel() {
    const int selected = SavedProgress::Read(GetEngine(), ProgressKeys::selectedlevel);
    // Without MH the count is 0, so any selection is rejected and level 0 is played.
    const int levelCount = MH ? static_cast<int>(MH->AllObjectives.size()) : 0;
    GlobalScripts::CurrLevelIndex = selected;
    // A stored selection from a build with more levels (or a damaged store) must not start a level
    // this scene does not have.
    if (selected < 0 || selected >= levelCount) {
        LogError(fmt::format("MissionController: selectedlevel {} is not one of the {} levels of this scene; "
                             "playing level 0",
                             selected, levelCount));
        GlobalScripts::CurrLevelIndex = 0;
    }
}

void MissionController::OnStart() {
    selectlevelstart();
    selectlevelIntro();
}

void MissionController::OnFrame() {
    // Repeated each frame, so if something else switches this object on, it goes off again at the
    // next frame.
    if (DummyCamera) DummyCamera->Deactivate();
}

void MissionController::selectlevelstart() {
    const int level = GlobalScripts::CurrLevelIndex;
    // Levels may be shorter than the objective lists the index was checked against; the text then
    // stays as it is.
    if (level < 0 || level >= static_cast<int>(Levels.size())) return;
    missionstatement->SetText(Levels[static_cast<std::size_t>(level)]);
}

void MissionController::selectlevelIntro() {
    const int level = GlobalScripts::CurrLevelIndex;
    // Level 0 has no predecessor; level 3 switches entry 2 off before entry 3 goes on.
    if (level >= 1) EntryOf(IntroLevels, level - 1)->Deactivate();
    EntryOf(IntroLevels, level)->Activate();
    // Needs the objective runner's instance, which is set in its OnCreate; that has to be done
    // before this OnStart.
    ObjectiveHandler::instance->PreObjective();
    // The intro runs at normal speed whatever time scale was set before.
    GetEngine().GetClock().SetTimeScale(1);
}

void MissionController::selectlevel() { EntryOf(EnemyinLevels, GlobalScripts::CurrLevelIndex)->Activate(); }

std::string MissionController::GetMissionText(int /*Mission*/) {
    return GetEngine().GetRandom().Range(0, 3) == 0 ? "Good Work !" : "Nice Work!";
}

void MissionController::Bind(ClassBuilder<MissionController>& c) {
    c.Static("instance", &MissionController::instance)
        .Field("MH", &MissionController::MH)
        .Field("EnemyinLevels", &MissionController::EnemyinLevels)
        .Field("IntroLevels", &MissionController::IntroLevels)
        .Field("Player", &MissionController::Player)
        .Field("Levels", &MissionController::Levels)
        .Field("missionstatement", &MissionController::missionstatement)
        .Field("position", &MissionController::position)
        .Field("camra", &MissionController::camra)
        .Field("DummyCamera", &MissionController::DummyCamera)
        .Method("selectlevelstart", &MissionController::selectlevelstart)
        .Method("selectlevelIntro", &MissionController::selectlevelIntro)
        .Method("selectlevel", &MissionController::selectlevel)
        .Method("GetMissionText", &MissionController::GetMissionText);
}
