/*
 * Keeps one vertex array and two buffers per mesh, keyed by the mesh's address. Bind creates them
 * on first sight, uploads when the counts differ from those last uploaded, and leaves the vertex
 * array bound for the caller's draw call. The upload also works out which way the triangles wind.
 */
#include "app/player/GpuMeshCache.h"

#include <vector>

#include <epoxy/gl.h>

#include "platform/engine/render/Mesh.h"

namespace pv::app {

// Needs the OpenGL context to be current still.
GpuMeshCache::~GpuMeshCache() {
    for (auto& [mesh, entry] : entries_) {
        glDeleteVertexArrays(1, &entry.vertexArray);
        glDeleteBuffers(2, entry.buffers);
    }
}

GpuMeshCache::Bound GpuMeshCache::Bind(const Mesh& mesh) {
    Entry& entry = entries_[&mesh];
    if (!entry.vertexArray) {
        glGenVertexArrays(1, &entry.vertexArray);
        glGenBuffers(2, entry.buffers);
    }
    glBindVertexArray(entry.vertexArray);
    // A new entry has zero counts, so an empty mesh is never uploaded and reports nothing to draw.
    if (entry.vertexCount != mesh.vertices.size() || entry.sourceIndexCount != mesh.triangles.size())
        Upload(mesh, entry);
    return {entry.drawCount, entry.outwardCounterClockwise};
}

// The winding most of the area agrees on, against the normals the vertices carry.
bool GpuMeshCache::IsOutwardCounterClockwise(const Mesh& mesh) {
    const auto& t = mesh.triangles;
    const auto& v = mesh.vertices;
    float agreement = 0;
    for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
        if (t[i] >= v.size() || t[i + 1] >= v.size() || t[i + 2] >= v.size()) continue;
        // The cross product is twice the triangle's area long, so large triangles weigh more.
        // Corners (0,0,0), (1,0,0), (0,1,0) with normals (0,0,1) add 3; swapping two corners adds
        // -3.
        const Vec3 turn = glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
        Vec3 normal{0, 0, 0};
        for (std::size_t k = i; k < i + 3; ++k)
            if (t[k] < mesh.normals.size()) normal += mesh.normals[t[k]];
        agreement += glm::dot(turn, normal);
    }
    // A mesh without normals sums to 0 and counts as counter-clockwise.
    return agreement >= 0;
}

// Interleaved position, normal, uv; missing normals point up and missing uvs are 0.
void GpuMeshCache::Upload(const Mesh& mesh, Entry& entry) {
    std::vector<float> data;
    data.reserve(mesh.vertices.size() * 8);
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        const Vec3 p = mesh.vertices[i];
        const Vec3 n = i < mesh.normals.size() ? mesh.normals[i] : Vec3(0, 1, 0);
        const Vec2 uv = i < mesh.uv.size() ? mesh.uv[i] : Vec2(0, 0);
        data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
    }
    // A triangle with an index past the vertices would read outside the buffer: it is left out.
    std::vector<std::uint32_t> indices;
    indices.reserve(mesh.triangles.size());
    const auto& t = mesh.triangles;
    for (std::size_t i = 0; i + 2 < t.size(); i += 3)
        if (t[i] < mesh.vertices.size() && t[i + 1] < mesh.vertices.size() && t[i + 2] < mesh.vertices.size())
            indices.insert(indices.end(), {t[i], t[i + 1], t[i + 2]});
    glBindBuffer(GL_ARRAY_BUFFER, entry.buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    // The bound vertex array records this index buffer and the attribute layout below, so Bind
    // must bind it before uploading.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    constexpr GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(6 * sizeof(float)));
    entry.vertexCount = mesh.vertices.size();
    // The source count is stored apart from the drawn one: with one of two triangles left out they
    // are 6 and 3, and comparing the mesh with 3 would upload it again at every Bind.
    entry.sourceIndexCount = mesh.triangles.size();
    entry.drawCount = indices.size();
    entry.outwardCounterClockwise = IsOutwardCounterClockwise(mesh);
}

} // namespace pv::app
