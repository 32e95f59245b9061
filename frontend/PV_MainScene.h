#pragma once

#include "platform/engine/object/Behaviour.h"
#include "platform/engine/object/GameObject.h"
#include "platform/engine/reflection/ClassBuilder.h"

namespace pv {
class Slider;
class Text;
} // namespace pv

class Doom_Tweener;

/// The main menu: switches its panels, sends the menu's analytics events, plays the click sound,
/// and loads the gameplay scene in the background behind a progress bar that must fill (about
/// 20 s) before the scene is shown.
class PV_MainScene : public pv::Behaviour {
public:
    /// The controller of the current main-menu scene; the level lists start a level through it.
    static pv::Ref<PV_MainScene> instance;

    /// May be absent.
    pv::Ref<pv::GameObject> loading;
    pv::Ref<Doom_Tweener> Tweener;
    pv::Ref<pv::GameObject> MainMenuPanel;
    pv::Ref<pv::GameObject> PlayPanel;
    pv::Ref<pv::GameObject> LevelSelection;
    pv::Ref<pv::GameObject> ExitPanel;
    pv::Ref<pv::GameObject> PrivacySubPanel;
    pv::Ref<pv::GameObject> Playbtn;
    pv::Ref<pv::GameObject> RateBtn;
    pv::Ref<pv::GameObject> Morebtn;
    pv::Ref<pv::GameObject> ExitBtn;
    pv::Ref<pv::GameObject> PrivacyBtn;
    pv::Ref<pv::Slider> loadingslider;
    pv::Ref<pv::Text> loadingtext;

    void OnPlayButtonClicked();
    void OnBackToMain();
    void ChangePlayer();
    void OnOkay();
    void OnRateButtonClicked();
    void OnMoreButtonClicked();
    void OnExit();
    void OnClickYes();
    void OnClickNo();
    void OnClickPrivacy();
    void OnClickCross();
    void OnClickContinue();
    void OnClickNewGame();
    void OnReset();
    void OnOK();
    void startScene();
    /// The background load of the gameplay scene behind the bar.
    pv::Routine LoadScene();

    static void Bind(pv::ClassBuilder<PV_MainScene>& c);

protected:
    void OnCreate() override;

private:
    void ClickSound() const;
    void SendEvent(const char* first) const;
    void SetMenuButtonsActive(bool active);
    void ShowLoadingOverlay();
    void ForgetProgress();
    void AdvanceBar();
};
