#pragma once
#include <filesystem>

namespace pv::test {

/// Writes a data folder with one scene, "Frame", whose every drawn thing sits at a known place of
/// a 1280 x 720 window: an orthographic camera 5 m in front of a wall (x -3..3, y -1..3) that wears
/// a 2 x 2 texture (red, blue over blue, green) repeated twice each way, lit from the camera's side; a
/// canvas with a green image, a half horizontal fill, a quarter radial fill, a magenta image in
/// the top-right corner, a white label and a slider at three quarters; in front of the wall at
/// y = 0, a world-space canvas (1 m x 0.2 m at x = 0, its orange fill half full) and a purple
/// sprite (0.5 m at x = -1.5). The picture is written by
/// the test (stb_image_write), like every picture of ours made by code.
void WriteFrameFixture(const std::filesystem::path& folder);

} // namespace pv::test
