/*
 * Answers three questions about a camera: which layers it draws, which camera is the main one, and
 * where a world point falls in its view.
 */
#include "platform/engine/render/Camera.h"

#include <cmath>

#include "platform/engine/Engine.h"

namespace pv {

// The range is tested before the shift, because shifting by a negative count or by 32 or more is
// undefined.
bool Camera::Sees(int layer) const {
    return layer >= 0 && layer < 32 && (static_cast<std::uint32_t>(cullingMask) & (1u << layer)) != 0;
}

Camera* Camera::Main(const Engine& engine) {
    for (GameObject* go : engine.FindAllWithTag("MainCamera"))
        for (Camera* camera : go->GetAll<Camera>())
            if (camera->IsActiveAndEnabled()) return camera;
    return nullptr;
}

Vec3 Camera::WorldToViewportPoint(Vec3 world, float aspect) const {
    const Vec3 local = glm::inverse(GetTransform().Rotation()) * (world - GetTransform().Position());
    if (orthographic) {
        const float halfH = orthographicSize, halfW = orthographicSize * aspect;
        return {0.5f + local.x / (2 * halfW), 0.5f + local.y / (2 * halfH), local.z};
    }
    // At 60 degrees and depth 10, halfH is about 5.77, so a point that far up lands on y = 1. The
    // absolute depth keeps points behind the camera unmirrored; their negative z tells them apart.
    const float halfH = std::tan(glm::radians(fieldOfView) / 2) * std::abs(local.z);
    const float halfW = halfH * aspect;
    // At depth 0 the division below would be by zero.
    if (halfH <= 0) return {0.5f, 0.5f, local.z};
    return {0.5f + local.x / (2 * halfW), 0.5f + local.y / (2 * halfH), local.z};
}

void Camera::Bind(ClassBuilder<Camera>& c) {
    c.Field("cullingMask", &Camera::cullingMask)
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("depth", &Camera::depth)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("backgroundColor", &Camera::backgroundColor);
}

} // namespace pv
