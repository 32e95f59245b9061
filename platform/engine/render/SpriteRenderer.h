#pragma once
#include "platform/engine/render/Renderer.h"
#include "platform/engine/render/Sprite.h"

namespace pv {

/// Draws a sprite in the world, tinted by a colour; its default material uses "Sprites/Default".
class SpriteRenderer final : public Renderer {
public:
    static constexpr const char* kSpriteShader = "Sprites/Default";

    Ref<Sprite> sprite;
    Color color{1, 1, 1, 1};
    bool flipX = false;
    bool flipY = false;

    static void Bind(ClassBuilder<SpriteRenderer>& c);

protected:
    const char* DefaultShader() const override { return kSpriteShader; }
};

} // namespace pv
