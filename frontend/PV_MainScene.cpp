/*
 * Runs the main menu: click handlers switch panels on and off, play the click sound and report
 * most choices to analytics. Continue, New Game and OK all lead to the LoadScene routine, which
 * loads the gameplay scene in the background and moves the bar one step per frame. The saved
 * mission is kept twice, in SavedProgress and in GlobalScripts::CurrLevelIndex; OnCreate copies
 * the first to the second and ForgetProgress resets both. The handlers are reached by the names
 * given in Bind, and other code reaches the menu through the static instance.
 */
#include "frontend/PV_MainScene.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <fmt/format.h>

#include "ads/CustomAnalytics.h"
#include "core/state/GlobalScripts.h"
#include "core/state/ProgressKeys.h"
#include "core/state/SavedProgress.h"
#include "frontend/Doom_Tweener.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Required.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/scene/SceneLoadOperation.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

pv::Ref<PV_MainScene> PV_MainScene::instance;

namespace {
constexpr const char* kGameplayScene = "PV_GamePlay";
// A build index, not a name: reordering the scenes of the build makes startScene open a different
// one.
constexpr int kStartSceneBuildIndex = 3;
// The bar fills at 0.05 per second of game time, so it takes 20 s whatever the load takes.
constexpr float kBarPerSecond = 0.1f * 0.5f;
// The load must report at least this much, and the bar must be full, before LoadScene lets the
// scene activate.
constexpr float kActivationProgress = 0.8f;
} // namespace

// The strings are the names by which fields and handlers are looked up, independent of the C++
// identifiers. Keep a string as it is when renaming its member, or data that uses the name no
// longer matches.
void PV_MainScene::Bind(pv::ClassBuilder<PV_MainScene>& c) {
    c.Static("instance", &PV_MainScene::instance)
        .Field("loading", &PV_MainScene::loading)
        .Field("Tweener", &PV_MainScene::Tweener)
        .Field("MainMenuPanel", &PV_MainScene::MainMenuPanel)
        .Field("PlayPanel", &PV_MainScene::PlayPanel)
        .Field("LevelSelection", &PV_MainScene::LevelSelection)
        .Field("ExitPanel", &PV_MainScene::ExitPanel)
        .Field("PrivacySubPanel", &PV_MainScene::PrivacySubPanel)
        .Field("Playbtn", &PV_MainScene::Playbtn)
        .Field("RateBtn", &PV_MainScene::RateBtn)
        .Field("Morebtn", &PV_MainScene::Morebtn)
        .Field("ExitBtn", &PV_MainScene::ExitBtn)
        .Field("PrivacyBtn", &PV_MainScene::PrivacyBtn)
        .Field("loadingslider", &PV_MainScene::loadingslider)
        .Field("loadingtext", &PV_MainScene::loadingtext)
        .Method("OnPlayButtonClicked", &PV_MainScene::OnPlayButtonClicked)
        .Method("OnBackToMain", &PV_MainScene::OnBackToMain)
        .Method("ChangePlayer", &PV_MainScene::ChangePlayer)
        .Method("OnOkay", &PV_MainScene::OnOkay)
        .Method("OnRateButtonClicked", &PV_MainScene::OnRateButtonClicked)
        .Method("OnMoreButtonClicked", &PV_MainScene::OnMoreButtonClicked)
        .Method("OnExit", &PV_MainScene::OnExit)
        .Method("OnClickYes", &PV_MainScene::OnClickYes)
        .Method("OnClickNo", &PV_MainScene::OnClickNo)
        .Method("OnClickPrivacy", &PV_MainScene::OnClickPrivacy)
        .Method("OnClickCross", &PV_MainScene::OnClickCross)
        .Method("OnClickContinue", &PV_MainScene::OnClickContinue)
        .Method("OnClickNewGame", &PV_MainScene::OnClickNewGame)
        .Method("OnReset", &PV_MainScene::OnReset)
        .Method("OnOK", &PV_MainScene::OnOK)
        .Method("startScene", &PV_MainScene::startScene)
        .Method("LoadScene", &PV_MainScene::LoadScene);
}

void PV_MainScene::OnCreate() {
    // The latest menu created replaces the one before it.
    instance = this;
    // Brings the shared index in line with the store before a button can start a level.
    GlobalScripts::CurrLevelIndex = SavedProgress::Read(GetEngine(), ProgressKeys::CurrentMission);
}

// Panels -----------------------------------------------------------------------------------------

void PV_MainScene::OnPlayButtonClicked() {
    MainMenuPanel->Deactivate();
    LevelSelection->Activate();
    // The trailing space is part of the text handed to analytics, here as in the Rate, More and
    // Exit events.
    SendEvent("Play ");
    ClickSound();
}

void PV_MainScene::OnBackToMain() {
    MainMenuPanel->Activate();
    LevelSelection->Deactivate();
    ClickSound();
}

void PV_MainScene::ChangePlayer() {
    MainMenuPanel->Deactivate();
    PlayPanel->Activate();
    ClickSound();
}

void PV_MainScene::OnOkay() {
    MainMenuPanel->Activate();
    PlayPanel->Deactivate();
    ClickSound();
}

// Only clicks and reports. The rating page itself is opened by the listener that RateUS adds to
// its button.
void PV_MainScene::OnRateButtonClicked() {
    ClickSound();
    SendEvent("Rate ");
}

// Only clicks and reports, like the rate handler; the MoreGames behaviour adds the listener that
// calls the ad facade.
void PV_MainScene::OnMoreButtonClicked() {
    ClickSound();
    SendEvent("More ");
}

