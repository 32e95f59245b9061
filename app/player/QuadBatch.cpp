/*
 * Gathers triangles on the CPU and sends them to GL in one draw call per run. Rect, Quad and Fan
 * only append vertices; Flush uploads and draws them, and Begin and SetTexture call it before they
 * change what the gathered vertices depend on. A caller must flush before changing blending or
 * depth state, which this class leaves alone, or pending triangles are drawn with the new state.
 */
#include "app/player/QuadBatch.h"

#include <cstddef>

#include <epoxy/gl.h>

#include "app/player/GlProgram.h"
#include "app/player/ShaderSources.h"

namespace pv::app {

QuadBatch::QuadBatch() : program_(std::make_unique<GlProgram>(shaders::kQuadVertex, shaders::kQuadFragment)) {
    transformLocation_ = program_->Uniform("uTransform");
    program_->Use();
    program_->Set(program_->Uniform("uTexture"), 0);
    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &buffer_);
    glBindVertexArray(vertexArray_);
    // The vertex array records the buffer bound when each attribute pointer is set, so the buffer
    // is bound first.
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    constexpr GLsizei stride = sizeof(QuadVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(QuadVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(QuadVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(QuadVertex, color)));
}

QuadBatch::~QuadBatch() {
    glDeleteBuffers(1, &buffer_);
    glDeleteVertexArrays(1, &vertexArray_);
}

void QuadBatch::Begin(const glm::mat4& transform) {
    // Vertices gathered so far belong to the old transform. The texture stays as last set.
    Flush();
    transform_ = transform;
}

void QuadBatch::SetTexture(unsigned texture) {
    if (texture == texture_) return;
    Flush();
    texture_ = texture;
}

void QuadBatch::Rect(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Color color) {
    const QuadVertex corners[4] = {{{min.x, min.y, 0}, {uvMin.x, uvMin.y}, color},
                                   {{max.x, min.y, 0}, {uvMax.x, uvMin.y}, color},
                                   {{max.x, max.y, 0}, {uvMax.x, uvMax.y}, color},
                                   {{min.x, max.y, 0}, {uvMin.x, uvMax.y}, color}};
    Quad(corners);
}

void QuadBatch::Quad(const QuadVertex (&c)[4]) {
    // Splits the quad along the diagonal from corner 0 to corner 2.
    vertices_.insert(vertices_.end(), {c[0], c[1], c[2], c[0], c[2], c[3]});
}

void QuadBatch::Fan(std::span<const QuadVertex> corners) {
    // Five corners give triangles (0,1,2), (0,2,3) and (0,3,4); fewer than three give none.
    // Writing i + 1 < size avoids the unsigned wrap that size - 1 would have on an empty span.
    for (std::size_t i = 1; i + 1 < corners.size(); ++i)
        vertices_.insert(vertices_.end(), {corners[0], corners[i], corners[i + 1]});
}

void QuadBatch::Flush() {
    if (vertices_.empty()) return;
    program_->Use();
    program_->Set(transformLocation_, transform_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(QuadVertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    vertices_.clear();
}

} // namespace pv::app
