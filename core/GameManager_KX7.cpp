/*
 * Drives one run of the gameplay scene through entry points that change State, the engine clock
 * and GameDialogs_KX7 together. Play starts in StartPlay or StartTheGamePlay; an outcome then
 * arrives through OnSuccessAfter or OnFailAfter, which queue OnSuccess, OnSuccessRate or OnFail by
 * name so that the dialog opens after a delay. The dialog buttons lead back in by respawning in
 * place, reloading the active scene or loading another one. A reload replaces this object, so what
 * must outlast it goes into GlobalScripts::CurrLevelIndex or SavedProgress.
 */
#include "core/GameManager_KX7.h"

#include <string>

#include "ads/CustomAnalytics.h"
#include "core/GameDialogs_KX7.h"
#include "core/camera/camcontroller.h"
#include "core/state/GlobalScripts.h"
#include "core/state/ProgressKeys.h"
#include "core/state/SavedProgress.h"
#include "missions/MissionController.h"
#include "missions/ObjectiveHandler.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Required.h"
#include "platform/kit/CharacterHealth.h"
#include "platform/kit/CharacterMotor.h"
#include "platform/kit/PlayerController.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

pv::Ref<GameManager_KX7> GameManager_KX7::instance;

// Delayed calls reach methods by the names given here, so "OnFail", "OnSuccess", "OnSuccessRate"
// and "nativeoff" must match the strings used below. OnSuccessAfter has two overloads under one
// name, and the casts select each of them.
void GameManager_KX7::Bind(pv::ClassBuilder<GameManager_KX7>& c) {
    c.Static("instance", &GameManager_KX7::instance)
        .Field("State", &GameManager_KX7::State)
        .Field("PlayButton", &GameManager_KX7::PlayButton)
        .Field("LoadingGameplay", &GameManager_KX7::LoadingGameplay)
        .Field("CAdd", &GameManager_KX7::CAdd)
        .Field("Missionhandler", &GameManager_KX7::Missionhandler)
        .Field("GameControls", &GameManager_KX7::GameControls)
        .Field("player", &GameManager_KX7::player)
        .Field("MobileControls", &GameManager_KX7::MobileControls)
        .Field("OnSuccesTxt", &GameManager_KX7::OnSuccesTxt)
        .Field("native", &GameManager_KX7::native)
        .Field("Tutorial", &GameManager_KX7::Tutorial)
        .Field("ContinueBtn", &GameManager_KX7::ContinueBtn)
        .Method("StartPlay", &GameManager_KX7::StartPlay)
        .Method("OnFailAfter", &GameManager_KX7::OnFailAfter)
        .Method("OnSuccessAfter", static_cast<void (GameManager_KX7::*)()>(&GameManager_KX7::OnSuccessAfter))
        .Method("OnSuccessAfter", static_cast<void (GameManager_KX7::*)(bool)>(&GameManager_KX7::OnSuccessAfter))
        .Method("StartGame", &GameManager_KX7::StartGame)
        .Method("StartTheGamePlay", &GameManager_KX7::StartTheGamePlay)
        .Method("TutorialPlay", &GameManager_KX7::TutorialPlay)
        .Method("closeCAdds", &GameManager_KX7::closeCAdds)
        .Method("ShowAltAdds", &GameManager_KX7::ShowAltAdds)
        .Method("OnTapPause", &GameManager_KX7::OnTapPause)
        .Method("OnTapResume", &GameManager_KX7::OnTapResume)
        .Method("OnTapRestart", &GameManager_KX7::OnTapRestart)
        .Method("RestartOnFail", &GameManager_KX7::RestartOnFail)
        .Method("OnTapRestartAfterSuccess", &GameManager_KX7::OnTapRestartAfterSuccess)
        .Method("OnTapNext", &GameManager_KX7::OnTapNext)
        .Method("OnTapMain", &GameManager_KX7::OnTapMain)
        .Method("OnRated", &GameManager_KX7::OnRated)
        .Method("OnLater", &GameManager_KX7::OnLater)
        .Method("OnFail", &GameManager_KX7::OnFail)
        .Method("OnSuccess", &GameManager_KX7::OnSuccess)
        .Method("OnSuccessRate", &GameManager_KX7::OnSuccessRate)
        .Method("nativeoff", &GameManager_KX7::nativeoff)
        .Method("GameplayLoading", &GameManager_KX7::GameplayLoading);
}

