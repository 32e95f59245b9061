/*
 * Handles a small menu with an exit dialog that opens from the exit button or the back key.
 * Opening it hides menu buttons, and ButtonNo brings them back. The static `ads` remembers, across
 * scene loads, that the back key was pressed before. Each handler clicks first, so the object
 * needs an AudioSource beside this behaviour.
 */
#include "frontend/MainMenu.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Required.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/input/Input.h"

bool MainMenu::ads = false;

void MainMenu::Bind(pv::ClassBuilder<MainMenu>& c) {
    c.Field("dialogexit", &MainMenu::dialogexit)
        .Field("play", &MainMenu::play)
        .Field("feedback", &MainMenu::feedback)
        .Field("exitbt", &MainMenu::exitbt)
        .Field("playerobj1", &MainMenu::playerobj1)
        .Field("buttonSound", &MainMenu::buttonSound)
        .Static("ads", &MainMenu::ads)
        .Method("Play", &MainMenu::Play)
        .Method("Continue", &MainMenu::Continue)
        .Method("Exit", &MainMenu::Exit)
        .Method("ButtonYes", &MainMenu::ButtonYes)
        .Method("ButtonNo", &MainMenu::ButtonNo)
        .Method("FeedBack", &MainMenu::FeedBack);
}

// The first back press of the process only clicks; every later one asks whether to leave.
void MainMenu::OnFrame() {
    const pv::Input* input = GetEngine().Service<pv::Input>();
    // Without an input service the back key is simply ignored.
    if (!input || !input->BackKeyDown()) return;
    ClickSound();
    if (ads) {
        dialogexit->Activate();
        play->Deactivate();
        feedback->Deactivate();
        exitbt->Deactivate();
    }
    // Set after the test, so the press that sets it does not open the dialog itself.
    ads = true;
}

void MainMenu::Play() {
    ClickSound();
    // Relative to the running scene: from build index 0 this loads 1. A scene must therefore
    // follow the menu in the build order.
    GetEngine().Scenes().LoadScene(GetEngine().Scenes().ActiveBuildIndex() + 1);
}

void MainMenu::Continue() { Play(); }

void MainMenu::Exit() {
    ClickSound();
    dialogexit->Activate();
    SetMenuButtonsActive(false);
}

void MainMenu::ButtonYes() {
    ClickSound();
    GetEngine().Quit();
}

void MainMenu::ButtonNo() {
    ClickSound();
    dialogexit->Deactivate();
    // Shows all four objects, whichever way the dialog was opened. `ads` stays set, so the next
    // back press asks again.
    SetMenuButtonsActive(true);
}

void MainMenu::SetMenuButtonsActive(bool active) {
    // The list holds pointers to the members, so the references are not copied. All four must be
    // set.
    for (const pv::Ref<pv::GameObject>* each : {&play, &feedback, &exitbt, &playerobj1}) (*each)->SetActive(active);
}

void MainMenu::ClickSound() {
    pv::Required(Get<pv::AudioSource>(), "the AudioSource of the menu").PlayOneShot(*buttonSound);
}
