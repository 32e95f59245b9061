#pragma once
#include <string_view>
#include <vector>

#include "core/state/GameStates.h"
#include "platform/engine/object/Behaviour.h"
#include "platform/engine/object/GameObject.h"
#include "platform/engine/reflection/ClassBuilder.h"

namespace pv {
class Canvas;
class Text;
} // namespace pv
class GameDialogs_KX7;
class MissionController;

/// The conductor of one run of the gameplay scene: the play state, the start of play, the delayed
/// dialogs of success and failure, and what the dialog buttons do to the scene (restart, replay,
/// next level, home, the rating prompt). Sits on the object tagged "UI".
class GameManager_KX7 : public pv::Behaviour {
public:
    /// The manager of the current gameplay scene; replaced when the scene loads again.
    static pv::Ref<GameManager_KX7> instance;

    GameStates State = GameStates::None;
    pv::Ref<pv::GameObject> PlayButton;
    pv::Ref<pv::GameObject> LoadingGameplay;
    pv::Ref<pv::GameObject> CAdd;
    pv::Ref<pv::GameObject> Missionhandler;
    pv::Ref<pv::GameObject> GameControls;
    pv::Ref<pv::GameObject> player;
    pv::Ref<pv::Canvas> MobileControls;
    pv::Ref<pv::Text> OnSuccesTxt;
    /// The native-ad panels: the result dialogs show them, `nativeoff` hides them.
    std::vector<pv::Ref<pv::GameObject>> native;
    pv::Ref<pv::GameObject> Tutorial;
    pv::Ref<pv::GameObject> ContinueBtn;

    void OnStart() override;
    void OnQuit() override;

    // Called by the level intro, the kit and the objective runner.
    void StartPlay();
    void OnFailAfter(float time);
    void OnSuccessAfter();
    void OnSuccessAfter(bool NoNext);

    // Bound to on-screen controls.
    void StartGame();
    void StartTheGamePlay();
    void TutorialPlay();
    void closeCAdds();
    void ShowAltAdds();
    void OnTapPause();
    void OnTapResume();
    void OnTapRestart();
    void RestartOnFail();
    void OnTapRestartAfterSuccess();
    void OnTapNext();
    void OnTapMain();
    void OnRated();
    void OnLater();

    // Reached through delayed calls by name.
    void OnFail();
    void OnSuccess();
    void OnSuccessRate();
    void nativeoff();
    pv::Routine GameplayLoading();

    static void Bind(pv::ClassBuilder<GameManager_KX7>& c);

protected:
    void OnCreate() override;

private:
    GameDialogs_KX7& Dialogs() const;
    MissionController& Missions() const;
    void DisableMobileControls();
    void SetTimeScale(float scale);
    /// Sends "level_started_" + name + "_" + the running level.
    void SendEvent(std::string_view name);
    void Reload();
    void ShowLoadingOverlay();
    void SetPlayerHealth(float health, std::string_view line);
    void RestartInPlace();
    int StoredInt(const char* key) const;
    void StoreInt(const char* key, int value) const;
};
