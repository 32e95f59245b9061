#pragma once
#include "core/camera/SmoothFollowUpdateMode.h"
#include "platform/engine/Math.h"
#include "platform/engine/object/Behaviour.h"
#include "platform/engine/object/Transform.h"
#include "platform/engine/reflection/ClassBuilder.h"

/// Follow camera: stays `distance` behind and `height` above its target, easing its yaw and height
/// toward the target's, and looks at the target position + `offset`.
class SmoothFollow : public pv::Behaviour {
public:
    pv::Ref<pv::Transform> target;
    pv::Vec3 offset{0, 0, 0};
    float distance = 10;
    float height = 5;
    float heightDamping = 2;
    float rotationDamping = 3;
    /// Added to the target's yaw, in degrees.
    float X = 0;
    /// Kept for the scenes that author it; the camera does not use it.
    float Y = 0;
    SmoothFollowUpdateMode Mode = SmoothFollowUpdateMode::Late;

    void OnLateFrame() override;
    void OnPhysicsStep() override;

    static void Bind(pv::ClassBuilder<SmoothFollow>& c);

private:
    void Follow(float deltaTime);
};
