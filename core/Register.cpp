#include "core/Register.h"

#include "core/GameDialogs_KX7.h"
#include "core/GameManager_KX7.h"
#include "core/GameStates.h"
#include "core/GlobalScripts.h"
#include "core/SmoothFollow.h"
#include "core/SmoothFollowUpdateMode.h"
#include "core/camcontroller.h"
#include "platform/engine/ClassDB.h"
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

void AddCoreKitHooks(pv::KitHooks& hooks) {
    hooks.isGamePaused = [] {
        GameManager_KX7* manager = GameManager_KX7::instance.Get();
        return manager && manager->State == GameStates::Paused;
    };
    hooks.failMissionAfter = [](float seconds) {
        if (GameManager_KX7* manager = GameManager_KX7::instance.Get()) manager->OnFailAfter(seconds);
    };
}
