/*
 * Opens stage buttons according to the stored progress, once at start, and turns a press into a
 * scene load. The buttons are authored locked and nothing here locks one again, so progress made
 * later shows when the menu next starts.
 */
#include "frontend/MenuManager.h"

#include "core/state/ProgressKeys.h"
#include "core/state/SavedProgress.h"
#include "frontend/PV_MainScene.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Required.h"
#include "platform/engine/object/Transform.h"
#include "platform/ui/Button.h"

namespace {
constexpr std::size_t kLockMarkerChild = 1;
} // namespace

void MenuManager::Bind(pv::ClassBuilder<MenuManager>& c) {
    c.Field("stagesButtons", &MenuManager::stagesButtons)
        .Field("Loadingpanel", &MenuManager::Loadingpanel)
        .Method("LoadGame", &MenuManager::LoadGame);
}

void MenuManager::OnStart() {
    // An absent key reads as 0 and opens stage 0; a negative value leaves every button as
    // authored.
    if (SavedProgress::Read(GetEngine(), ProgressKeys::Locks) < 0) return;
    for (std::size_t i = 0; i < stagesButtons.size(); ++i) {
        // With Locks at 2, stages 0, 1 and 2 open and the loop ends at 3. A value past the list
        // opens them all.
        if (static_cast<int>(i) > SavedProgress::Read(GetEngine(), ProgressKeys::Locks)) break;
        OpenStage(*stagesButtons[i]);
    }
}

void MenuManager::OpenStage(pv::Button& button) {
    button.SetInteractable(true);
    const auto children = button.GetTransform().Children();
    // The marker is found by position, so reordering a button's children would hide the wrong one.
    if (children.size() <= kLockMarkerChild)
        throw pv::EmptyRefError("stage button '" + button.Name() + "' has no lock marker");
    children[kLockMarkerChild]->GetGameObject().Deactivate();
}

void MenuManager::LoadGame(int i) {
    // Written before OnOK, as the scene it loads plays the stored level.
    SavedProgress::Write(GetEngine(), ProgressKeys::selectedlevel, i);
    Loadingpanel->Activate();
    pv::Required(PV_MainScene::instance.Get(), "PV_MainScene.instance").OnOK();
}
