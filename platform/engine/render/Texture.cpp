/*
 * Holds RGBA pictures and decodes PNG and JPEG bytes into them with stb_image. LoadImage is the
 * centre: it recognises the format by its first bytes, checks lengths and dimensions before
 * decoding, and changes the texture only once the pixels are ready. Load reads a file and turns a
 * refusal into an exception, while callers of LoadImage get false and, if they ask for it, a
 * reason.
 */
#include "platform/engine/render/Texture.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include <fmt/format.h>
#include <stb/stb_image.h>

#include "platform/engine/Engine.h"
#include "platform/engine/QuotedText.h"
#include "platform/engine/render/AssetFile.h"

namespace pv {

namespace {
bool LooksLikePng(std::span<const std::uint8_t> b) {
    static constexpr std::uint8_t kPng[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    return b.size() >= sizeof kPng && std::memcmp(b.data(), kPng, sizeof kPng) == 0;
}

bool LooksLikeJpeg(std::span<const std::uint8_t> b) {
    static constexpr std::uint8_t kJpeg[] = {0xFF, 0xD8, 0xFF};
    return b.size() >= sizeof kJpeg && std::memcmp(b.data(), kJpeg, sizeof kJpeg) == 0;
}

// PNG stores its numbers with the high byte first: 00 00 01 00 gives 256 whatever the machine's
// own byte order.
std::uint32_t BigEndian32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

/// stb_image sizes its buffer for the compressed data from each chunk's length field before it
/// reads the chunk, so a length past the end of the file would make it ask for up to 2 GB. Every
/// chunk must fit in the bytes there are. A cut inside the end marker is left to the decoder,
/// which accepts it: the picture is whole by then.
std::string ChunkPastTheEnd(std::span<const std::uint8_t> png) {
    constexpr std::size_t kSignature = 8, kLengthAndType = 8, kCrc = 4;
    std::size_t at = kSignature;
    // The position stays at or below the size, so the subtraction cannot wrap: the caller has
    // matched the 8-byte signature, and each step below adds no more than what is left.
    while (png.size() - at >= kLengthAndType) {
        const std::uint32_t length = BigEndian32(&png[at]);
        const std::string type(reinterpret_cast<const char*>(&png[at + 4]), 4);
        if (type == "IEND") return {};
        const std::size_t follow = png.size() - at - kLengthAndType;
        if (length > follow)
            return fmt::format("its chunk {} at byte {} claims {} bytes, but the file ends {} bytes later",
                               QuotedText::Single(type), at, length, follow);
        // A normal header chunk at 8 with 13 bytes of data moves on to 8 + 8 + 13 + 4 = 33. If the
        // file is cut inside the checksum, the step shrinks to end exactly at the last byte.
        at += kLengthAndType + length + std::min(kCrc, follow - length);
    }
    return {};
}
} // namespace

// Sizes are clamped, not refused: -5 becomes 0 and 10000 becomes 8192. The buffer is sized from
// the clamped members, which works because they are declared, and so initialised, before pixels_.
Texture::Texture(int width, int height, std::string format)
    : width_(std::clamp(width, 0, kMaxSide)), height_(std::clamp(height, 0, kMaxSide)), format_(std::move(format)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0) {}

// Coordinates outside the picture read the nearest edge pixel, and an empty texture reads as
// transparent black. With a width of 4, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
Color Texture::GetPixel(int x, int y) const {
    if (width_ == 0 || height_ == 0) return {0, 0, 0, 0};
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const std::uint8_t* p =
        &pixels_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

bool Texture::LoadImage(std::span<const std::uint8_t> bytes) {
    std::string ignored;
    return LoadImage(bytes, ignored);
}

bool Texture::LoadImage(std::span<const std::uint8_t> bytes, std::string& why) {
    const bool png = LooksLikePng(bytes);
    if (!png && !LooksLikeJpeg(bytes)) {
        why = "neither a PNG nor a JPEG file";
        return false;
    }
    // stb_image takes the length as an int, so a longer buffer could not be passed to it.
    if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) {
        why = "larger than 2 GB";
        return false;
    }
    if (png && !(why = ChunkPastTheEnd(bytes)).empty()) return false;
    // The size is checked on the header, before anything is decoded: the decoder's buffers grow
    // with it. A PNG's is read here, since stb_image refuses large ones without saying their size.
    std::int64_t w = 0, h = 0;
    // The header chunk comes straight after the signature: its length is at 8, its type at 12, the
    // width at 16 and the height at 20, hence the minimum of 24 bytes.
    if (png && bytes.size() >= 24 && std::memcmp(&bytes[12], "IHDR", 4) == 0) {
        w = BigEndian32(&bytes[16]);
        h = BigEndian32(&bytes[20]);
    }
    // The side checks come first, so the product is only taken of two small numbers. A picture of
    // 8192 x 2048 is exactly at the total limit and passes; one more row is refused. A JPEG still
    // has 0 x 0 here and meets its limits below.
    if (w > kMaxSide || h > kMaxSide || w * h > kMaxPixels) {
        why = fmt::format("{} x {} pixels is more than the {} a side and {} in all a picture may have", w, h, kMaxSide,
                          kMaxPixels);
        return false;
    }
    const auto size = static_cast<int>(bytes.size());
    int width = 0, height = 0, channels = 0;
    // These dimensions come from the decoder itself, so the same limits now cover JPEG files too.
    if (!stbi_info_from_memory(bytes.data(), size, &width, &height, &channels) || width <= 0 || height <= 0 ||
        static_cast<std::int64_t>(width) * height > kMaxPixels || width > kMaxSide || height > kMaxSide) {
        why =
            fmt::format("its header cannot be read ({})", stbi_failure_reason() ? stbi_failure_reason() : "too large");
        return false;
    }
    // The final 4 asks for RGBA whatever channels the file has, which matches the four bytes a
    // pixel that GetPixel expects. The deleter returns the buffer to stb_image on every way out.
    std::unique_ptr<stbi_uc, void (*)(void*)> decoded(
        stbi_load_from_memory(bytes.data(), size, &width, &height, &channels, 4), stbi_image_free);
    if (!decoded) {
        why = fmt::format("its pixels cannot be decoded ({})", stbi_failure_reason());
        return false;
    }
    // Nothing in the texture has been touched until here, so each refusal above leaves the old
    // picture and version in place.
    width_ = width;
    height_ = height;
    pixels_.assign(decoded.get(),
                   decoded.get() + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    ++version_;
    why.clear();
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
    // Both a file that cannot be read and one that cannot be decoded end in an exception, so a
    // returned texture holds a picture.
    if (!AssetFile::Read(engine, path, bytes, error)) throw std::runtime_error(error);
    auto texture = std::make_unique<Texture>();
    texture->name = std::filesystem::path(path).stem().string();
    std::string why;
    if (!texture->LoadImage(bytes, why))
        throw std::runtime_error("'" + path + "' is not a readable PNG or JPEG image: " + why);
    return texture;
}

} // namespace pv
