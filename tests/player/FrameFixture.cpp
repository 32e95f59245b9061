/*
 * Writes a small data folder to disk: a scene list, one scene, one material and two PNG textures
 * whose pixels are made in code. The scene names the material and the sprite's texture by path,
 * and the material names the wall's texture, so a file renamed in the writer has to be renamed in
 * the JSON as well. Files already there under these names are overwritten.
 */
#include "FrameFixture.h"

#include <cstdint>
#include <fstream>
#include <vector>

#include <stb/stb_image_write.h>

namespace pv::test {

namespace {
void WriteText(const std::filesystem::path& file, const char* text) {
    // An output stream does not create folders, so the parents are made first; folders that exist
    // already are left alone.
    std::filesystem::create_directories(file.parent_path());
    // The stream is a temporary, so the text is flushed and the file closed by the end of this
    // statement.
    std::ofstream(file) << text;
}

// Bottom-left anchored rect: position and size in reference pixels.
constexpr const char* kScene = R"({
  "objects": [
    {"id": "sun", "name": "Sun", "components": [{"type": "Light", "fields": {"type": "Directional"}}]},
    {"id": "camera", "name": "Camera", "tag": "MainCamera", "transform": {"position": [0, 1, -5]},
     "components": [{"type": "Camera", "fields": {"orthographic": true, "orthographicSize": 3, "backgroundColor": [0, 0, 0, 1]}}]},
    {"id": "wall", "name": "Wall", "transform": {"position": [0, 1, 0], "scale": [6, 4, 0.2]},
     "components": [{"type": "MeshFilter", "fields": {"sharedMesh": "primitive:Cube"}},
                    {"type": "MeshRenderer", "fields": {"sharedMaterial": "materials/Checker.json"}}]},
    {"id": "bar", "name": "Health Bar", "transform": {"position": [0, 0, -1], "scale": [0.01, 0.01, 0.01]},
     "components": [{"type": "Canvas", "fields": {"renderMode": "WorldSpace"}},
                    {"type": "RectTransform", "fields": {"sizeDelta": [100, 20]}}]},
    {"id": "barFill", "name": "Fill", "parent": "bar", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
      {"type": "Image", "fields": {"color": [1, 0.5, 0, 1], "type": "Filled", "fillMethod": "Horizontal", "fillAmount": 0.5}}]},
    {"id": "spark", "name": "Spark", "transform": {"position": [-1.5, 0, -1]},
     "components": [{"type": "SpriteRenderer", "fields": {"sprite": "textures/spark.png", "color": [0.5, 0, 1, 1]}}]},
    {"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas"}]},
    {"id": "green", "name": "Green", "parent": "canvas", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [100, 100], "sizeDelta": [200, 100]}},
      {"type": "Image", "fields": {"color": [0, 1, 0, 1]}}]},
    {"id": "half", "name": "Half", "parent": "canvas", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [400, 100], "sizeDelta": [200, 100]}},
      {"type": "Image", "fields": {"color": [1, 1, 0, 1], "type": "Filled", "fillMethod": "Horizontal", "fillAmount": 0.5}}]},
    {"id": "radial", "name": "Radial", "parent": "canvas", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [700, 100], "sizeDelta": [200, 200]}},
      {"type": "Image", "fields": {"color": [0, 1, 1, 1], "type": "Filled", "fillMethod": "Radial360", "fillAmount": 0.25, "fillOrigin": 0, "fillClockwise": true}}]},
    {"id": "corner", "name": "Corner", "parent": "canvas", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "anchoredPosition": [-20, -20], "sizeDelta": [100, 50]}},
      {"type": "Image", "fields": {"color": [1, 0, 1, 1]}}]},
    {"id": "label", "name": "Label", "parent": "canvas", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [20, 400], "sizeDelta": [240, 80]}},
      {"type": "Text", "fields": {"text": "HELLO", "fontSize": 48, "color": [1, 1, 1, 1]}}]},
    {"id": "slider", "name": "Slider", "parent": "canvas", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [1000, 100], "sizeDelta": [200, 40]}},
      {"type": "Slider", "fields": {"minValue": 0, "maxValue": 4, "value": 3}}]}
  ]
})";
} // namespace

void WriteFrameFixture(const std::filesystem::path& folder) {
    // The listed name "Frame" matches the scene file written next, without its extension.
    WriteText(folder / "scenes/build.json", R"({"scenes": ["Frame"]})");
    // Canvas positions follow from the anchors: the magenta corner image ends 20 px inside the top
    // right, so it covers x 1160..1260, y 650..700. The half-filled image spans x 400..600 and
    // shows 400..500. The radial one is centred at (800, 200) and its quarter, clockwise from the
    // bottom, covers the lower left, x 700..800, y 100..200. The slider's 3 on a range of 0..4 is
    // three quarters. The world-space bar is 100 x 20 units scaled by 0.01, hence 1 m x 0.2 m.
    WriteText(folder / "scenes/Frame.json", kScene);
    // Two repeats of a 2 x 2 texture give four colour blocks each way on a wall face.
    WriteText(folder / "materials/Checker.json",
              R"({"shader": "Standard", "mainTexture": "textures/checker.png", "mainTextureScale": [2, 2]})");
    // The PNG writer opens its file without creating folders, and the calls above made only scenes
    // and materials.
    std::filesystem::create_directories(folder / "textures");
    // Rows from the top: red, blue; blue, green. Read the right way round, the top-left is red.
    const std::uint8_t checker[] = {255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 255, 0, 255};
    // Four channels, and 8 bytes from one row to the next: 2 pixels of 4 bytes. The temporary path
    // string lives until the call returns, so the pointer from c_str() stays valid for it.
    stbi_write_png((folder / "textures/checker.png").string().c_str(), 2, 2, 4, checker, 8);
    // 50 x 50 white: half a metre at the sprites' 100 pixels a metre.
    const std::vector<std::uint8_t> white(50 * 50 * 4, 255);
    stbi_write_png((folder / "textures/spark.png").string().c_str(), 50, 50, 4, white.data(), 50 * 4);
}

} // namespace pv::test
