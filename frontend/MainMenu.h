#pragma once

#include "platform/engine/object/Behaviour.h"
#include "platform/engine/object/GameObject.h"
#include "platform/engine/reflection/ClassBuilder.h"

namespace pv {
class AudioClip;
}

/// A simple menu: play and continue go to the next scene in build order; an exit confirmation;
/// the back key opens that confirmation from its second press in the process on.
class MainMenu : public pv::Behaviour {
public:
    pv::Ref<pv::GameObject> dialogexit;
    pv::Ref<pv::GameObject> play;
    pv::Ref<pv::GameObject> feedback;
    pv::Ref<pv::GameObject> exitbt;
    pv::Ref<pv::GameObject> playerobj1;
    pv::Ref<pv::AudioClip> buttonSound;
    /// Set at the first back-key press of the process; lives across scene loads.
    static bool ads;

    void OnFrame() override;
    void Play();
    void Continue();
    void Exit();
    void ButtonYes();
    void ButtonNo();
    void FeedBack() {}

    static void Bind(pv::ClassBuilder<MainMenu>& c);

private:
    void ClickSound();
    void SetMenuButtonsActive(bool active);
};
