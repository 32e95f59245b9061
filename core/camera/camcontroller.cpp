/*
 * Runs the opening camera sequence as a method that schedules itself again until the points run
 * out. OnStart begins it; each call hides the play control, aims the intro camera at one point and
 * moves `num` on. The last call swaps the cameras, shows the play control and stops time. The
 * aiming works by changing the target of the SmoothFollow on `introcam`, which does the actual
 * moving.
 */
#include "core/camera/camcontroller.h"

#include "core/camera/SmoothFollow.h"
#include "core/state/GlobalScripts.h"
#include "core/state/PlayHooks.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Required.h"

void camcontroller::Bind(pv::ClassBuilder<camcontroller>& c) {
    c.Field("Maincam", &camcontroller::Maincam)
        .Field("introcam", &camcontroller::introcam)
        .Field("campoint", &camcontroller::campoint)
        .Field("camposition", &camcontroller::camposition)
        .Field("num", &camcontroller::num)
        .Field("currentLevel", &camcontroller::currentLevel)
        .Method("swichposition", &camcontroller::swichposition)
        .Method("lastcam", &camcontroller::lastcam);
}

void camcontroller::OnStart() {
    currentLevel = GlobalScripts::CurrLevelIndex;
    swichposition();
}

void camcontroller::swichposition() {
    SetPlayButtonActive(false);
    // With two points, calls one and two aim at points 0 and 1, and the third hands over. An empty
    // list hands over in the first call, straight from OnStart.
    if (num < static_cast<int>(camposition.size())) {
        SetIntroTarget(camposition[num]);
        num += 1;
        // The method is named by a string, so renaming it means changing this text and the entry
        // in Bind as well.
        CallLater("swichposition", 0);
        return;
    }
    Maincam->Activate();
    introcam->Deactivate();
    // Back to the first point, so a later call does not carry on from the end of the list.
    num = 0;
    SetPlayButtonActive(true);
    // The level waits on the play control, whose StartGame sets the time scale back to 1.
    GetEngine().GetClock().SetTimeScale(0);
}

// Brings the intro camera back on `campoint`, outside the counted run: `num` and Maincam are left
// as they are.
void camcontroller::lastcam() {
    introcam->Activate();
    SetIntroTarget(campoint);
}

void camcontroller::SetIntroTarget(const pv::Ref<pv::GameObject>& point) {
    // `introcam` must carry a SmoothFollow and `point` must be set, as both are used at once.
    pv::Required(introcam->Get<SmoothFollow>(), "the SmoothFollow of introcam").target = &point->GetTransform();
}

void camcontroller::SetPlayButtonActive(bool active) { PlayHooksService::SetPlayButtonActive(GetEngine(), active); }
