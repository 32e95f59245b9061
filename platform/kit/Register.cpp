#include "platform/kit/Register.h"

#include "platform/engine/animation/Register.h"
#include "platform/engine/reflection/ClassDB.h"
#include "platform/kit/CharacterHealth.h"
#include "platform/kit/CharacterMotor.h"
#include "platform/kit/EnemyAI.h"
#include "platform/kit/MiniMapMarker.h"
#include "platform/kit/PlayerController.h"
#include "platform/kit/TouchFireButton.h"
#include "platform/kit/TouchStick.h"
#include "platform/kit/Weapon.h"

namespace pv {

void RegisterKitClasses(ClassDB& db) {
    RegisterAnimationClasses(db); // the characters drive animation controllers
    db.Register<CharacterHealth>("CharacterHealth");
    db.Register<CharacterMotor>("CharacterMotor");
    db.Register<Weapon>("Weapon");
    db.Register<EnemyAI>("EnemyAI");
    db.Register<PlayerController>("PlayerController");
    db.Register<TouchStick>("TouchStick");
    db.Register<TouchFireButton>("TouchFireButton");
    db.Register<MiniMapMarker, Component>("MiniMapMarker");
}

} // namespace pv
