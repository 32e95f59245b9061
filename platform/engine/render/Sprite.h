#pragma once
#include <memory>
#include <string>

#include "platform/engine/Math.h"
#include "platform/engine/files/Asset.h"
#include "platform/engine/object/Ref.h"
#include "platform/engine/render/Texture.h"

namespace pv {

class Engine;

/// A rectangle of a texture shown as a picture: rect in pixels (x, y from the bottom-left, width,
/// height), pivot as a fraction of the rect (0.5, 0.5 is the centre), and its size in the world
/// as pixels / pixelsPerUnit.
class Sprite final : public Asset {
public:
    std::string name;
    Ref<Texture> texture;
    Vec4 rect{0, 0, 0, 0};
    Vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100;

    Vec2 WorldSize() const { return Vec2(rect.z, rect.w) / pixelsPerUnit; }
    Vec2 PivotInPixels() const { return Vec2(rect.z, rect.w) * pivot; }

    /// A sprite of part of a texture, owned by the engine's asset library. The rect is clipped to
    /// the texture; pixelsPerUnit at or below 0 counts as 100.
    static Sprite& Create(Engine& engine, Texture& texture, Vec4 rect, Vec2 pivot, float pixelsPerUnit = 100);
    /// The asset loader: a whole PNG or JPEG file, centre pivot, 100 pixels per unit.
    static std::unique_ptr<Sprite> Load(Engine& engine, const std::string& path);

private:
    static void Fit(Sprite& sprite, const Texture& texture, Vec4 rect, Vec2 pivot, float pixelsPerUnit);
    std::unique_ptr<Texture> ownTexture_; ///< the picture of a sprite loaded from its own file
};

} // namespace pv
