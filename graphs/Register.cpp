/*
 * Enters the host components of four graphs in the class database; each string is the name scenes
 * use, so renaming one affects the scenes that mention it.
 */
#include "graphs/Register.h"

#include "graphs/active_anim_Component.h"
#include "graphs/lift_make_your_lift_Component.h"
#include "graphs/lift_module_Component.h"
#include "graphs/push_Component.h"
#include "platform/engine/reflection/ClassDB.h"

void RegisterGraphsClasses(pv::ClassDB& db) {
    db.Register<lift_make_your_lift_Component>("lift_make_your_lift_Component");
    db.Register<lift_module_Component>("lift_module_Component");
    db.Register<push_Component>("push_Component");
    db.Register<active_anim_Component>("active_anim_Component");
}
