/*
 * Enters the front end's behaviours into the class database, each under a string equal to its C++
 * class name. Classes such as PV_MainScene describe their fields and methods in a static Bind that
 * takes a builder of their own type.
 */
#include "frontend/Register.h"

#include "frontend/Doom_Tweener.h"
#include "frontend/IconEnabledisable.h"
#include "frontend/LevelSelection.h"
#include "frontend/LoadingDestroy.h"
#include "frontend/MainMenu.h"
#include "frontend/MenuManager.h"
#include "frontend/MoreGames.h"
#include "frontend/MouseLock.h"
#include "frontend/MovementCamera.h"
#include "frontend/PV_MainScene.h"
#include "frontend/RateUS.h"
#include "frontend/Start1.h"
#include "frontend/TextureSelection.h"
#include "frontend/permissionDialogue.h"
#include "frontend/privacypolicy.h"
#include "platform/engine/reflection/ClassDB.h"

void RegisterFrontendClasses(pv::ClassDB& db) {
    // A new front-end behaviour needs its own line here and its header above. The string is the
    // key for lookup by name, so changing it breaks whatever refers to the old one.
    db.Register<PV_MainScene>("PV_MainScene");
    db.Register<MenuManager>("MenuManager");
    db.Register<LevelSelection>("LevelSelection");
    db.Register<Doom_Tweener>("Doom_Tweener");
    db.Register<LoadingDestroy>("LoadingDestroy");
    db.Register<IconEnabledisable>("IconEnabledisable");
    db.Register<MovementCamera>("MovementCamera");
    db.Register<MouseLock>("MouseLock");
    db.Register<Start1>("Start1");
    db.Register<RateUS>("RateUS");
    db.Register<MoreGames>("MoreGames");
    db.Register<permissionDialogue>("permissionDialogue");
    db.Register<MainMenu>("MainMenu");
    db.Register<privacypolicy>("privacypolicy");
    db.Register<TextureSelection>("TextureSelection");
}
