/*
 * Runs a level's intro camera and hands over to play. OnEnable sets the culling mask, switches the
 * intro objects on and schedules the camera point changes; SwitchDummy steps through the points
 * using index. EndIt undoes the setup, then starts the objectives and play. Scheduled calls name
 * their methods by string, so those names have to match the ones registered in Bind.
 */
#include "missions/LevelIntro.h"

#include "core/camera/SmoothFollow.h"
#include "core/state/PlayHooks.h"
#include "missions/ObjectiveHandler.h"
#include "platform/engine/Engine.h"

using namespace pv;

namespace {
void SetActiveIfPresent(const Ref<Transform>& t, bool active) {
    if (t) t->GetGameObject().SetActive(active);
}
} // namespace

void LevelIntro::OnEnable() {
    if (MainCam) MainCam->cullingMask = After;
    index = 0;
    CamScript = Cam->Get<SmoothFollow>();
    // An intro authored without camera points shows nothing to follow, but still ends the intro.
    if (!CamDummies.empty()) FollowPoint(CamDummies[0]);
    for (const Ref<GameObject>& o : ToEnable)
        if (o) o->Activate();
    if (!CamDummies.empty()) SetActiveIfPresent(CamDummies[0].CamDummy, true);
    Cam->GetGameObject().Activate();
    // Point 0 is already shown, so the next switch starts at point 1.
    index = 1;
    if (CamDummies.size() < 2) return;
    for (const CamDummyDelay& point : CamDummies) {
        // Cdelay is a running sum: starting from 0, delays of 2, 3 and 4 schedule calls at 2, 5
        // and 9 seconds.
        Cdelay += point.delay;
        CallLater("SwitchDummy", Cdelay);
    }
    if (delay < Cdelay) delay = Cdelay + 1;
}

void LevelIntro::OnStart() { CallLater("EndIt", 0); }

void LevelIntro::SwitchDummy() {
    // One call is scheduled per point although the first is already shown, so a full run has one
    // call too many, which ends here.
    if (index >= static_cast<int>(CamDummies.size())) return;
    const CamDummyDelay& point = CamDummies[static_cast<std::size_t>(index)];
    FollowPoint(point);
    SetActiveIfPresent(point.CamDummy, true);
    index += 1;
}

void LevelIntro::EndIt() {
    if (MainCam) MainCam->cullingMask = Before;
    for (const CamDummyDelay& point : CamDummies) SetActiveIfPresent(point.CamDummy, false);
    Cam->GetGameObject().Deactivate();
    for (const Ref<GameObject>& o : ToEnable)
        if (o) o->Deactivate();
    // The intro camera is off now: later point switches would only switch the points back on.
    CancelCall("SwitchDummy");
    // Objectives are set up before play is announced, and this object switches itself off last.
    ObjectiveHandler::instance->InitObjeiveMech();
    PlayHooksService::StartPlay(GetEngine());
    GetGameObject().Deactivate();
}

void LevelIntro::FollowPoint(const CamDummyDelay& point) {
    if (CamScript) CamScript->target = point.CamDummy;
    // With DontRotate set, the camera takes the point's rotation once, at the moment of the
    // switch.
    if (DontRotate && point.CamDummy) Cam->GetTransform().SetRotation(point.CamDummy->Rotation());
}

void LevelIntro::Bind(ClassBuilder<LevelIntro>& c) {
    c.Field("MainCam", &LevelIntro::MainCam)
        .Field("Before", &LevelIntro::Before)
        .Field("After", &LevelIntro::After)
        .Field("Cam", &LevelIntro::Cam)
        .Field("CamScript", &LevelIntro::CamScript)
        .Field("ToEnable", &LevelIntro::ToEnable)
        .Field("CamDummies", &LevelIntro::CamDummies)
        .Field("DontRotate", &LevelIntro::DontRotate)
        .Field("delay", &LevelIntro::delay)
        .Field("index", &LevelIntro::index)
        .Field("Cdelay", &LevelIntro::Cdelay)
        .Method("SwitchDummy", &LevelIntro::SwitchDummy)
        .Method("EndIt", &LevelIntro::EndIt);
}