// Engine moments ---------------------------------------------------------------------------------

void GameManager_KX7::OnCreate() { instance = this; }

void GameManager_KX7::OnStart() {
    // A result or pause in the previous run may have left the clock at 0, so the run sets its own
    // scale first.
    SetTimeScale(1);
    PlayButton->Activate();
    State = GameStates::None;
}

// Quitting stores 1; Btn_Restart and Dia_TimesUp store 0 under the same key.
void GameManager_KX7::OnQuit() { StoreInt(ProgressKeys::InventoryStoredToLoad, 1); }

// Start of play ----------------------------------------------------------------------------------

void GameManager_KX7::StartPlay() {
    PlayButton->Activate();
    // Level 0 waits for its opening camera run, which shows the play control again when it ends.
    if (GlobalScripts::CurrLevelIndex == 0) PlayButton->Deactivate();
    State = GameStates::Start;
}

void GameManager_KX7::StartGame() { StartTheGamePlay(); }

void GameManager_KX7::StartTheGamePlay() {
    SetTimeScale(1);
    Dialogs().ShowUI();
    Missions().selectlevel();
    State = GameStates::Start;
    // Levels 2 and 4 override the player's health and its maximum; other levels keep the values
    // already there.
    if (GlobalScripts::CurrLevelIndex == 2)
        SetPlayerHealth(1500, "health = 1500");
    else if (GlobalScripts::CurrLevelIndex == 4)
        SetPlayerHealth(4000, "health = 4000");
}

void GameManager_KX7::TutorialPlay() { Tutorial->Activate(); }

void GameManager_KX7::closeCAdds() {
    GameDialogs_KX7& dialogs = Dialogs();
    if (dialogs.mobileControls) dialogs.mobileControls->SetEnabled(true);
    GameControls->Activate();
    CAdd->Deactivate();
    dialogs.PauseBtn->Activate();
    SetTimeScale(1);
}

void GameManager_KX7::ShowAltAdds() { Dialogs(); }

// Outcomes ---------------------------------------------------------------------------------------

void GameManager_KX7::OnFailAfter(float time) { CallLater("OnFail", time); }

// May fire after Dia_Failed has already run for the same death. The dialog then ignores the second
// request, but State is still set and the fail event still sent here.
void GameManager_KX7::OnFail() {
    DisableMobileControls();
    Dialogs().Dia_Failed();
    State = GameStates::Paused;
    SendEvent("GamePlay_Fail");
}

// This overload never offers the rating panel. With NoNext, lowering the index shifts what
// OnSuccess reads five seconds later: from 9 it becomes 8, so the text asked for is number 9, and
// the success event carries 8.
void GameManager_KX7::OnSuccessAfter(bool NoNext) {
    if (NoNext) {
        // The last level: nothing comes next.
        GlobalScripts::CurrLevelIndex -= 1;
        ContinueBtn->Deactivate();
    }
    DisableMobileControls();
    Dialogs().PauseBtn->Deactivate();
    CallLater("OnSuccess", 5);
}

void GameManager_KX7::OnSuccessAfter() {
    DisableMobileControls();
    Dialogs().PauseBtn->Deactivate();
    const int level = GlobalScripts::CurrLevelIndex;
    const bool ratingLevel = level == 2 || level == 5;
    // The rating panel comes first only at index 2 or 5, while it has been put off fewer than two
    // times and not accepted. At level 5 with RateSeen 1 and Rated 0 it is shown; with RateSeen 2
    // the plain success dialog follows.
    if (ratingLevel && StoredInt(ProgressKeys::RateSeen) < 2 && StoredInt(ProgressKeys::Rated) != 1) {
        if (level == 2) LogInfo("rateShow");
        CallLater("OnSuccessRate", 5);
    } else {
        CallLater("OnSuccess", 5);
    }
}

void GameManager_KX7::OnSuccess() {
    State = GameStates::Paused;
    OnSuccesTxt->SetText(Missions().GetMissionText(GlobalScripts::CurrLevelIndex + 1));
    Dialogs().Dia_Success();
    SendEvent("GamePlay_Success");
}