void PV_MainScene::OnExit() {
    ExitPanel->Activate();
    ClickSound();
    SendEvent("Exit ");
}

void PV_MainScene::OnClickYes() {
    ClickSound();
    // The application service is optional here: without one, the engine is told to quit directly.
    if (pv::Application* application = GetEngine().Service<pv::Application>())
        application->Quit();
    else
        GetEngine().Quit();
    SendEvent("Exit_Yes");
}

void PV_MainScene::OnClickNo() {
    ClickSound();
    ExitPanel->Deactivate();
    SendEvent("Exit_No");
}

void PV_MainScene::OnClickPrivacy() {
    ClickSound();
    PrivacySubPanel->Activate();
    // The menu buttons stay hidden while the privacy panel is open; OnClickCross brings them back.
    SetMenuButtonsActive(false);
}

void PV_MainScene::OnClickCross() {
    ClickSound();
    PrivacySubPanel->Deactivate();
    SetMenuButtonsActive(true);
}

// Switches the five menu buttons together. The list holds pointers so that the Refs are not
// copied, and each Ref must be set because it is dereferenced. A new menu button has to be added
// here to follow the others.
void PV_MainScene::SetMenuButtonsActive(bool active) {
    for (const pv::Ref<pv::GameObject>* button : {&RateBtn, &Morebtn, &PrivacyBtn, &ExitBtn, &Playbtn})
        (*button)->SetActive(active);
}

// Starting a level -------------------------------------------------------------------------------

void PV_MainScene::OnClickContinue() {
    ShowLoadingOverlay();
    StartRoutine(LoadScene());
    ClickSound();
}

// Same start as Continue, but with progress reset: a saved mission of 4 becomes 0 in both the
// store and the shared index. LoadScene waits a frame before it asks for the scene, so the reset
// is done by then.
void PV_MainScene::OnClickNewGame() {
    ShowLoadingOverlay();
    StartRoutine(LoadScene());
    ForgetProgress();
    ClickSound();
}

void PV_MainScene::OnReset() {
    ForgetProgress();
    ClickSound();
}

// Starts the load like Continue, and also runs the tweener's circle and hides both panels the
// player may have come from.
void PV_MainScene::OnOK() {
    ShowLoadingOverlay();
    StartRoutine(LoadScene());
    Tweener->LodingCircle();
    MainMenuPanel->Deactivate();
    LevelSelection->Deactivate();
    ClickSound();
}

void PV_MainScene::startScene() { GetEngine().Scenes().LoadScene(kStartSceneBuildIndex); }

void PV_MainScene::ShowLoadingOverlay() {
    // The overlay is the one optional object of the menu; without it the load still runs.
    if (loading) loading->Activate();
}

// Both copies must change together. OnCreate reads the store only once, so writing the store alone
// would leave the old mission in CurrLevelIndex until the next menu is created.
void PV_MainScene::ForgetProgress() {
    SavedProgress::Write(GetEngine(), ProgressKeys::CurrentMission, 0);
    GlobalScripts::CurrLevelIndex = 0;
}

pv::Routine PV_MainScene::LoadScene() {
    // Lets the click handler that started the routine finish before the load begins.
    co_await pv::NextFrame{};
    const std::shared_ptr<pv::SceneLoadOperation> load = GetEngine().Scenes().LoadSceneAsync(kGameplayScene);
    if (!load) co_return; // no such scene in the build: the scene manager has said so
    // Holds the loaded scene back; otherwise it could replace the menu before the bar is full.
    load->SetAllowActivation(false);
    LogInfo(fmt::format("Pro :{}", load->Progress()));
    // Runs once per frame and goes on after activation is allowed, until the operation reports
    // that it is done.
    while (!load->IsDone()) {
        AdvanceBar();
        // Only a full bar lets the scene in, so the player always sees it fill.
        if (load->Progress() >= kActivationProgress && loadingslider->GetValue() == 1.0f)
            load->SetAllowActivation(true);
        co_await pv::NextFrame{};
    }
}

void PV_MainScene::AdvanceBar() {
    pv::Slider& bar = *loadingslider;
    // The step depends on frame time, not on load progress: a frame of 0.02 s adds 0.02 * 0.05 =
    // 0.001. Clamping with min lands exactly on MaxValue, which is what lets the exact comparison
    // with 1.0f in LoadScene succeed when the maximum is 1.
    bar.SetValue(std::min(bar.MaxValue(), bar.GetValue() + GetEngine().GetClock().DeltaTime() * kBarPerSecond));
    // Rounds to the nearest whole percent: a bar at 0.426 shows 43%.
    loadingtext->SetText(fmt::format("<size=35>{}%</size>", std::lround(bar.GetValue() * 100.0f)));
}

// Helpers ----------------------------------------------------------------------------------------

void PV_MainScene::ClickSound() const {
    // Found by name on each click, so a scene with this menu needs an object of exactly this name
    // that carries an AudioSource.
    pv::GameObject& sound = pv::Required(GetEngine().Find("ButtonClickSound"), "the object named \"ButtonClickSound\"");
    pv::Required(sound.Get<pv::AudioSource>(), "the AudioSource of \"ButtonClickSound\"").Play();
}

// Every menu event goes out through the level-started call, with "MainMenu" as the fixed second
// value; only the first text tells them apart.
void PV_MainScene::SendEvent(const char* first) const {
    CustomAnalytics::logLevelStarted(GetEngine(), first, "MainMenu");
}
