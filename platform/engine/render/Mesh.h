#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/files/Asset.h"
#include "platform/engine/reflection/EnumTable.h"

namespace pv {

class Engine;

/// The built-in shapes, unit sized and centred on the origin (the plane is 10 x 10, facing up).
enum class PrimitiveType { Sphere = 0, Capsule = 1, Cylinder = 2, Cube = 3, Plane = 4, Quad = 5 };
/// The names scene files and scenarios use.
inline constexpr EnumEntry<PrimitiveType> kPrimitiveTypeNames[] = {
    {"Sphere", PrimitiveType::Sphere}, {"Capsule", PrimitiveType::Capsule}, {"Cylinder", PrimitiveType::Cylinder},
    {"Cube", PrimitiveType::Cube},     {"Plane", PrimitiveType::Plane},     {"Quad", PrimitiveType::Quad}};

/// Triangles with normals and texture coordinates. Only the built-in shapes exist as files:
/// "primitive:Cube", "primitive:Quad", ...
class Mesh final : public Asset {
public:
    std::string name;
    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;
    std::vector<Vec2> uv;
    std::vector<std::uint32_t> triangles; ///< three indices a triangle, counter-clockwise seen from outside

    /// The shared mesh of a built-in shape.
    static Mesh& Primitive(Engine& engine, PrimitiveType type);
    static std::unique_ptr<Mesh> Build(PrimitiveType type);
    /// The asset loader: "primitive:<Name>".
    static std::unique_ptr<Mesh> Load(Engine& engine, const std::string& path);
    static const char* NameOf(PrimitiveType type);

private:
    void AddQuad(Vec3 origin, Vec3 right, Vec3 up, Vec3 normal);
    void AddRing(float radius, float y, int segments, float v, float normalY);
};

} // namespace pv
