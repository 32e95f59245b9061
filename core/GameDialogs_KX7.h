#pragma once

#include "platform/engine/object/Behaviour.h"
#include "platform/engine/object/GameObject.h"
#include "platform/engine/reflection/ClassBuilder.h"

namespace pv {
class AudioClip;
class AudioSource;
class Canvas;
} // namespace pv

/// The overlay panels of the gameplay scene (success, failed, paused, rating) and the on-screen play
/// controls. Every panel change comes with its sound, its time scale and, for results, the native-ad
/// panels. Sits on the main camera object (tagged "MainCamera") and plays on its audio source.
class GameDialogs_KX7 : public pv::Behaviour {
public:
    /// The dialogs of the current gameplay scene.
    static pv::Ref<GameDialogs_KX7> instance;

    pv::Ref<pv::GameObject> successPanel;
    pv::Ref<pv::GameObject> failedPanel;
    pv::Ref<pv::GameObject> pausedPanel;
    pv::Ref<pv::GameObject> RateUsPanel;
    /// May be absent.
    pv::Ref<pv::GameObject> GameControls;
    pv::Ref<pv::GameObject> PauseBtn;
    /// May be absent; enabled and disabled rather than shown and hidden.
    pv::Ref<pv::Canvas> mobileControls;
    pv::Ref<pv::AudioClip> lvlComplete;
    pv::Ref<pv::AudioClip> lvlFail;
    pv::Ref<pv::AudioClip> buttonSound;
    /// True once the failed dialog has opened, until the scene reloads or the level goes on in place.
    bool diaCalled = false;
    /// True once this scene's success dialog has raised the stage count.
    bool onces = false;
    /// Carries the mission controller and the objective runner.
    pv::Ref<pv::GameObject> MH;

    void OnStart() override;
    void OnFrame() override;

    void ClearUI();
    void ShowUI();
    void Dia_Success();
    void Dia_Failed();
    void Dia_TimesUp();
    void Dia_Paused();
    void Dia_Resume();
    void Dia_Restart_Custom();
    void Dia_Rate();
    void Btn_Main();
    void Btn_Restart();
    void Btn_Next();
    void Btn_Resume();
    void PlayGame() {}
    void HideBanner() {}
    void ShowAdd() {}

    static void Bind(pv::ClassBuilder<GameDialogs_KX7>& c);

protected:
    void OnCreate() override;

private:
    void Play(const pv::Ref<pv::AudioClip>& clip);
    pv::AudioSource* MainCameraAudio() const;
    void StopMainCameraAudio();
    void ShowResultAds();
    void OpenNextStage();
    void SetGameControlsActive(bool active);
    void SetTimeScale(float scale);
    int StoredInt(const char* key) const;
    void StoreInt(const char* key, int value) const;
};