// Opens the rating panel without freezing the clock or changing State. The success dialog waits
// until OnRated or OnLater runs.
void GameManager_KX7::OnSuccessRate() { Dialogs().Dia_Rate(); }

void GameManager_KX7::OnRated() {
    GameDialogs_KX7& dialogs = Dialogs();
    dialogs.RateUsPanel->Deactivate();
    StoreInt(ProgressKeys::Rated, 1);
    dialogs.Dia_Success();
}

void GameManager_KX7::OnLater() {
    Dialogs().RateUsPanel->Deactivate();
    OnSuccess();
    // Counts this postponement; the second brings RateSeen to 2, which ends the prompting in
    // OnSuccessAfter.
    StoreInt(ProgressKeys::RateSeen, StoredInt(ProgressKeys::RateSeen) + 1);
}

// Pause ------------------------------------------------------------------------------------------

void GameManager_KX7::OnTapPause() {
    GameControls->Deactivate();
    DisableMobileControls();
    SetTimeScale(0);
    // The kit's isGamePaused hook reads this value, so State has to change along with the clock.
    State = GameStates::Paused;
    Dialogs().Dia_Paused();
    SendEvent("GamePlay_Pause");
    // Game time: this counts only once play has resumed.
    CallLater("nativeoff", 8);
}

void GameManager_KX7::OnTapResume() {
    SetTimeScale(1);
    Dialogs().Dia_Resume();
    State = GameStates::Start;
    SendEvent("GamePlay_Resume");
    CallLater("nativeoff", 8);
}

// Restarts, next level, home ---------------------------------------------------------------------

void GameManager_KX7::OnTapRestart() {
    SetTimeScale(1);
    Dialogs().Btn_Restart();
    Reload();
    ShowLoadingOverlay();
    SendEvent("GamePlay_Restart");
    CallLater("nativeoff", 8);
}

void GameManager_KX7::RestartOnFail() {
    ObjectiveHandler& runner = pv::Required(ObjectiveHandler::instance.Get(), "ObjectiveHandler.instance");
    const bool firstLevel = runner.currentLevel == 0;
    if (firstLevel && runner.Progress == 1) LogInfo("here");
    // In level 0, progress 1 or 2 is kept by respawning in place, where the runner is left
    // untouched. Level 0 at progress 0 and level 3 at progress 1 both fall through to the reload.
    if (firstLevel && (runner.Progress == 1 || runner.Progress == 2)) {
        RestartInPlace();
        return;
    }
    SetTimeScale(1);
    Dialogs().Btn_Restart();
    Reload();
}

void GameManager_KX7::RestartInPlace() {
    // A death that opened the failed dialog at once (the damage model) may still have the kit's
    // OnFail pending; it belongs to the life that ends here.
    CancelCall("OnFail");
    GameDialogs_KX7& dialogs = Dialogs();
    dialogs.Btn_Restart();
    // Has to come before Dia_Restart_Custom, whose ShowUI enables the dialogs' mobileControls: if
    // both fields name the same canvas, the reverse order would leave the player without controls.
    DisableMobileControls();
    dialogs.Dia_Restart_Custom();
    auto& controller = pv::Required(GetEngine().FindComponent<pv::PlayerController>(), "the scene's PlayerController");
    pv::Required(controller.Motor(), "the CharacterMotor of the PlayerController").Respawn();
    SetTimeScale(1);
    // OnFail may have left State at Paused; without this the isGamePaused hook would go on
    // reporting a pause.
    State = GameStates::Start;
}

void GameManager_KX7::OnTapRestartAfterSuccess() {
    // Lowered here and raised back from "selectedlevel" by the next scene: the same level runs again.
    GlobalScripts::CurrLevelIndex -= 1;
    StoreInt(ProgressKeys::CurrentMission, GlobalScripts::CurrLevelIndex);
    SetTimeScale(1);
    Dialogs().Btn_Restart();
    Reload();
    ShowLoadingOverlay();
}

