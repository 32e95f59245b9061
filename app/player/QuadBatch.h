#pragma once
#include <memory>
#include <span>
#include <vector>

#include "platform/engine/Math.h"

namespace pv::app {

class GlProgram;

/// One corner of a 2D (or world-placed) triangle: where, which texel, which tint.
struct QuadVertex {
    Vec3 position;
    Vec2 uv;
    Color color;
};

/// Collects textured, coloured triangles for one texture and one transform at a time and draws
/// them in one call: the interface, texts, sprites in the world. Changing the texture or the
/// transform draws what was collected first.
class QuadBatch {
public:
    QuadBatch();
    ~QuadBatch();
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;

    /// Starts a run of draws: clip-space transform of the positions given.
    void Begin(const glm::mat4& transform);
    void SetTexture(unsigned texture);
    /// A rectangle from min to max (z 0), with the texture rectangle uvMin..uvMax.
    void Rect(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Color color);
    /// A convex polygon as a fan around its first corner.
    void Fan(std::span<const QuadVertex> corners);
    /// Any quad, corners in order around it.
    void Quad(const QuadVertex (&corners)[4]);
    /// Draws what was collected.
    void Flush();

private:
    std::vector<QuadVertex> vertices_;
    std::unique_ptr<GlProgram> program_;
    glm::mat4 transform_{1.0f};
    unsigned texture_ = 0;
    unsigned vertexArray_ = 0;
    unsigned buffer_ = 0;
    int transformLocation_ = -1;
};

} // namespace pv::app
