#pragma once
#include "platform/engine/Math.h"

namespace pv {
class Camera;
}

namespace pv::app {

/// What the 3D view is drawn from: the view and projection (OpenGL conventions), the eye, which
/// layers show and what the background is cleared to.
struct SceneView {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    Vec3 eye{0, 0, 0};
    int cullingMask = -1;
    Color background{0, 0, 0, 1};

    /// A camera's view at a width / height aspect. The engine looks along +Z with +X to the right;
    /// OpenGL looks along -Z, so the camera's space is mirrored in z on the way.
    static SceneView Of(const Camera& camera, float aspect);
    bool Shows(int layer) const;
};

} // namespace pv::app
