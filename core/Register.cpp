/*
 * Makes the core classes known to the class database and fills two hook tables, through which
 * other code reaches GameManager_KX7 without including it. Each hook looks the manager up when it
 * runs, so it finds the current one after a scene reload.
 */
#include "core/Register.h"

#include "core/GameDialogs_KX7.h"
#include "core/GameManager_KX7.h"
#include "core/state/GameStates.h"
#include "core/state/PlayHooks.h"
#include "core/state/Register.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Required.h"
#include "platform/engine/audio/Register.h"
#include "platform/engine/reflection/ClassDB.h"
#include "platform/kit/KitHooks.h"
#include "platform/ui/Register.h"

void RegisterCoreClasses(pv::ClassDB& db) {
    RegisterStateClasses(db);
    pv::RegisterAudioClasses(db);
    pv::RegisterUiClasses(db);
    db.Register<GameManager_KX7>("GameManager_KX7");
    db.Register<GameDialogs_KX7>("GameDialogs_KX7");
}

void AddCorePlayHooks(PlayHooks& hooks) {
    hooks.successAfter = [](bool noNext) {
        // Instance is dereferenced without a check, so a manager must exist before an outcome is
        // reported.
        GameManager_KX7& manager = *GameManager_KX7::instance;
        if (noNext)
            manager.OnSuccessAfter(true);
        else
            manager.OnSuccessAfter();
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
        // With no manager alive, the game counts as not paused.
        GameManager_KX7* manager = GameManager_KX7::instance.Get();
        return manager && manager->State == GameStates::Paused;
    };
    hooks.failMissionAfter = [](float seconds) {
        // Without a manager the failure request is dropped.
        if (GameManager_KX7* manager = GameManager_KX7::instance.Get()) manager->OnFailAfter(seconds);
    };
}
