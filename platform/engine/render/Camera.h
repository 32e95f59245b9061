#pragma once
#include <cstdint>

#include "platform/engine/Math.h"
#include "platform/engine/object/Behaviour.h"
#include "platform/engine/reflection/ClassBuilder.h"

namespace pv {

class Engine;

/// A view of the scene: perspective (or orthographic) projection from its object along +Z. It draws
/// only the objects whose layer is in its culling mask (bit n for layer n; -1 is everything).
class Camera final : public Behaviour {
public:
    int cullingMask = -1;
    float fieldOfView = 60; ///< vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    float depth = 0; ///< cameras draw in increasing depth
    bool orthographic = false;
    float orthographicSize = 5;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};

    /// Whether objects on that layer are drawn by this camera.
    bool Sees(int layer) const;
    /// The enabled camera on the first active object tagged "MainCamera", or null.
    static Camera* Main(const Engine& engine);
    /// Projection of a world point to the viewport: x, y in 0..1 from the bottom-left, z the depth in metres.
    Vec3 WorldToViewportPoint(Vec3 world, float aspect) const;

    static void Bind(ClassBuilder<Camera>& c);
};

} // namespace pv
