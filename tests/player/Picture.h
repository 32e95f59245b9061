#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

namespace pv::test {

/// An RGB picture read from a PNG file; pixels by (x, y) from the top-left corner.
class Picture {
public:
    explicit Picture(const std::filesystem::path& file);
    bool Loaded() const { return width_ > 0; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    struct Rgb {
        int r, g, b;
    };
    Rgb At(int x, int y) const;
    /// The mean colour of a square of pixels around a point.
    Rgb Mean(int x, int y, int radius = 2) const;
    /// How many pixels of a rectangle are nearly this colour (within `tolerance` on each channel).
    int Count(int x0, int y0, int x1, int y1, Rgb colour, int tolerance) const;

private:
    int width_ = 0, height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

/// Whether a colour is within `tolerance` of another on every channel.
bool Near(Picture::Rgb a, Picture::Rgb b, int tolerance);

} // namespace pv::test
