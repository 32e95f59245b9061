#include "core/Register.h"

#include "core/GameDialogs_KX7.h"
#include "core/GameManager_KX7.h"
#include "core/state/GameStates.h"
#include "core/state/GlobalScripts.h"
#include "core/camera/SmoothFollow.h"
#include "core/camera/SmoothFollowUpdateMode.h"
#include "core/camera/camcontroller.h"
#include "core/state/PlayHooks.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Required.h"
#include "platform/engine/reflection/ClassDB.h"
#include "platform/kit/KitHooks.h"

void RegisterCoreClasses(pv::ClassDB& db) {
    db.RegisterEnum<GameStates>("GameStates", {{"None", 0}, {"Start", 1}, {"Paused", 2}});
    db.RegisterEnum<SmoothFollowUpdateMode>("SmoothFollowUpdateMode", {{"Late", 0}, {"Fixed", 1}});
    db.RegisterRecord<GlobalScripts>("GlobalScripts");
    db.Register<GameManager_KX7>("GameManager_KX7");
    db.Register<GameDialogs_KX7>("GameDialogs_KX7");
    db.Register<camcontroller>("camcontroller");
    db.Register<SmoothFollow>("SmoothFollow");
}

void AddCorePlayHooks(PlayHooks& hooks) {
    hooks.successAfter = [](bool noNext) {
        GameManager_KX7& manager = *GameManager_KX7::instance;
        if (noNext) manager.OnSuccessAfter(true);
        else manager.OnSuccessAfter();
    };
    hooks.startPlay = [] { GameManager_KX7::instance->StartPlay(); };
    hooks.setPlayButtonActive = [](pv::Engine& engine, bool active) {
        pv::GameObject& ui = pv::Required(engine.FindWithTag("UI"), "the object tagged \"UI\"");
        pv::Required(ui.Get<GameManager_KX7>(), "the GameManager_KX7 on the object tagged \"UI\"")
            .PlayButton->SetActive(active);
    };
}

void AddCoreKitHooks(pv::KitHooks& hooks) {
    hooks.isGamePaused = [] {
        GameManager_KX7* manager = GameManager_KX7::instance.Get();
        return manager && manager->State == GameStates::Paused;
    };
    hooks.failMissionAfter = [](float seconds) {
        if (GameManager_KX7* manager = GameManager_KX7::instance.Get()) manager->OnFailAfter(seconds);
    };
}
