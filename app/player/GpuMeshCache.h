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
        bool outwardCounterClockwise = true;
    };
    /// What to draw of a bound mesh.
    struct Bound {
        std::size_t indexCount = 0; ///< 0: nothing to draw
        /// Its triangles turn counter-clockwise seen from the side their normals point to (the
        /// built-in shapes do not all agree), so the renderer knows which side is the front.
        bool outwardCounterClockwise = true;
    };

    GpuMeshCache() = default;
    ~GpuMeshCache();
    GpuMeshCache(const GpuMeshCache&) = delete;
    GpuMeshCache& operator=(const GpuMeshCache&) = delete;

    /// Binds the mesh's vertex array.
    Bound Bind(const Mesh& mesh);

private:
    static void Upload(const Mesh& mesh, Entry& entry);
    static bool IsOutwardCounterClockwise(const Mesh& mesh);

    std::unordered_map<const Mesh*, Entry> entries_;
};

} // namespace pv::app