void GameManager_KX7::OnTapNext() {
    StoreInt(ProgressKeys::selectedlevel, StoredInt(ProgressKeys::selectedlevel) + 1);
    // Kept in a local so that the health and camera steps below use one value, whatever
    // selectlevel() does to the index.
    const int level = GlobalScripts::CurrLevelIndex;
    if (level == 2)
        SetPlayerHealth(1500, "health = 1500");
    else if (level == 6)
        SetPlayerHealth(4000, "health = 3000");
    GameDialogs_KX7& dialogs = Dialogs();
    dialogs.successPanel->Deactivate();
    auto& controller = pv::Required(GetEngine().FindComponent<pv::PlayerController>(), "the scene's PlayerController");
    pv::CharacterHealth& health = pv::Required(controller.Health(), "the CharacterHealth of the PlayerController");
    health.health = health.maxHealth;
    MissionController& missions = Missions();
    missions.selectlevel();
    missions.selectlevelIntro();
    missions.selectlevelstart();
    pv::GameObject& camcontrol =
        pv::Required(GetEngine().FindWithTag("camcontrol"), "the object tagged \"camcontrol\"");
    camcontroller& cameras = pv::Required(camcontrol.Get<camcontroller>(), "the camcontroller on \"camcontrol\"");
    cameras.currentLevel = level;
    if (level == 0) cameras.swichposition();
    // Everything above acts on the scene this reload replaces; the new "selectedlevel" is what lasts.
    Reload();
    ShowLoadingOverlay();
    SendEvent("GamePlay_Next");
    CallLater("nativeoff", 6);
}

void GameManager_KX7::OnTapMain() {
    Dialogs().Btn_Main();
    GetEngine().Scenes().LoadScene(1);
    // Home can be tapped from a dialog that froze the clock; the next scene should not inherit
    // scale 0.
    SetTimeScale(1);
    SendEvent("GamePlay_Home");
    CallLater("nativeoff", 6);
}

void GameManager_KX7::nativeoff() {
    // Runs from a delayed call, which ShowResultAds cancels before it shows the panels. An empty
    // list does nothing, but each entry must be assigned.
    for (const pv::Ref<pv::GameObject>& panel : native) panel->Deactivate();
}

pv::Routine GameManager_KX7::GameplayLoading() {
    // The routine suspends here and hands control back, so the overlay stays up for three seconds
    // without holding up the frame.
    co_await pv::WaitSeconds{3};
    LoadingGameplay->Deactivate();
}

// Helpers ----------------------------------------------------------------------------------------

GameDialogs_KX7& GameManager_KX7::Dialogs() const {
    // Read at each use rather than stored, because a scene load puts a new dialogs object in
    // instance.
    return pv::Required(GameDialogs_KX7::instance.Get(), "GameDialogs_KX7.instance");
}

MissionController& GameManager_KX7::Missions() const {
    return pv::Required(Missionhandler->Get<MissionController>(), "the MissionController of Missionhandler");
}

void GameManager_KX7::DisableMobileControls() { MobileControls->SetEnabled(false); }

void GameManager_KX7::SetTimeScale(float scale) { GetEngine().GetClock().SetTimeScale(scale); }

void GameManager_KX7::SendEvent(std::string_view name) {
    // The index is read at the moment of sending: a failure in level 3 sends GamePlay_Fail with
    // "3".
    CustomAnalytics::logLevelStarted(GetEngine(), name, std::to_string(GlobalScripts::CurrLevelIndex));
}

// Loads the active scene again by its own name. Callers go on using this object afterwards, so
// they depend on the old scene not being torn down before they return.
void GameManager_KX7::Reload() { GetEngine().Scenes().LoadScene(GetEngine().Scenes().ActiveName()); }

void GameManager_KX7::ShowLoadingOverlay() {
    LoadingGameplay->Activate();
    StartRoutine(GameplayLoading());
}

void GameManager_KX7::SetPlayerHealth(float value, std::string_view line) {
    pv::CharacterHealth& health = pv::Required(player->Get<pv::CharacterHealth>(), "the CharacterHealth of player");
    // Current and maximum are written together, so the player is at full health, 1500 of 1500 in
    // level 2. The line is only logged and sets nothing.
    health.health = value;
    health.maxHealth = value;
    LogInfo(line);
}

int GameManager_KX7::StoredInt(const char* key) const { return SavedProgress::Read(GetEngine(), key); }

void GameManager_KX7::StoreInt(const char* key, int value) const { SavedProgress::Write(GetEngine(), key, value); }
