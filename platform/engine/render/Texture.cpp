#include "platform/engine/render/Texture.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include <stb/stb_image.h>

#include "platform/engine/Engine.h"
#include "platform/engine/render/AssetFile.h"

namespace pv {

namespace {
bool LooksLikePngOrJpeg(std::span<const std::uint8_t> b) {
    static constexpr std::uint8_t kPng[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    static constexpr std::uint8_t kJpeg[] = {0xFF, 0xD8, 0xFF};
    return (b.size() >= sizeof kPng && std::memcmp(b.data(), kPng, sizeof kPng) == 0) ||
           (b.size() >= sizeof kJpeg && std::memcmp(b.data(), kJpeg, sizeof kJpeg) == 0);
}
} // namespace

Texture::Texture(int width, int height, std::string format)
    : width_(std::clamp(width, 0, kMaxSide)), height_(std::clamp(height, 0, kMaxSide)), format_(std::move(format)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0) {}

Color Texture::GetPixel(int x, int y) const {
    if (width_ == 0 || height_ == 0) return {0, 0, 0, 0};
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const std::uint8_t* p =
        &pixels_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

bool Texture::LoadImage(std::span<const std::uint8_t> bytes) {
    if (!LooksLikePngOrJpeg(bytes) || bytes.size() > static_cast<std::size_t>(INT32_MAX)) return false;
    const auto size = static_cast<int>(bytes.size());
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(bytes.data(), size, &w, &h, &channels) || w <= 0 || h <= 0 || w > kMaxSide ||
        h > kMaxSide)
        return false;
    std::unique_ptr<stbi_uc, void (*)(void*)> decoded(stbi_load_from_memory(bytes.data(), size, &w, &h, &channels, 4),
                                                      stbi_image_free);
    if (!decoded) return false;
    width_ = w;
    height_ = h;
    pixels_.assign(decoded.get(), decoded.get() + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    ++version_;
    return true;
}

Texture& Texture::Create(Engine& engine, int width, int height, std::string format) {
    AssetLibrary& assets = engine.Assets();
    auto texture = std::make_unique<Texture>(width, height, std::move(format));
    return static_cast<Texture&>(assets.Add("generated:texture:" + std::to_string(assets.Count()), std::move(texture)));
}

std::unique_ptr<Texture> Texture::Load(Engine& engine, const std::string& path) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!AssetFile::Read(engine, path, bytes, error)) throw std::runtime_error(error);
    auto texture = std::make_unique<Texture>();
    texture->name = std::filesystem::path(path).stem().string();
    if (!texture->LoadImage(bytes)) throw std::runtime_error("'" + path + "' is not a readable PNG or JPEG image");
    return texture;
}

} // namespace pv
