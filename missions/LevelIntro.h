#pragma once
#include <vector>

#include "missions/CamDummyDelay.h"
#include "platform/engine/object/Behaviour.h"
#include "platform/engine/reflection/ClassBuilder.h"
#include "platform/engine/render/Camera.h"

class SmoothFollow;

/// A level's intro: when its object is switched on, an intro camera follows the level's camera
/// points; at its end the objective runner starts the level and the gameplay manager starts play.
class LevelIntro : public pv::Behaviour {
public:
    pv::Ref<pv::Camera> MainCam; ///< the gameplay camera; may be empty
    int Before = -1;             ///< main camera culling mask outside the intro
    int After = -1;              ///< main camera culling mask during the intro
    pv::Ref<pv::Camera> Cam;     ///< the intro camera
    pv::Ref<SmoothFollow> CamScript;
    std::vector<pv::Ref<pv::GameObject>> ToEnable; ///< on for the intro, off at its end
    std::vector<CamDummyDelay> CamDummies;
    bool DontRotate = false; ///< the intro camera takes each point's rotation directly
    float delay = 0;         ///< at least the sum of the point delays plus 1 once enabled
    int index = 0;           ///< the next camera point
    float Cdelay = 0;        ///< running sum of the point delays

    void OnStart() override;
    /// The intro camera moves on to the next point.
    void SwitchDummy();
    /// Ends the intro and starts the level.
    void EndIt();

    static void Bind(pv::ClassBuilder<LevelIntro>& c);

protected:
    void OnEnable() override;

private:
    void FollowPoint(const CamDummyDelay& point);
};
