#pragma once
#include <cstddef>
#include <unordered_map>

namespace pv {
class Mesh;
}

namespace pv::app {

/// Vertex arrays of the meshes drawn so far: position, normal and texture coordinates per vertex
/// (attributes 0, 1, 2), indexed triangles. A mesh is uploaded when first drawn, and again when its
/// vertex or index count changes. Mesh assets live as long as the engine, as this cache does.
class GpuMeshCache {
public:
    struct Entry {
        unsigned vertexArray = 0;
        unsigned buffers[2] = {0, 0};
        std::size_t vertexCount = 0;
        std::size_t sourceIndexCount = 0;
        std::size_t drawCount = 0;
    };

    GpuMeshCache() = default;
    ~GpuMeshCache();
    GpuMeshCache(const GpuMeshCache&) = delete;
    GpuMeshCache& operator=(const GpuMeshCache&) = delete;

    /// Binds the mesh's vertex array; returns how many indices to draw (0: nothing to draw).
    std::size_t Bind(const Mesh& mesh);

private:
    static void Upload(const Mesh& mesh, Entry& entry);

    std::unordered_map<const Mesh*, Entry> entries_;
};

} // namespace pv::app
