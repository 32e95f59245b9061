/*
 * Lists the sprite, its tint and its two flip flags as fields that reflection can reach by name.
 */
#include "platform/engine/render/SpriteRenderer.h"

namespace pv {

void SpriteRenderer::Bind(ClassBuilder<SpriteRenderer>& c) {
    c.Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY);
}

} // namespace pv
