/*
 * Registers GlobalScripts as a record rather than a class, as it is a plain struct of statics.
 */
#include "core/state/Register.h"

#include "core/state/GameStates.h"
#include "core/state/GlobalScripts.h"
#include "platform/engine/reflection/ClassDB.h"

void RegisterStateClasses(pv::ClassDB& db) {
    db.RegisterEnum<kGameStatesNames>("GameStates");
    db.RegisterRecord<GlobalScripts>("GlobalScripts");
}
