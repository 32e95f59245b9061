/*
 * Makes sprites in two ways: from part of an existing texture, or from a whole image file. Both go
 * through Fit, which sets the rectangle, pivot and scale. They differ in ownership: Create gives
 * the sprite to the asset library, while Load returns it to the caller with its texture held
 * inside it.
 */
#include "platform/engine/render/Sprite.h"

#include <algorithm>
#include <filesystem>

#include "platform/engine/Engine.h"

namespace pv {

void Sprite::Fit(Sprite& sprite, const Texture& texture, Vec4 rect, Vec2 pivot, float pixelsPerUnit) {
    const auto w = static_cast<float>(texture.Width());
    const auto h = static_cast<float>(texture.Height());
    const float x = std::clamp(rect.x, 0.0f, w);
    const float y = std::clamp(rect.y, 0.0f, h);
    // The size is limited to what remains after the clamped corner: on a texture 100 wide, x 80
    // and width 50 give width 20.
    sprite.rect = {x, y, std::clamp(rect.z, 0.0f, w - x), std::clamp(rect.w, 0.0f, h - y)};
    sprite.pivot = pivot;
    sprite.pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
}

Sprite& Sprite::Create(Engine& engine, Texture& texture, Vec4 rect, Vec2 pivot, float pixelsPerUnit) {
    auto sprite = std::make_unique<Sprite>();
    sprite->name = texture.name;
    sprite->texture = &texture;
    Fit(*sprite, texture, rect, pivot, pixelsPerUnit);
    AssetLibrary& assets = engine.Assets();
    return static_cast<Sprite&>(assets.Add("generated:sprite:" + std::to_string(assets.Count()), std::move(sprite)));
}

std::unique_ptr<Sprite> Sprite::Load(Engine& engine, const std::string& path) {
    auto sprite = std::make_unique<Sprite>();
    // ownTexture_ keeps the picture alive as long as the sprite, since the texture reference below
    // points at it.
    sprite->ownTexture_ = Texture::Load(engine, path);
    Texture& texture = *sprite->ownTexture_;
    sprite->name = texture.name;
    sprite->texture = &texture;
    Fit(*sprite, texture, Vec4(0, 0, texture.Width(), texture.Height()), {0.5f, 0.5f}, 100);
    return sprite;
}

} // namespace pv
