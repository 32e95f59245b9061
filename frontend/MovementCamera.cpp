#include "frontend/MovementCamera.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/object/Transform.h"

namespace {
constexpr float kDegreesPerSecond = 20;
} // namespace

void MovementCamera::Bind(pv::ClassBuilder<MovementCamera>& c) {
    c.Field("target", &MovementCamera::target)
        .Field("speedMove", &MovementCamera::speedMove)
        .Field("point", &MovementCamera::point);
}

void MovementCamera::OnStart() { point = target->GetTransform().Position(); }

// Turning about the point moves the object along the circle and turns it with the same angle.
void MovementCamera::OnFrame() {
    const float degrees = GetEngine().GetClock().DeltaTime() * kDegreesPerSecond * speedMove;
    const pv::Quat turn = glm::angleAxis(glm::radians(degrees), pv::Vec3(0, 1, 0));
    pv::Transform& transform = GetTransform();
    transform.SetPosition(point + turn * (transform.Position() - point));
    transform.SetRotation(turn * transform.Rotation());
}
