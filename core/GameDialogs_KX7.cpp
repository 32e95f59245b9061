/*
 * Runs the overlay panels by switching objects on and off, playing a clip and setting the engine's
 * time scale. GameManager_KX7 calls in through instance, which OnCreate sets, and the result
 * dialogs reach back to that manager for its native panels, so both must exist by then. A result
 * or pause freezes the clock at scale 0, and it stays frozen until a resume, restart or next step
 * sets it to 1. The flag diaCalled keeps Dia_Failed from opening twice, and onces keeps a success
 * from raising the stored stage count twice.
 */
#include "core/GameDialogs_KX7.h"

#include "core/GameManager_KX7.h"
#include "core/state/ProgressKeys.h"
#include "core/state/SavedProgress.h"
#include "missions/MissionController.h"
#include "missions/ObjectiveHandler.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Required.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/ui/Canvas.h"

pv::Ref<GameDialogs_KX7> GameDialogs_KX7::instance;

void GameDialogs_KX7::Bind(pv::ClassBuilder<GameDialogs_KX7>& c) {
    c.Static("instance", &GameDialogs_KX7::instance)
        .Field("successPanel", &GameDialogs_KX7::successPanel)
        .Field("failedPanel", &GameDialogs_KX7::failedPanel)
        .Field("pausedPanel", &GameDialogs_KX7::pausedPanel)
        .Field("RateUsPanel", &GameDialogs_KX7::RateUsPanel)
        .Field("GameControls", &GameDialogs_KX7::GameControls)
        .Field("PauseBtn", &GameDialogs_KX7::PauseBtn)
        .Field("mobileControls", &GameDialogs_KX7::mobileControls)
        .Field("lvlComplete", &GameDialogs_KX7::lvlComplete)
        .Field("lvlFail", &GameDialogs_KX7::lvlFail)
        .Field("buttonSound", &GameDialogs_KX7::buttonSound)
        .Field("diaCalled", &GameDialogs_KX7::diaCalled)
        .Field("onces", &GameDialogs_KX7::onces)
        .Field("MH", &GameDialogs_KX7::MH)
        .Method("ClearUI", &GameDialogs_KX7::ClearUI)
        .Method("ShowUI", &GameDialogs_KX7::ShowUI)
        .Method("Dia_Success", &GameDialogs_KX7::Dia_Success)
        .Method("Dia_Failed", &GameDialogs_KX7::Dia_Failed)
        .Method("Dia_TimesUp", &GameDialogs_KX7::Dia_TimesUp)
        .Method("Dia_Paused", &GameDialogs_KX7::Dia_Paused)
        .Method("Dia_Resume", &GameDialogs_KX7::Dia_Resume)
        .Method("Dia_Restart_Custom", &GameDialogs_KX7::Dia_Restart_Custom)
        .Method("Dia_Rate", &GameDialogs_KX7::Dia_Rate)
        .Method("Btn_Main", &GameDialogs_KX7::Btn_Main)
        .Method("Btn_Restart", &GameDialogs_KX7::Btn_Restart)
        .Method("Btn_Next", &GameDialogs_KX7::Btn_Next)
        .Method("Btn_Resume", &GameDialogs_KX7::Btn_Resume)
        .Method("PlayGame", &GameDialogs_KX7::PlayGame)
        .Method("HideBanner", &GameDialogs_KX7::HideBanner)
        .Method("ShowAdd", &GameDialogs_KX7::ShowAdd);
}

void GameDialogs_KX7::OnCreate() { instance = this; }

void GameDialogs_KX7::OnStart() { diaCalled = false; }

void GameDialogs_KX7::OnFrame() {
    // Neither may stay switched off for longer than one frame.
    pv::GameObject& mh = *MH;
    pv::Required(mh.Get<MissionController>(), "the MissionController of MH").SetEnabled(true);
    pv::Required(mh.Get<ObjectiveHandler>(), "the ObjectiveHandler of MH").SetEnabled(true);
}

// Controls ---------------------------------------------------------------------------------------

void GameDialogs_KX7::ClearUI() {
    // The canvas and GameControls are optional and skipped when null; PauseBtn has no such check
    // and must be assigned.
    if (mobileControls) mobileControls->SetEnabled(false);
    PauseBtn->Deactivate();
    if (GameControls) GameControls->Deactivate();
}

void GameDialogs_KX7::ShowUI() {
    if (mobileControls) mobileControls->SetEnabled(true);
    PauseBtn->Activate();
    if (GameControls) GameControls->Activate();
}

// Dialogs ----------------------------------------------------------------------------------------

void GameDialogs_KX7::Dia_Success() {
    ClearUI();
    Play(lvlComplete);
    successPanel->Activate();
    ShowResultAds();
    // Progress is written as the dialog opens, not when the player taps on, so leaving from the
    // success panel keeps the raised stage count.
    OpenNextStage();
    PauseBtn->Deactivate();
    SetTimeScale(0);
}

void GameDialogs_KX7::Dia_Failed() {
    // Runs ahead of the diaCalled check, so a repeated request still silences the music even
    // though it opens nothing.
    StopMainCameraAudio();
    // The damage model and the manager's delayed OnFail both ask for it after one death.
    if (diaCalled) return;
    diaCalled = true;
    Play(lvlFail);
    SetGameControlsActive(false);
    ClearUI();
    failedPanel->Activate();
    PauseBtn->Deactivate();
    SetTimeScale(0);
    ShowResultAds();
}

