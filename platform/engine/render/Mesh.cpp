/*
 * Builds the six primitive shapes in code and hands them out by type or by a "primitive:" path.
 * Vertices, normals and uv are parallel arrays, so AddQuad and AddRing append to all three
 * together, and triangles holds indices into them. Build composes a shape from quads, or from
 * rings that are stitched afterwards. Primitive keeps one shared mesh for each type in the asset
 * library.
 */
#include "platform/engine/render/Mesh.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "platform/engine/Engine.h"

namespace pv {

namespace {
// Build divides this by 2 and by 4, so a multiple of 4 keeps the poles and the quarter circles
// exact.
constexpr int kSegments = 24;
// Load finds a shape only if it is listed here.
constexpr PrimitiveType kAll[] = {PrimitiveType::Sphere, PrimitiveType::Capsule, PrimitiveType::Cylinder,
                                  PrimitiveType::Cube,   PrimitiveType::Plane,   PrimitiveType::Quad};
} // namespace

// These names are also the part after "primitive:" in asset paths, so renaming one changes which
// paths resolve.
const char* Mesh::NameOf(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::Sphere: return "Sphere";
    case PrimitiveType::Capsule: return "Capsule";
    case PrimitiveType::Cylinder: return "Cylinder";
    case PrimitiveType::Cube: return "Cube";
    case PrimitiveType::Plane: return "Plane";
    case PrimitiveType::Quad: return "Quad";
    }
    return "?";
}

