/*
 * Makes the camera types known to the class database by name; the enumeration goes in before
 * SmoothFollow, whose Mode field uses it.
 */
#include "core/camera/Register.h"

#include "core/camera/SmoothFollow.h"
#include "core/camera/SmoothFollowUpdateMode.h"
#include "core/camera/camcontroller.h"
#include "platform/engine/reflection/ClassDB.h"

void RegisterCameraClasses(pv::ClassDB& db) {
    db.RegisterEnum<kSmoothFollowUpdateModeNames>("SmoothFollowUpdateMode");
    db.Register<camcontroller>("camcontroller");
    db.Register<SmoothFollow>("SmoothFollow");
}