// Opens the same panel as Dia_Failed but plays no clip and leaves diaCalled alone, so a Dia_Failed
// that follows still runs in full. The stored 0 replaces the 1 that GameManager_KX7 writes on
// quit.
void GameDialogs_KX7::Dia_TimesUp() {
    StoreInt(ProgressKeys::InventoryStoredToLoad, 0);
    SetTimeScale(0);
    SetGameControlsActive(false);
    PauseBtn->Deactivate();
    ClearUI();
    failedPanel->Activate();
    ShowResultAds();
}

void GameDialogs_KX7::Dia_Paused() {
    Play(buttonSound);
    SetTimeScale(0);
    SetGameControlsActive(false);
    pausedPanel->Activate();
    ClearUI();
}

// Leaves the time scale as it is: OnTapResume sets it to 1 before calling here. A caller that
// skips that gets the controls back over a frozen game.
void GameDialogs_KX7::Dia_Resume() {
    Play(buttonSound);
    PauseBtn->Activate();
    ShowUI();
    SetGameControlsActive(true);
    pausedPanel->Deactivate();
}

// Undoes Dia_Failed without a scene load. RestartInPlace calls it after Btn_Restart and respawns
// the player afterwards.
void GameDialogs_KX7::Dia_Restart_Custom() {
    StopMainCameraAudio();
    pv::Required(Get<pv::AudioSource>(), "the AudioSource of the dialogs' object").Stop();
    failedPanel->Deactivate();
    SetGameControlsActive(true);
    ShowUI();
    PauseBtn->Activate();
    SetTimeScale(1);
    // The level goes on in this scene: its next failure must open the failed dialog again.
    diaCalled = false;
}

void GameDialogs_KX7::Dia_Rate() { RateUsPanel->Activate(); }

void GameDialogs_KX7::Btn_Main() { Play(buttonSound); }

void GameDialogs_KX7::Btn_Restart() {
    StoreInt(ProgressKeys::InventoryStoredToLoad, 0);
    Play(buttonSound);
    SetTimeScale(1);
}

void GameDialogs_KX7::Btn_Next() {
    Play(buttonSound);
    SetTimeScale(1);
    PauseBtn->Activate();
    successPanel->Deactivate();
    ShowUI();
}

void GameDialogs_KX7::Btn_Resume() {
    Play(buttonSound);
    PauseBtn->Activate();
    SetTimeScale(1);
    ShowUI();
    if (pv::AudioSource* music = MainCameraAudio()) music->Play();
}

// Helpers ----------------------------------------------------------------------------------------

void GameDialogs_KX7::ShowResultAds() {
    GameManager_KX7& manager = pv::Required(GameManager_KX7::instance.Get(), "GameManager_KX7.instance");
    // An earlier pause, resume or restart may have left a nativeoff pending. Cancelling it before
    // the panels appear keeps that old timer from hiding them under the result dialog.
    manager.CancelCall("nativeoff");
    for (const pv::Ref<pv::GameObject>& panel : manager.native) panel->Activate();
}

void GameDialogs_KX7::OpenNextStage() {
    const int locks = StoredInt(ProgressKeys::Locks);
    const int selected = StoredInt(ProgressKeys::selectedlevel);
    // Locks rises only while it is not above selectedlevel. With both at 3 it becomes 4; replaying
    // level 2 with Locks at 3 changes nothing, and onces blocks a second raise if the dialog opens
    // again in this scene.
    if (locks > selected || onces) return;
    LogInfo("successs");
    onces = true;
    StoreInt(ProgressKeys::Locks, StoredInt(ProgressKeys::Locks) + 1);
}

void GameDialogs_KX7::Play(const pv::Ref<pv::AudioClip>& clip) {
    // The source is required even when clip is null; an unassigned clip only skips the playing.
    pv::AudioSource& source = pv::Required(Get<pv::AudioSource>(), "the AudioSource of the dialogs' object");
    if (clip) source.PlayOneShot(*clip);
}

// Null when no object is tagged MainCamera or it has no AudioSource; callers check for that, so a
// scene without camera music is allowed.
pv::AudioSource* GameDialogs_KX7::MainCameraAudio() const {
    pv::GameObject* camera = GetEngine().FindWithTag("MainCamera");
    return camera ? camera->Get<pv::AudioSource>() : nullptr;
}

void GameDialogs_KX7::StopMainCameraAudio() {
    if (pv::AudioSource* music = MainCameraAudio()) music->Stop();
}

void GameDialogs_KX7::SetGameControlsActive(bool active) {
    if (GameControls) GameControls->SetActive(active);
}

// The scale belongs to the engine's clock, so it also holds back the manager's delayed calls,
// which run on game time.
void GameDialogs_KX7::SetTimeScale(float scale) { GetEngine().GetClock().SetTimeScale(scale); }

int GameDialogs_KX7::StoredInt(const char* key) const { return SavedProgress::Read(GetEngine(), key); }

void GameDialogs_KX7::StoreInt(const char* key, int value) const { SavedProgress::Write(GetEngine(), key, value); }
