/*
 * Hides the pointer cursor again on every frame, through an application service that must exist.
 */
#include "frontend/MouseLock.h"

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Required.h"

void MouseLock::OnFrame() {
    pv::Required(GetEngine().Service<pv::Application>(), "the application service").SetCursorVisible(false);
}
