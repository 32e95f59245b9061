/*
 * Rebuilds the grid from scratch whenever it is enabled or the player steps back from a mission,
 * so no state of an earlier visit has to be undone by hand. Start_ opens the levels, then shows
 * either the mission buttons or the levels themselves. SelectMission swaps the mission buttons for
 * one container. SelectLevel records the choice and hands over to PV_MainScene, which must exist
 * by then.
 */
#include "frontend/LevelSelection.h"

#include <string>

#include "ads/CustomAnalytics.h"
#include "core/state/GlobalScripts.h"
#include "core/state/ProgressKeys.h"
#include "core/state/SavedProgress.h"
#include "frontend/PV_MainScene.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Required.h"
#include "platform/ui/Button.h"

void LevelSelection::Bind(pv::ClassBuilder<LevelSelection>& c) {
    c.Field("Levels", &LevelSelection::Levels)
        .Field("LevelLocks", &LevelSelection::LevelLocks)
        .Field("IsMissionBased", &LevelSelection::IsMissionBased)
        .Field("Missions", &LevelSelection::Missions)
        .Field("MissionLocks", &LevelSelection::MissionLocks)
        .Field("LevelsContainer", &LevelSelection::LevelsContainer)
        .Field("BackMissions", &LevelSelection::BackMissions)
        .Field("BackMain", &LevelSelection::BackMain)
        .Method("Start_", &LevelSelection::Start_)
        .Method("SelectLevel", &LevelSelection::SelectLevel)
        .Method("SelectMission", &LevelSelection::SelectMission)
        .Method("OnBackToMissions", &LevelSelection::OnBackToMissions);
}

void LevelSelection::OnEnable() {
    // The grid may have been left inside a mission, so the back buttons return to their top-level
    // state first.
    BackMissions->Deactivate();
    BackMain->Activate();
    Start_();
}

void LevelSelection::Start_() {
    // Done in mission mode too, so the level buttons can already be pressed when their container
    // opens.
    OpenLevels();
    if (IsMissionBased)
        ShowMissionList();
    else
        for (const auto& level : Levels) level->Activate();
}

void LevelSelection::OpenLevels() {
    for (std::size_t i = 0; i < Levels.size(); ++i) {
        // Locks pair with levels by index. A shorter lock list throws std::out_of_range here,
        // while surplus locks are ignored.
        LevelLocks.at(i)->Deactivate();
        MakeInteractable(*Levels[i]);
        LogInfo("called: " + std::to_string(i));
    }
}

void LevelSelection::ShowMissionList() {
    for (std::size_t i = 0; i < Missions.size(); ++i) {
        MissionLocks.at(i)->Deactivate();
        MakeInteractable(*Missions[i]);
    }
    // Closes the container a previous SelectMission opened; that method opens one and relies on
    // the others being closed.
    for (const auto& container : LevelsContainer) container->Deactivate();
    for (const auto& mission : Missions) mission->Activate();
}

void LevelSelection::MakeInteractable(pv::GameObject& button) {
    pv::Required(button.Get<pv::Button>(), "the Button of '" + button.Name() + "'").SetInteractable(true);
}

// The gameplay scene plays the stored "selectedlevel", so the grid stores its choice there too;
// the run state's index alone would be overwritten when that scene starts.
void LevelSelection::SelectLevel(int index) {
    GlobalScripts::CurrLevelIndex = index;
    // Stored before OnOK, which starts the load of the scene that reads this key.
    SavedProgress::Write(GetEngine(), ProgressKeys::selectedlevel, index);
    pv::Required(PV_MainScene::instance.Get(), "PV_MainScene.instance").OnOK();
    CustomAnalytics::logLevelStarted(GetEngine(), "Level", std::to_string(index));
}

void LevelSelection::SelectMission(int index) {
    BackMissions->Activate();
    BackMain->Deactivate();
    // Needs one container per mission. An index outside the list throws, and so does a negative
    // one, as the cast turns it into a huge value.
    LevelsContainer.at(static_cast<std::size_t>(index))->Activate();
    for (const auto& mission : Missions) mission->Deactivate();
    CustomAnalytics::logLevelStarted(GetEngine(), "Mission", std::to_string(GlobalScripts::CurrLevelIndex));
}

void LevelSelection::OnBackToMissions() {
    BackMissions->Deactivate();
    BackMain->Activate();
    CustomAnalytics::logLevelStarted(GetEngine(), "MainMenuLevels", "Back");
    // Start_ closes the open container and shows the mission buttons again.
    Start_();
}
