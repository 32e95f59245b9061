#pragma once
#include <cstdint>
#include <unordered_map>

namespace pv {
class Texture;
}

namespace pv::app {

/// OpenGL textures of the engine's textures, uploaded when first used and again whenever the
/// texture's pixels change (its version). Rows are uploaded bottom row first, so texture
/// coordinates have their origin at the picture's bottom-left corner, as meshes and sprites do.
/// Also holds a 1 x 1 white texture for surfaces without one.
class GpuTextureCache {
public:
    GpuTextureCache();
    ~GpuTextureCache();
    GpuTextureCache(const GpuTextureCache&) = delete;
    GpuTextureCache& operator=(const GpuTextureCache&) = delete;

    /// The GL texture of a texture (white for null or an empty picture).
    unsigned Get(const Texture* texture);
    unsigned White() const { return white_; }

private:
    struct Entry {
        unsigned id = 0;
        std::uint64_t version = 0;
        bool uploaded = false;
    };
    static void Upload(const Texture& texture, unsigned id);

    std::unordered_map<const Texture*, Entry> entries_;
    unsigned white_ = 0;
};

} // namespace pv::app
