/*
 * Reads the back buffer's pixels through OpenGL, turns the rows upside down and writes them as a
 * PNG, reporting failure through the error text.
 */
#include "app/player/Screenshot.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include <epoxy/gl.h>
#include <stb/stb_image_write.h>

namespace pv::app {

bool Screenshot::Write(glm::ivec2 size, const std::string& path, std::string& error) {
    if (size.x <= 0 || size.y <= 0) {
        error = "the window has no area to take a picture of";
        return false;
    }
    const auto w = static_cast<std::size_t>(size.x), h = static_cast<std::size_t>(size.y);
    std::vector<std::uint8_t> pixels(w * h * 3), rows(w * h * 3);
    glReadBuffer(GL_BACK);
    // Rows are packed without padding; the default alignment of 4 would pad a 5-pixel row from 15
    // to 16 bytes and overrun the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    // OpenGL reads from the bottom row up; PNG files start at the top.
    for (std::size_t y = 0; y < h; ++y) std::memcpy(&rows[y * w * 3], &pixels[(h - 1 - y) * w * 3], w * 3);
    if (!stbi_write_png(path.c_str(), size.x, size.y, 3, rows.data(), size.x * 3)) {
        error = path + ": cannot be written";
        return false;
    }
    return true;
}

} // namespace pv::app
