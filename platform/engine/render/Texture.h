#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/files/Asset.h"

namespace pv {

class Engine;

/// An RGBA picture (8 bits a channel, rows from the top). Loaded from a PNG or JPEG file, made in
/// code, or refilled from downloaded bytes with LoadImage.
class Texture final : public Asset {
public:
    /// Images beyond this many pixels a side are refused rather than decoded.
    static constexpr int kMaxSide = 8192;
    /// And beyond this many pixels in all (64 MB of decoded picture).
    static constexpr int kMaxPixels = 4096 * 4096;

    Texture() = default;
    /// A blank (transparent black) texture of a size; `format` is kept for the player ("DXT1", "RGBA32").
    Texture(int width, int height, std::string format = "RGBA32");

    std::string name;
    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::string& Format() const { return format_; }
    std::span<const std::uint8_t> Pixels() const { return pixels_; }
    Color GetPixel(int x, int y) const;
    /// Bumped on every change of the pixels, so that a renderer knows to upload them again.
    std::uint64_t Version() const { return version_; }

    /// Replaces size and pixels with a decoded PNG or JPEG. Other or broken bytes: false, and the
    /// texture stays as it was.
    bool LoadImage(std::span<const std::uint8_t> bytes);
    /// The same, giving the reason of a refusal in `why` ("its chunk 'IDAT' at byte 110 claims ...").
    bool LoadImage(std::span<const std::uint8_t> bytes, std::string& why);

    /// A new texture owned by the engine's asset library.
    static Texture& Create(Engine& engine, int width, int height, std::string format = "RGBA32");
    /// The asset loader: a PNG or JPEG file under the data folder.
    static std::unique_ptr<Texture> Load(Engine& engine, const std::string& path);

private:
    int width_ = 0;
    int height_ = 0;
    std::string format_ = "RGBA32";
    std::vector<std::uint8_t> pixels_;
    std::uint64_t version_ = 0;
};

} // namespace pv