// The normal is stored as given, not derived. Callers pass right and up so that their cross
// product points against the normal, which gives the faces one common winding. With 8 vertices
// already present, the indices added are 8, 9, 10 and 8, 10, 11.
void Mesh::AddQuad(Vec3 origin, Vec3 right, Vec3 up, Vec3 normal) {
    const auto base = static_cast<std::uint32_t>(vertices.size());
    const Vec3 corners[] = {origin, origin + right, origin + right + up, origin + up};
    const Vec2 uvs[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
        vertices.push_back(corners[i]);
        normals.push_back(normal);
        uv.push_back(uvs[i]);
    }
    triangles.insert(triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Adds segments + 1 vertices: the first and last share a position but have u = 1 and u = 0, so the
// texture can close without running backwards over the last segment. normalY is the height of the
// unit normal, 0 for a vertical wall; the max guards the root against rounding just past 1.
void Mesh::AddRing(float radius, float y, int segments, float v, float normalY) {
    for (int i = 0; i <= segments; ++i) {
        const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(segments);
        const Vec3 out(std::sin(a), 0, std::cos(a));
        vertices.push_back(out * radius + Vec3(0, y, 0));
        normals.push_back(glm::normalize(out * std::sqrt(std::max(0.0f, 1 - normalY * normalY)) + Vec3(0, normalY, 0)));
        // Around from +z towards +x is leftwards seen from outside: u runs the other way.
        uv.emplace_back(1 - static_cast<float>(i) / static_cast<float>(segments), v);
    }
}

std::unique_ptr<Mesh> Mesh::Build(PrimitiveType type) {
    auto mesh = std::make_unique<Mesh>();
    Mesh& m = *mesh;
    m.name = NameOf(type);
    // Rings of vertices stitched together: the sphere, capsule and cylinder sides.
    auto stitchRings = [&m](int rings) {
        // Expects the rings to start at vertex 0, to have kSegments segments and to run from
        // bottom to top; the reverse order would turn the triangles over. For r = 1 and i = 2, a
        // is 27 and b is 52, giving 27, 52, 28 and 28, 52, 53.
        const std::uint32_t stride = kSegments + 1;
        for (int r = 0; r + 1 < rings; ++r)
            for (std::uint32_t i = 0; i < kSegments; ++i) {
                const std::uint32_t a = static_cast<std::uint32_t>(r) * stride + i, b = a + stride;
                m.triangles.insert(m.triangles.end(), {a, b, a + 1, a + 1, b, b + 1});
            }
    };
    switch (type) {
    case PrimitiveType::Quad: m.AddQuad({-0.5f, -0.5f, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}); break;
    case PrimitiveType::Plane: m.AddQuad({-5, 0, -5}, {10, 0, 0}, {0, 0, 10}, {0, 1, 0}); break;
    case PrimitiveType::Cube: {
        // Each face's picture reads the right way round from outside: up is +y on the sides, +z
        // on top and -z below; right is where a viewer facing the face has it (+z on axes that
        // point left-handed, as the scenes' coordinates do).
        const Vec3 axes[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
        for (const Vec3& n : axes) {
            const Vec3 up = std::abs(n.y) > 0.5f ? Vec3(0, 0, n.y) : Vec3(0, 1, 0);
            // For the face towards -z, up is +y and right comes out as +x, so its origin is (-0.5,
            // -0.5, -0.5), as for the Quad moved half a unit forward.
            const Vec3 right = glm::cross(up, -n);
            m.AddQuad(n * 0.5f - right * 0.5f - up * 0.5f, right, up, n);
        }
        break;
    }
    case PrimitiveType::Sphere: {
        // 13 rings from pole to pole; ring 6 is the equator. Stepping by angle spaces them evenly
        // along the surface, and y on the unit sphere doubles as the normal's height.
        const int rings = kSegments / 2 + 1;
        for (int r = 0; r < rings; ++r) {
            const float t = static_cast<float>(r) / static_cast<float>(rings - 1);
            const float y = -std::cos(t * std::numbers::pi_v<float>);
            m.AddRing(0.5f * std::sqrt(std::max(0.0f, 1 - y * y)), 0.5f * y, kSegments, t, y);
        }
        stitchRings(rings);
        break;
    }
    case PrimitiveType::Capsule: { // radius 0.5, 2 tall: two half spheres 1 apart
        const int capRings = kSegments / 4;
        for (int half = 0; half < 2; ++half)
            for (int r = 0; r <= capRings; ++r) {
                // phi runs from -90 to 0 degrees in the lower half and from 0 to 90 in the upper.
                // Both halves include their widest ring, at y = -0.5 and y = 0.5, and stitching
                // those two makes the straight side.
                const float phi = (static_cast<float>(r) / static_cast<float>(capRings) - (half ? 0.0f : 1.0f)) *
                                  std::numbers::pi_v<float> / 2;
                const float y = (half ? 0.5f : -0.5f) + 0.5f * std::sin(phi);
                m.AddRing(0.5f * std::cos(phi), y, kSegments, (y + 1) / 2, std::sin(phi));
            }
        stitchRings(2 * (capRings + 1));
        break;
    }
    case PrimitiveType::Cylinder: // radius 0.5, 2 tall, open ended
        m.AddRing(0.5f, -1, kSegments, 0, 0);
        m.AddRing(0.5f, 1, kSegments, 1, 0);
        stitchRings(2);
        break;
    }
    return mesh;
}

Mesh& Mesh::Primitive(Engine& engine, PrimitiveType type) {
    const std::string path = std::string("primitive:") + NameOf(type);
    // The cast relies on only meshes being stored under these paths.
    if (Asset* known = engine.Assets().Find(path)) return static_cast<Mesh&>(*known);
    return static_cast<Mesh&>(engine.Assets().Add(path, Build(type)));
}

std::unique_ptr<Mesh> Mesh::Load(Engine&, const std::string& path) {
    constexpr std::string_view kPrefix = "primitive:";
    if (path.starts_with(kPrefix))
        for (PrimitiveType type : kAll)
            if (path.substr(kPrefix.size()) == NameOf(type)) return Build(type);
    // Reached both without the prefix and with an unknown name after it; the match is
    // case-sensitive.
    throw std::runtime_error("'" + path + "': only the built-in meshes exist (primitive:Cube, primitive:Quad, ...)");
}

} // namespace pv
