/*
 * Keeps one GL texture name per engine texture, keyed by the texture's address and held until the
 * cache is destroyed. Get makes the name, compares versions and calls Upload when the pixels are
 * out of date; a new upload reuses the name, so ids handed out earlier stay valid. Construction,
 * Get and destruction call GL and need a current context.
 */
#include "app/player/GpuTextureCache.h"

#include <cstring>
#include <vector>

#include <epoxy/gl.h>

#include "platform/engine/render/Texture.h"

namespace pv::app {

GpuTextureCache::GpuTextureCache() {
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    const std::uint8_t pixel[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    // The default minifying filter reads mipmaps, and with level 0 alone the texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GpuTextureCache::~GpuTextureCache() {
    for (auto& [texture, entry] : entries_) glDeleteTextures(1, &entry.id);
    glDeleteTextures(1, &white_);
}

unsigned GpuTextureCache::Get(const Texture* texture) {
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0) return white_;
    Entry& entry = entries_[texture];
    if (!entry.id) glGenTextures(1, &entry.id);
    if (!entry.uploaded || entry.version != texture->Version()) {
        Upload(*texture, entry.id);
        entry.version = texture->Version();
        entry.uploaded = true;
    }
    return entry.id;
}

void GpuTextureCache::Upload(const Texture& texture, unsigned id) {
    const auto w = static_cast<std::size_t>(texture.Width());
    const auto h = static_cast<std::size_t>(texture.Height());
    const auto pixels = texture.Pixels();
    std::vector<std::uint8_t> flipped(pixels.size());
    const std::size_t row = w * 4;
    // Turns the rows over: with h = 4, target row 0 takes source row 3. At four bytes a pixel, w =
    // 3 makes a row of 12 bytes.
    for (std::size_t y = 0; y < h; ++y) std::memcpy(&flipped[y * row], &pixels[(h - 1 - y) * row], row);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.Width(), texture.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 flipped.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

} // namespace pv::app
