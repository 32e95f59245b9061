/*
 * Decodes an image file into one row-major array of three bytes per pixel and answers colour
 * queries from it. Mean and Count fetch pixels through At, whose bounds check gives {-1, -1, -1}
 * for a point off the picture.
 */
#include "Picture.h"

#include <cstdlib>

#include <stb/stb_image.h>

namespace pv::test {

Picture::Picture(const std::filesystem::path& file) {
    int channels = 0;
    // The final 3 asks for three channels whatever the file stores, which keeps the pixel stride
    // fixed.
    unsigned char* data = stbi_load(file.string().c_str(), &width_, &height_, &channels, 3);
    if (!data) {
        width_ = height_ = 0;
        return;
    }
    pixels_.assign(data, data + static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 3);
    stbi_image_free(data);
}

Picture::Rgb Picture::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {-1, -1, -1};
    // In a picture 10 wide, (2, 1) starts at byte (1 * 10 + 2) * 3 = 36.
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 3;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
}

Picture::Rgb Picture::Mean(int x, int y, int radius) const {
    long r = 0, g = 0, b = 0, n = 0;
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            const Rgb c = At(x + dx, y + dy);
            // Points off the picture drop out of the mean: radius 2 at (0, 0) averages 9 pixels,
            // not 25.
            if (c.r < 0) continue;
            r += c.r, g += c.g, b += c.b, ++n;
        }
    if (n == 0) return {-1, -1, -1};
    return {static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n)};
}

int Picture::Count(int x0, int y0, int x1, int y1, Rgb colour, int tolerance) const {
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (Near(At(x, y), colour, tolerance)) ++count;
    return count;
}

bool Near(Picture::Rgb a, Picture::Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

} // namespace pv::test
