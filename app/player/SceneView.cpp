/*
 * Turns a camera's pose and lens settings into the matrices, eye, layer mask and background a 3D
 * view is drawn with, and tests layers against that mask.
 */
#include "app/player/SceneView.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/object/Transform.h"
#include "platform/engine/render/Camera.h"

namespace pv::app {

SceneView SceneView::Of(const Camera& camera, float aspect) {
    const Transform& t = camera.GetTransform();
    // The object's scale is left out, so it cannot distort the view.
    const glm::mat4 pose = glm::translate(glm::mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
    SceneView v;
    v.view = glm::scale(glm::mat4(1.0f), {1, 1, -1}) * glm::inverse(pose);
    const float nearPlane = std::max(camera.nearClipPlane, 0.01f);
    const float farPlane = std::max(camera.farClipPlane, nearPlane + 0.01f);
    if (camera.orthographic) {
        // orthographicSize is half the height: 5 at aspect 2 spans 20 by 10.
        const float h = camera.orthographicSize, w = h * aspect;
        v.projection = glm::ortho(-w, w, -h, h, nearPlane, farPlane);
    } else {
        v.projection =
            glm::perspective(glm::radians(std::clamp(camera.fieldOfView, 1.0f, 179.0f)), aspect, nearPlane, farPlane);
    }
    v.eye = t.Position();
    v.cullingMask = camera.cullingMask;
    v.background = camera.backgroundColor;
    return v;
}

bool SceneView::Shows(int layer) const {
    // The range is tested first, as shifting by 32 or more is undefined.
    return layer >= 0 && layer < 32 && (static_cast<std::uint32_t>(cullingMask) & (1u << layer)) != 0;
}

} // namespace pv::app
