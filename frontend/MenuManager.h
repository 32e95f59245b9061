#pragma once
#include <vector>

#include "platform/engine/object/Behaviour.h"
#include "platform/engine/object/GameObject.h"
#include "platform/engine/reflection/ClassBuilder.h"

namespace pv {
class Button;
}

/// The stage list: stage i opens once stage i - 1 is won (the stored "Locks"); pressing an open
/// stage stores it as the level the gameplay scene plays and starts loading that scene.
class MenuManager : public pv::Behaviour {
public:
    /// In stage order; child 1 of each button is its lock marker. All start locked, as authored.
    std::vector<pv::Ref<pv::Button>> stagesButtons;
    pv::Ref<pv::GameObject> Loadingpanel;

    void OnStart() override;
    void LoadGame(int i);

    static void Bind(pv::ClassBuilder<MenuManager>& c);

private:
    void OpenStage(pv::Button& button);
};
